// Faults a controller's own description plans for its commands, answered in
// place of running the command:
//   "statuses": {"0x01030100": 34}   every such command answers status 34
//   "failFrom": [{"opcode": "0x02020000", "from": 3, "status": 12}]
//       the 3rd and every later such command to this controller in the run
//       answers 12 ("from" defaults to 1; the first entry naming a command
//       is the one used)
// Commands are counted per controller and command code from the start of
// the run, in the machine's run state (this object, which the family keeps).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace emulator::core {

class ControllerFaults {
 public:
  // The status planned for command `code` (whose counted name is `name`) to
  // the controller described by `ctrl` (at `controller` in the list).
  // Throws std::exception on a malformed "failFrom" entry: the command then
  // fails as one the firmware cannot read.
  std::optional<std::uint32_t> take(const nlohmann::json& ctrl, std::size_t controller,
                                    std::uint32_t code, const std::string& name);

 private:
  std::map<std::pair<std::size_t, std::uint32_t>, std::uint64_t> seen_;
};

}  // namespace emulator::core

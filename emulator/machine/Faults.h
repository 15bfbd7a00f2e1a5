// Faults injected from the description's "faults" list, consumed one by one
// within a process run:
//   {"node": "/dev/x", "call": "ioctl"|"open", "errno": "EBUSY", "count": 3}
//   {"family": "dcmd", "opcode": "0x02010000", "status": 3, "count": 1}
//   {"family": "dcmd", "opcode": "0x02010000", "truncate": 16}
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "emulator/machine/Machine.h"

namespace emulator {

class FaultPlan {
 public:
  // Reads the list; throws std::runtime_error naming the bad entry.
  void load(const nlohmann::json& faults);
  // The errno to fail this call on the node with, if one is planned.
  std::optional<int> takeNodeFault(const std::string& node, const std::string& call);
  std::optional<CommandFault> takeCommandFault(const std::string& family,
                                               const std::string& opcode);

  // errno value of a name such as "EBUSY" (or a number as text); 0 if unknown.
  static int errnoFromName(const std::string& name);

 private:
  struct Entry {
    std::string node, call;  // node faults
    int error = 0;
    std::string family, opcode;  // command faults
    CommandFault fault;
    long remaining = 1;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace emulator

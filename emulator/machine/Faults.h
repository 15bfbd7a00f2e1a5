// The machine's one fault plan. Each entry names where it applies (a node
// and call, or a family, optionally a controller, and a command), from which
// matching command on and how many times, and the fault: an errno on the
// call, a firmware status (in place of running the command, or over its
// answer) or a truncated answer. It is read at load from:
//   "faults": [{"node": "/dev/x", "call": "ioctl"|"open", "errno": "EBUSY", "count": 3},
//              {"family": "dcmd", "opcode": "0x02010000", "status": 3, "count": 1},
//              {"family": "dcmd", "opcode": "0x02010000", "truncate": 16}]
// written directly in the plan's own form (a "command" in place of "opcode"):
//   {"family": "zorvath", "controller": {"host": 2}, "command": "0x02020000", "from": 3,
//    "count": 2 | "always", and one fault:
//    "status": 12, "level": "command" | "answer"   (in place of the command, or over its answer)
//    | "errno": "EIO"                                (the ioctl fails; the firmware never sees it)
//    | "truncate": 16                                (the answer cut to 16 bytes)
//    | "word": {"offset": 8, "value": 7}}            (a 32-bit word of the answer replaced)
// and, upgraded to entries of the same plan, each controller's own
//   "statuses": {"0x01030100": 34}       (in place of the command, every time)
//   "failFrom": [{"opcode": "0x02020000", "from": 3, "status": 12}]
// "controller" names the controller by its family's id: the controller of
// that family whose field has that value ({"host": 2}, {"node": 0}), found
// again whenever the controllers are read, so that the entry never reaches
// another controller. A number (its place in "controllers") is the old form,
// upgraded at load to the id of the controller there (its family's first
// id field it carries: "host", "node", "libId"), or kept as the place when
// that controller carries none.
// Entries are counted within the process run, in this object.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emulator/machine/Machine.h"

namespace emulator {

class FaultPlan {
 public:
  // Reads the description's "faults" (throws std::runtime_error naming a bad
  // entry) and upgrades its controllers' "statuses" and "failFrom" (a
  // malformed one fails the commands it would have been read for).
  void load(const nlohmann::json& description);
  // Reads the controllers' "statuses" and "failFrom" again from a description
  // another process changed; the run's counts stay.
  void reloadControllers(const nlohmann::json& description);
  // The errno to fail this call on the node with, if one is planned. A node
  // has its resolved path and the name it was opened by: an entry naming
  // either matches, and counts the call once.
  std::optional<int> takeNodeFault(const std::vector<std::string>& names, const std::string& call);
  // The fault over the answer of this command ("faults" entries).
  std::optional<CommandFault> takeCommandFault(const std::string& family,
                                               const std::string& opcode);
  // The same for a command to controller `controller` (entries naming
  // another controller do not apply).
  std::optional<CommandFault> takeCommandFault(const std::string& family, size_t controller,
                                               const std::string& opcode);
  // What the plan's own entries put in place of this command: an errno for
  // the ioctl or a status answered without running it.
  std::optional<CommandFault> takeInPlace(const std::string& family, size_t controller,
                                          const std::string& name);
  // The status to answer in place of running command `name` to controller
  // `controller` (its "statuses" and "failFrom"). Throws std::runtime_error
  // when the controller's plan could not be read for this command.
  std::optional<int> takeRefusal(const std::string& family, size_t controller,
                                 const std::string& name);
  // One line per entry, in order ("zorvath controller 0 0x02020000: status 12
  // in place of the command, from the 3rd, every time").
  std::vector<std::string> describe() const;

  // errno value of a name such as "EBUSY" (or a number as text); 0 if unknown.
  static int errnoFromName(const std::string& name);

 private:
  struct Entry {
    std::string node, call;  // node faults
    int error = 0;
    std::string family, opcode;  // command faults
    CommandFault fault;
    long remaining = 1;  // -1: every time
    // Entries written in the plan's own form.
    bool planned = false;
    bool inPlace = false;               // an errno, or a status at the command level
    std::optional<size_t> onController;  // only commands to this controller
    std::string idField, idValue;       // ... named by this field's value (JSON text)
    std::uint64_t matched = 0;          // commands it matched in this run
    // Refusals: answered in place of the command to one controller.
    bool refuses = false;
    size_t controller = 0;
    bool exactName = false;  // the command's counted name as written
    std::uint64_t from = 1;
    bool failFrom = false;  // of the controller's list: the first naming a command decides
    std::string unreadable;  // reaching the entry fails the command with this
    std::string matchError;  // matching it does
    std::string fireError;   // firing it does
  };
  static Entry readPlanned(const nlohmann::json& f);
  std::optional<CommandFault> takePlanned(const std::string& family, size_t controller,
                                          const std::string& name, bool inPlace);
  void upgradeController(const nlohmann::json& ctrl, size_t index, std::vector<Entry>* out);
  // Finds the controllers that id-named entries name in `description`;
  // throws std::runtime_error for a name no controller carries when `strict`.
  static void placeControllers(std::vector<Entry>& entries, const nlohmann::json& description,
                               bool strict);
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  // "failFrom" counts per controller and command, for the whole run.
  std::map<std::pair<size_t, std::string>, std::uint64_t> seen_;
};

}  // namespace emulator

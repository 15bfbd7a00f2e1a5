// One loaded emulated machine: its description (the JSON file machine.json
// in the machine directory), the lock that serializes changes between
// processes, the virtual clock, the command counters and the injected faults.
// Only emulator code and tests include this header.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "emulator/machine/Family.h"

namespace emulator {

class Clock;
class CommandCounters;
class FaultPlan;
class SideFiles;
class Terminal;
class Vfs;

// A word of a command's answer replaced by a planned fault: `value` written
// at byte `offset` in the family's byte order (only within the answer).
struct WordOverride {
  size_t offset = 0;
  std::uint32_t value = 0;
};

// A fault that the firmware applies to one command: the status to answer
// with instead of the real one, the length to cut the reply to, a word of
// the answer replaced, or (planned in place of the command) an errno that
// fails the ioctl before the firmware sees the command.
struct CommandFault {
  std::optional<int> status;
  std::optional<size_t> truncate;
  std::optional<WordOverride> word;
  std::optional<int> error;
};

class Machine {
 public:
  // Loads <directory>/machine.json with the given families (each made once
  // for this machine). Throws std::runtime_error with a one-line message
  // naming the path when it cannot.
  Machine(const std::string& directory, const FamilyList& families);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The host directory of the machine.
  const std::string& directory() const;

  // The description as loaded (fresh inside a transaction).
  const nlohmann::json& description() const;
  // The description for changing; it is saved atomically when the current
  // transaction ends. Only inside a transaction (a node handler or a file
  // writer); elsewhere it throws std::logic_error. Texts must be UTF-8 (keep
  // raw bytes from frames as hex): a description that cannot be written fails
  // the call with EINVAL and its changes are dropped.
  nlohmann::json& mutableDescription();
  // Moves on whenever the description may have changed (handed out for
  // changing, reloaded, or put back after a failed change): what a family
  // derived from the description at one generation holds while it stays.
  std::uint64_t descriptionGeneration() const;
  // True while the current transaction has handed the description out for
  // changing: whatever was derived from it may already be out of date.
  bool descriptionChanging() const;

  // Binary data beside the description (machine/SideFiles.h): the bytes of
  // side file `name`, and new bytes for it, written when the current
  // transaction commits (only inside a transaction, like
  // mutableDescription()); chunked transfers are staged in sideFiles().
  std::vector<std::uint8_t> readSideFile(const std::string& name) const;
  void writeSideFile(const std::string& name, std::vector<std::uint8_t> bytes);
  SideFiles& sideFiles();

  // Counts one firmware command answered (per family and per opcode).
  void countCommand(const std::string& family, const std::string& opcode);
  // The next fault planned for this command by the description's "faults",
  // consumed one by one within this process run. Opcodes compare as numbers
  // when both are numbers ("0x02010000" and "33619968" are the same).
  std::optional<CommandFault> takeFault(const std::string& family, const std::string& opcode);

  // The virtual clock: wall-clock time now (nanoseconds since the epoch, or
  // whole seconds) and moving it forward.
  std::int64_t nowNanos() const;
  time_t now() const;
  void advance(std::int64_t nanos);

  // This machine's instance of a family, or nullptr when it has none.
  Family* family(const std::string& name);

  // For the emulated Os.
  Clock& clock();
  CommandCounters& counters();
  FaultPlan& faults();
  Terminal& terminal();
  Vfs& vfs();
  // The lock that serializes every use of the machine within the process.
  std::recursive_mutex& mutex();

  // Reloads the description if another process changed it since it was
  // loaded, rebuilding the Vfs. Throws std::runtime_error on a file that no
  // longer parses.
  void refresh();
  // Runs body with the machine directory's lock held and the description
  // fresh, then saves the description if body changed it. Returns what body
  // returns. Errors (a failed save, an exception from body) give -1 with errno
  // set, and changes are dropped.
  long transaction(const std::function<long()>& body);
  // Keeps a device node that a program made (kind "char" or "block") or
  // removed (kind "removed") under /dev in the side file devices.json
  // (written when the transaction commits), so the next run finds /dev as
  // this one left it. Only inside a transaction, like mutableDescription();
  // the caller changes the Vfs itself.
  void recordDevice(const std::string& path, const std::string& kind, unsigned major = 0,
                    unsigned minor = 0, unsigned mode = 0);
  // Applies a change that a program made to the emulated /dev (mknod, mkdir,
  // unlink, rename) and keeps it for the rest of the run: it is replayed
  // whenever the Vfs is rebuilt. Returns what change returns (0 or an errno value).
  int applyLocalChange(const std::function<int(Vfs&)>& change);
  // Keeps a change already made to the Vfs for the rest of the run, like
  // applyLocalChange() without applying it now.
  void keepLocalChange(std::function<int(Vfs&)> change);

 private:
  void rebuildVfs();
  void reload();

  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace emulator

// The one way a family's firmware answers a command: look the row up in the
// family's table (an unknown key gets the family's invalid-command status),
// count it, apply the planned faults, run a changing row inside the
// machine's transaction, write the answer back without passing the
// program's buffers and record the frame in the machine's bounded log.
//
// A family keeps one Runner per loaded machine (in its Family instance), so
// the frame log and the fault counters are that machine's run state.
#pragma once


#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/core/CommandTable.h"
#include "emulator/core/FrameLog.h"
#include "emulator/core/WriteBack.h"
#include "emulator/machine/Faults.h"
#include "emulator/machine/Machine.h"

namespace emulator::core {

// What the runner needs to know of a family.
struct FamilySpec {
  std::string family;                 // counter and "faults" family name ("zorvath")
  std::uint32_t invalidCommand = 1;   // status of a key no row answers
  std::uint32_t unreadable = 3;       // status when the handler cannot read the description
  std::uint32_t statusMask = 0xFFFFFFFFu;  // the width of a status in the frame
  // The name a command is counted and planned under ("0x01010000", "smp").
  std::string (*countName)(const Key&) = nullptr;
  // The byte order of a word a planned fault overrides in an answer.
  bool bigEndianWords = false;
  // Whether the controller's planned refusals ("statuses", "failFrom"; they
  // name the command as it is counted) apply to this frame.
  bool (*refusable)(const Key&) = nullptr;
};

// Where the answer goes: empty spans receive nothing.
struct Outputs {
  std::span<std::uint8_t> data;
  std::span<std::uint8_t> response;
};

struct Outcome {
  std::uint32_t status = 0;
  std::size_t dataCopied = 0;
  std::size_t responseCopied = 0;
  const char* rowName = nullptr;  // the row that answered, or null
  // A planned errno: the node fails the ioctl with it; nothing was answered,
  // counted or logged.
  int error = 0;
};

template <class Command, class Record>
class Runner {
 public:
  Runner(const CommandTable<Command>& table, FamilySpec spec,
         std::size_t logCapacity = FrameLog<Record>::kDefaultCapacity)
      : table_(table), spec_(std::move(spec)), log_(logCapacity) {}

  // Answers one command to the controller at `controller` in the
  // description's list. `record` is what the log keeps of the frame; its
  // `status` is set to the answer's.
  Outcome run(Machine& m, std::size_t controller, const Key& key,
              Command& command, const Outputs& out, Record record) {
    const std::string name = spec_.countName(key);
    std::optional<CommandFault> inPlace = m.faults().takeInPlace(spec_.family, controller, name);
    if (inPlace && inPlace->error) {
      Outcome failed;
      failed.error = *inPlace->error;
      return failed;
    }
    m.countCommand(spec_.family, name);
    std::optional<CommandFault> fault = m.faults().takeCommandFault(spec_.family, controller, name);
    Reply reply;
    const Row<Command>* row = nullptr;
    try {
      std::optional<int> planned;
      if (inPlace && inPlace->status)
        planned = inPlace->status;
      else if (spec_.refusable != nullptr && spec_.refusable(key))
        planned = m.faults().takeRefusal(spec_.family, controller, name);
      if (planned) {
        reply.status = static_cast<std::uint32_t>(*planned);
      } else if ((row = table_.find(key)) == nullptr) {
        reply.status = spec_.invalidCommand;
      } else if (row->effect.readsOnly()) {
        row->handler(command, reply);
      } else {
        // Inside the node's call this is the call's own transaction.
        std::exception_ptr failure;
        long done = m.transaction([&]() -> long {
          try {
            row->handler(command, reply);
          } catch (...) {
            failure = std::current_exception();
          }
          return 0;
        });
        if (failure) std::rethrow_exception(failure);
        if (done < 0) throw std::runtime_error("the change could not be saved");
      }
    } catch (const std::exception&) {
      reply = Reply{};
      reply.status = spec_.unreadable;
    }
    if (fault) {
      if (fault->status) reply.status = static_cast<std::uint32_t>(*fault->status);
      if (fault->truncate && reply.data.size() > *fault->truncate)
        reply.data.resize(*fault->truncate);
      if (fault->word) overrideWord(reply.data, *fault->word);
    }
    reply.status &= spec_.statusMask;
    Outcome outcome;
    outcome.status = reply.status;
    outcome.rowName = row != nullptr ? row->name : nullptr;
    if (reply.status == 0) {
      outcome.dataCopied = copyInto(out.data, reply.data);
      outcome.responseCopied = copyInto(out.response, reply.response);
    }
    record.status = static_cast<decltype(record.status)>(reply.status);
    log_.record(std::move(record));
    return outcome;
  }

  const CommandTable<Command>& table() const { return table_; }
  const FrameLog<Record>& log() const { return log_; }
  void clearLog() { log_.clear(); }

 private:
  void overrideWord(std::vector<std::uint8_t>& data, const WordOverride& w) const {
    if (w.offset > data.size() || data.size() - w.offset < 4) return;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t shift = 8 * (spec_.bigEndianWords ? 3 - i : i);
      data[w.offset + i] = static_cast<std::uint8_t>(w.value >> shift);
    }
  }

  const CommandTable<Command>& table_;
  FamilySpec spec_;
  FrameLog<Record> log_;
};

}  // namespace emulator::core

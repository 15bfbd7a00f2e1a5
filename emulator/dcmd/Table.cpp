// The third family's command table and what the runner knows of it.
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Family.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/State.h"
#include "emulator/dcmd/Records.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

namespace {

constexpr uint32_t kAtaPassThroughCdb = 0xA1;

Table makeTable() {
  Rows rows;
  for (Rows (*group)() :
       {deviceRows, settingsRows, queryRows, configurationRows, passThroughRows, clockRows,
        imageRows, moduleRows}) {
    Rows more = group();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return Table(std::move(rows));
}

// Counted as today's statistics name them: a direct command by its opcode,
// every other frame by its kind.
std::string countName(const core::Key& key) {
  switch (key.levels[0]) {
    case kFrameDirect:
      return opcodeText(key.levels[1]);
    case kFrameScsiIo:
    case kFrameDcdb:
      return "dcdb";
    case kFrameSmp:
      return "smp";
    case kFrameStp:
      return "stp";
    case kFrameNvme:
      return "nvme";
    default:
      return "frame" + std::to_string(key.levels[0]);
  }
}

// A controller's "statuses" and "failFrom" name direct commands only.
bool refusable(const core::Key& key) { return key.levels[0] == kFrameDirect; }

}  // namespace


std::shared_ptr<const Controller> Command::controller() const {
  std::shared_ptr<const FamilyState> state = familyState(m);
  for (const auto& [i, c] : state->controllers)
    if (i == index) return std::shared_ptr<const Controller>(state, &c);
  throw std::runtime_error("controllers[" + std::to_string(index) + "] is not a zorvath controller");
}

void Command::change(const std::function<void(Controller&)>& edit) const {
  nlohmann::json& slot = m.mutableDescription()["controllers"][index];
  Controller c = controllerFromJson(slot, "controllers[" + std::to_string(index) + "]");
  edit(c);
  slot = toJson(c);
}

const Table& commandTable() {
  static const Table table = makeTable();
  return table;
}

core::FamilySpec familySpec() {
  core::FamilySpec spec;
  spec.family = "zorvath";
  spec.invalidCommand = kStatusInvalidOpcode;
  // A description the firmware cannot read answers like a firmware fault.
  spec.unreadable = kStatusInvalidArguments;
  spec.statusMask = 0xFF;
  spec.countName = countName;
  spec.refusable = refusable;
  return spec;
}

core::Key keyOf(const uint8_t* frame) {
  const uint32_t kind = frame[0];
  switch (kind) {
    case kFrameDirect:
      return {kind, common::ByteView(frame, kFrameSize).u32le(24).value_or(0)};
    case kFrameScsiIo:
    case kFrameDcdb:
      // The CDB starts at byte 32; ATA PASS-THROUGH (12) names its command in CDB byte 9.
      if (frame[32] == kAtaPassThroughCdb) return {kind, frame[32], frame[32 + 9]};
      return {kind, frame[32]};
    default:
      return {kind};
  }
}

DcmdReply answerDcmd(Machine& m, size_t controllerIndex, uint32_t opcode, const uint8_t* mailbox,
                     const std::vector<uint8_t>& dataOut) {
  uint8_t frame[kFrameSize] = {};
  frame[0] = kFrameDirect;
  common::ByteWriter(frame, sizeof frame).u32le(24, opcode);
  Command command{m, controllerIndex, opcode, mailbox, dataOut, frame};
  DcmdReply reply;
  const Row* row = commandTable().find(keyOf(frame));
  if (row == nullptr)
    reply.status = kStatusInvalidOpcode;
  else
    row->handler(command, reply);
  return reply;
}

}  // namespace emulator::zorvath

// One command as the third family's firmware handlers see it, and the
// firmware's command table: each row a frame kind and opcode (or CDB
// operation), its name, its effect and its handler.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/ByteView.h"
#include "emulator/core/CommandTable.h"
#include "emulator/core/Runner.h"

namespace emulator {
class Machine;
}

namespace emulator::zorvath {

struct Controller;

// Frame kinds (the frame's byte 0) the table's first key level names.
enum FrameKind : uint32_t {
  kFrameScsiIo = 3,   // a SCSI command to a drive (DCDB)
  kFrameDcdb = 4,     // the same, through the firmware's own path
  kFrameDirect = 5,   // a direct firmware command: the opcode is the second level
  kFrameSmp = 7,      // SAS management protocol request to an expander
  kFrameStp = 8,      // ATA command to a SATA drive
  kFrameNvme = 9,     // NVMe admin command
};

// A direct command's mailbox, and a frame (the packet from its byte 20).
inline constexpr size_t kMailboxSize = 12;
inline constexpr size_t kFrameSize = 384;

struct Command {
  Machine& m;
  size_t index;                          // the controller's place in "controllers"
  uint32_t opcode;                       // direct commands
  const uint8_t* mbox;                   // the 12-byte mailbox of a direct command
  const std::vector<uint8_t>& dataOut;   // what the program sent
  const uint8_t* frame;                  // the frame (384 bytes of the packet)

  common::ByteView mailbox() const { return {mbox, kMailboxSize}; }
  common::ByteView frameBytes() const { return {frame, kFrameSize}; }

  // The controller's typed state as the description holds it now (kept
  // alive by the pointer while the description changes under it).
  std::shared_ptr<const Controller> controller() const;
  // Changes the controller's typed state and writes it back to the
  // description (only inside the command's transaction: a changing row).
  void change(const std::function<void(Controller&)>& edit) const;
};

using Row = core::Row<Command>;
using Rows = std::vector<Row>;
using Table = core::CommandTable<Command>;

// The rows of each group of answers (each in the file that answers them).
Rows deviceRows();         // drives, virtual drives, the configuration record, driver data
Rows settingsRows();       // properties, alarm, battery, events, schedules, wiring, keys
Rows queryRows();          // capability queries and the second-set controller commands
Rows configurationRows();  // foreign configurations, adding a configuration, spin-up
Rows passThroughRows();    // SCSI, SMP, STP and NVMe frames
Rows clockRows();          // the controller's clock
Rows imageRows();          // the firmware's image component lists
Rows moduleRows();         // the cache module's flash and the power monitor

// The whole table (checked once, when first used).
const Table& commandTable();
// What the runner needs to know of this firmware.
core::FamilySpec familySpec();
// The key of a received frame: kind, then opcode (direct commands) or CDB
// operation and ATA command (SCSI frames).
core::Key keyOf(const uint8_t* frame);

}  // namespace emulator::zorvath

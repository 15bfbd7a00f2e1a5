// One command as the first family's firmware handlers see it, the command
// table's rows and the key a received frame is looked up by.
//
// Keys: a FIB command alone ({703}); an AIF request by its request code
// ({700, 103}); a container command FIB by its VM
// command and, for container (VM 2) and device (VM 3) commands, the
// command code ({500, 2, 73}, {500, 3, 12}); a driver call by the request
// number under kDriverCall ({kDriverCall, 0x420EC}); a frame the firmware
// cannot read under kMalformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/ByteView.h"

#include "emulator/core/CommandTable.h"
#include "emulator/core/Key.h"
#include "emulator/core/Runner.h"
#include "emulator/fsa/State.h"

namespace emulator {
class Machine;
}

namespace emulator::fsa {

inline constexpr std::uint32_t kDriverCall = 0x10000;  // above every 16-bit FIB command
inline constexpr std::uint32_t kMalformed = 0x10001;

// The event channels a run has opened (handles of FSACTL_OPEN_GET_ADAPTER_FIB).
struct Session {
  std::uint32_t nextChannel = 1;
  // Each open channel's queue of AIFs (512-byte frames), in order, and its adapter.
  std::map<std::uint32_t, std::deque<std::vector<std::uint8_t>>> channels;
  std::map<std::uint32_t, std::size_t> channelAdapter;
  std::map<std::size_t, std::uint64_t> pausedQueries;  // per adapter (place in "controllers")
  // Container-command answers longer than one FIB, by transfer handle.
  struct Transfer {
    std::vector<std::uint8_t> data;
    std::uint32_t result = 0;  // the command's own status
    std::size_t piece = 0;     // bytes per piece
  };
  std::map<std::uint32_t, Transfer> transfers;
  std::uint32_t nextTransfer = 1;
  // SMP exchanges with an expander (FIB 910) in progress, per adapter: the
  // request pieces received and the response pieces handed out.
  struct SmpExchange {
    std::vector<std::uint8_t> request;
    std::vector<std::uint8_t> response;
    std::size_t sent = 0;
  };
  std::map<std::size_t, SmpExchange> smp;
  // Flash writing (device command 82), per adapter: the image being
  // written (its begin operation and length; 0: none), the images this run
  // wrote and began to read back, and the image being read back.
  struct FlashSession {
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
    std::size_t written = 0;
    std::size_t reads = 0;
    std::size_t readImage = 0;
  };
  std::map<std::size_t, FlashSession> flash;
};

struct Command {
  Machine& m;
  std::size_t index;        // the adapter's place in "controllers"
  const Adapter& adapter;   // its state, read fresh for this command
  Session& session;
  const std::uint8_t* data; // FIB data area (FIB byte 32), or the driver call's buffer
  std::size_t dataSize;     // bytes the request may carry there
  std::size_t answerRoom;   // bytes the answer may fill
  std::uint64_t argValue = 0;  // a driver call whose argument is a value, not a buffer
  // A reply whose FIB header Size the firmware sets (the AIF request
  // answers: the length from FIB byte 0).
  std::optional<std::uint16_t> replySize;

  // The request's bytes, for bounds-checked reads.
  common::ByteView request() const { return {data, dataSize}; }
};

using Row = core::Row<Command>;
using Rows = std::vector<Row>;
using Table = core::CommandTable<Command>;

// What the firmware received, kept in the machine's frame log.
struct ReceivedFrame {
  unsigned long request = 0;
  std::uint32_t node = 0;
  std::vector<std::uint8_t> bytes;  // the FIB (or driver buffer) as received
  std::uint32_t status = 0;         // the status the runner answered (0: the row's answer)
};

Rows adapterFibRows();     // 701, 703, 704, 706, 707, 803, 906, 916
Rows containerRows();      // FIB 500: container and device commands, dynamic properties
Rows containerSettingRows();  // container commands that read and change single settings
Rows propertySettingRows();   // VM 26: dynamic adapter properties changed
Rows containerChangeRows();   // container commands that create and delete containers and spares
Rows driveSecurityRows();     // device commands 48 (drive tasks) and 52 (ATA security)
Rows transferRows();
Rows taskRows();
Rows phyRows();            // FIB 612: the controller's PHYs           // FIB 700: the AIF request protocol (jobs, API reports)       // the pieces of container-command answers longer than one FIB
Rows driverCallRows();
Rows rawSrbRows();         // raw SCSI requests to the second-line controller the adapter carries
Rows configurationRows();  // FIB 500: the logical/physical-device configuration, spares, preserved cache
Rows peripheralRows();
Rows logRows();            // container commands 57, 189, 231, 232: the NV log and the history buffer
Rows maintenanceRows();    // FIB 913: maintenance requests
Rows flashRows();          // device command 82: the flash image store and the PCI ids
Rows driveReadRows();      // a drive's block count (device command 6) and block reads (container command 90)
Rows partitionRows();      // containers and partitions of adapters that do not report logical devices
Rows probeRows();          // device-by-device description of older adapters: walk, probe, mode page, slice     // battery, enclosure processors, error-handling profile, expanders (FIB 910)     // revision check, PCI, version, host bus adapter, event channel

const Table& commandTable();
core::FamilySpec familySpec();
// "fib 703", "ct 73", "device 12", "vm 25", "ioctl 0x420EC", "malformed".
std::string countName(const core::Key& key);
// The key of a FIB as received (`data` is its data area of `dataSize` bytes).
core::Key keyOfFib(std::uint16_t command, const std::uint8_t* data, std::size_t dataSize);

using FirmwareRunner = core::Runner<Command, ReceivedFrame>;

}  // namespace emulator::fsa

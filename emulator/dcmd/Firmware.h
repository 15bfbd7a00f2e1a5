// The emulated firmware of the third family's RAID controllers: it answers
// the driver's 404-byte ioctl packet on the RAID driver's node (and on the
// software-RAID driver's node) from the controllers' state in the machine
// description, routed by the packet's SCSI host number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/core/Reply.h"
#include "emulator/machine/Family.h"

namespace emulator::zorvath {

inline constexpr unsigned long kRaidRequest = 0xC1944D01ul;
inline constexpr unsigned long kSwRaidRequest = 0xC1945201ul;
inline constexpr size_t kPacketSize = 404;

// Firmware statuses this firmware gives of its own.
enum : uint8_t {
  kStatusOk = 0,
  kStatusInvalidOpcode = 1,
  kStatusInvalidArguments = 3,
  kStatusDeviceMissing = 12,
  kStatusAlarmAbsent = 0x22,
  kStatusSlotEmpty = 0xAA,  // a certificate slot that holds nothing
};

// Driver names a controller may declare; node type 0 is "zorvath_sas".
int nodeTypeOfDriver(const std::string& driver);

class FirmwareRunner;  // the machine's runner of the command table (Family.h)

// The ioctl node of one driver: checks and reads the packet, routes it to a
// controller and has the runner answer its frame.
class Firmware : public NodeHandler {
 public:
  Firmware(int nodeType, FirmwareRunner& runner) : nodeType_(nodeType), runner_(runner) {}
  int ioctl(Machine& m, unsigned long request, void* arg) override;

 private:
  int nodeType_;
  FirmwareRunner& runner_;
};

// A node whose driver is gone: every call fails as the kernel would.
class DeadNode : public NodeHandler {
 public:
  int ioctl(Machine& m, unsigned long request, void* arg) override;
};

// The reply of one command.
using DcmdReply = core::Reply;
// One direct command answered from the table's row, without counting,
// faults or the log (for tests of the answers themselves).
DcmdReply answerDcmd(Machine& m, size_t controllerIndex, uint32_t opcode, const uint8_t* mailbox,
                     const std::vector<uint8_t>& dataOut);

}  // namespace emulator::zorvath

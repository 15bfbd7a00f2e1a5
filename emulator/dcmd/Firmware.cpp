#include "emulator/dcmd/Firmware.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "common/ByteView.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Family.h"
#include "emulator/dcmd/FrameLog.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

using nlohmann::json;

static_assert(kFrameSize == kPacketSize - 20, "the frame is the packet from its byte 20");

int nodeTypeOfDriver(const std::string& driver) {
  if (driver == "zorvath_sas") return 0;
  if (driver == "zorvsr" || driver == "zorvsr2") return 1;
  return -1;
}

int DeadNode::ioctl(Machine&, unsigned long, void*) {
  errno = ENXIO;
  return -1;
}

int Firmware::ioctl(Machine& m, unsigned long request, void* arg) {
  unsigned long expected = nodeType_ == 0 ? kRaidRequest : kSwRaidRequest;
  if (request != expected) {
    errno = ENOTTY;
    return -1;
  }
  if (arg == nullptr) {
    errno = EFAULT;
    return -1;
  }
  auto* pkt = static_cast<uint8_t*>(arg);
  const common::ByteView packet(pkt, kPacketSize);
  ReceivedFrame rec;
  rec.request = request;
  rec.packet.assign(packet.begin(), packet.end());
  rec.host = packet.u16le(0).value_or(0);
  uint8_t* frame = pkt + 20;
  common::ByteWriter frameBytes(frame, kFrameSize);
  rec.frameCommand = frame[0];

  // Route by host number to a controller of this node's driver.
  const std::shared_ptr<const FamilyState> state = familyState(m);
  const Controller* ctrl = nullptr;
  size_t index = 0;
  for (const auto& [i, c] : state->controllers) {
    if (nodeTypeOfDriver(c.driver.value_or("zorvath_sas")) != nodeType_) continue;
    if (c.host == rec.host) {
      index = i;
      ctrl = &c;
    }
  }
  if (ctrl == nullptr) {
    errno = ENODEV;
    return -1;
  }
  if (ctrl->busy.value_or(false)) {
    errno = EBUSY;
    return -1;
  }

  uint32_t count = packet.u32le(8).value_or(0);
  if (count > 16) {
    errno = EINVAL;
    return -1;
  }
  int wanted = (rec.frameCommand == 7 || rec.frameCommand == 8 || rec.frameCommand == 9) ? 2 : 1;
  struct Vec {
    uint8_t* addr;
    uint64_t len;
  };
  std::vector<Vec> vecs;
  for (uint32_t i = 0; i < count && static_cast<int>(i) < wanted; ++i) {
    uint64_t a = packet.u64le(148 + 16 * i).value_or(0);
    uint64_t l = packet.u64le(148 + 16 * i + 8).value_or(0);
    if (l > (1u << 24) || (a == 0 && l != 0)) {
      errno = EFAULT;
      return -1;
    }
    vecs.push_back({reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(a)), l});
    rec.vectorLengths.push_back(l);
  }
  uint16_t flags = frameBytes.view().u16le(16).value_or(0);
  bool toController = (flags & 0x0008) != 0;
  bool fromController = (flags & 0x0010) != 0;
  // What the program sends: the data of a direct or DCDB frame, the request of
  // an SMP frame (second vector), the submission entry of an NVMe frame.
  size_t outVector = rec.frameCommand == 7 ? 1 : 0;
  bool sends = toController || rec.frameCommand == 7 || rec.frameCommand == 9;
  if (vecs.size() > outVector && sends)
    rec.dataOut.assign(vecs[outVector].addr, vecs[outVector].addr + vecs[outVector].len);

  if (rec.frameCommand == kFrameDirect) {
    rec.opcode = frameBytes.view().u32le(24).value_or(0);
    std::memcpy(rec.mailbox, frame + 28, 12);
  }
  // Where the answer goes: the data to the first vector when the program
  // reads; an SMP response to the first vector; an STP register FIS to the
  // first and its data to the second; NVMe data to the second.
  auto vector = [&vecs](size_t i) {
    return i < vecs.size() ? std::span<uint8_t>(vecs[i].addr, vecs[i].len) : std::span<uint8_t>();
  };
  core::Outputs out;
  switch (rec.frameCommand) {
    case kFrameSmp:
      out.data = vector(0);
      break;
    case kFrameStp:
      out.response = vector(0);
      if (fromController) out.data = vector(1);
      break;
    case kFrameNvme:
      if (fromController) out.data = vector(1);
      break;
    default:
      if (fromController) out.data = vector(0);
      break;
  }
  // The command keeps its own copies: the record goes to the log.
  uint8_t mailbox[12];
  std::memcpy(mailbox, rec.mailbox, sizeof mailbox);
  const std::vector<uint8_t> dataOut = rec.dataOut;
  Command command{m, index, rec.opcode, mailbox, dataOut, frame};
  const core::Key key = keyOf(frame);
  const uint8_t kind = rec.frameCommand;
  core::Outcome done = runner_.run(m, index, key, command, out, std::move(rec));
  if (done.error != 0) {
    errno = done.error;
    return -1;
  }
  if (done.status == kStatusOk) {
    if (kind == kFrameSmp) frameBytes.u32le(20, static_cast<uint32_t>(done.dataCopied));
    if (kind == kFrameNvme && fromController)
      frameBytes.u32le(24, static_cast<uint32_t>(done.dataCopied));
  }
  frame[2] = static_cast<uint8_t>(done.status);
  return 0;
}

}  // namespace emulator::zorvath

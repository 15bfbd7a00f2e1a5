// Raw SCSI request blocks (FSACTL_SEND_RAW_SRB) on /dev/kel<N>: the adapter
// answers those addressed to its virtual device (the bus, target and LUN of
// its supplement, 706 bytes 200-205) by running the command block on the
// second-line controller it carries; a request for any other address finds
// no device. An adapter that carries none does not take raw requests.
//
// The block: channel at 4, target at 8, LUN at 12, flags at 20 (0x40 in,
// 0x80 out), its size S at 24 (56, or 68 with a buffer), CDB length at 32,
// CDB at 36, s/g count at 52, buffer address at 56-63, length at 64; the
// reply at S: reply status, SRB status at 4, SCSI status at 8, bytes moved
// at 12, sense length at 16, sense (32 bytes) from 20.
#include <cerrno>
#include <cstring>

#include "emulator/bmic/Carried.h"
#include "emulator/fsa/Command.h"
#include "emulator/fsa/Node.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

constexpr std::size_t kSrbReply = 52;
constexpr std::uint32_t kSrbSuccess = 0x01;
constexpr std::uint32_t kSrbSelectionTimeout = 0x0A;
constexpr std::size_t kSrbMaxTransfer = 16u << 20;

std::uint8_t* bufferOf(common::ByteView block) {
  const std::uint64_t address = block.u64le(56).value_or(0);
  return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));
}

void rawRequest(Command& c, core::Reply& r) {
  if (!bmic::carriesController(c.m, c.adapter.pci.address)) {
    r.status = ENOTTY;
    return;
  }
  // The driver copies the block by the size it states.
  if (c.dataSize < 56 + kSrbReply) {
    r.status = EINVAL;
    return;
  }
  const common::ByteView b = c.request();
  const std::size_t s = c.dataSize - kSrbReply;
  const std::uint32_t cdbLength = le32(b, 32);
  const bool withBuffer = s == 68 && le16(b, 52) != 0;
  std::uint8_t* buffer = withBuffer ? bufferOf(b) : nullptr;
  const std::size_t length = withBuffer ? le32(b, 64) : 0;
  if (cdbLength == 0 || cdbLength > 16 || length > kSrbMaxTransfer) {
    r.status = EINVAL;
    return;
  }
  if (length != 0 && buffer == nullptr) {
    r.status = EFAULT;
    return;
  }
  r.data.assign(b.begin(), b.end());
  common::ByteWriter reply = common::ByteWriter(r.data).from(s);
  reply.fill(0, kSrbReply, 0);
  const std::uint64_t own = c.adapter.generalInfo.virtualDeviceAddress;
  if (le32(b, 4) != (own & 0xFFFF) || le32(b, 8) != (own >> 16 & 0xFFFF) ||
      le32(b, 12) != (own >> 32 & 0xFFFF)) {
    put32(reply, 4, kSrbSelectionTimeout);
    return;
  }
  const std::uint32_t flags = le32(b, 20);
  bmic::CarriedRequest request;
  request.node = "/dev/kel" + std::to_string(c.adapter.node);
  request.request = kSendRawSrb;
  request.header.assign(b.begin(), b.end());
  request.cdb = c.data + 36;
  request.cdbLength = cdbLength;
  if ((flags & 0x80) != 0 && buffer != nullptr) request.dataOut.assign(buffer, buffer + length);
  if ((flags & 0x40) != 0 && buffer != nullptr) request.dataIn = std::span<std::uint8_t>(buffer, length);
  const std::optional<bmic::Answer> answer =
      bmic::runOnCarriedController(c.m, c.adapter.pci.address, request);
  if (!answer || answer->error != 0) {
    r.data.clear();
    r.status = answer ? static_cast<std::uint32_t>(answer->error) : ENOTTY;
    return;
  }
  put32(reply, 4, kSrbSuccess);
  put32(reply, 8, answer->scsiStatus);
  put32(reply, 12, static_cast<std::uint32_t>(answer->dataIn));
  const std::size_t sense = std::min<std::size_t>(answer->sense.size(), 32);
  put32(reply, 16, static_cast<std::uint32_t>(sense));
  if (sense != 0) putBytes(reply, 20, answer->sense, sense);
}

}  // namespace

Rows rawSrbRows() {
  return {{{kDriverCall, static_cast<std::uint32_t>(kSendRawSrb)}, "raw SCSI request to the carried controller",
           core::Effect::reads(), rawRequest}};
}

int Node::rawSrb(Machine& m, std::size_t controller, const Adapter& a, std::uint8_t* block) {
  // The size word first; a block of another size is refused by the row.
  const std::size_t s = le32({block, 28}, 24);
  const std::size_t size = s == 56 || s == 68 ? s + kSrbReply : 28;
  const core::Key key{kDriverCall, static_cast<std::uint32_t>(kSendRawSrb)};
  if (int error = scriptedFailure(controller, a, countName(key))) {
    errno = error;
    return -1;
  }
  ReceivedFrame record;
  record.request = kSendRawSrb;
  record.node = index_;
  record.bytes.assign(block, block + size);
  const std::vector<std::uint8_t> in(block, block + size);
  Command c{m, controller, a, run_.session, in.data(), size, size, 0, std::nullopt};
  std::vector<std::uint8_t> answer(size, 0);
  const core::Outcome done = runner_.run(m, controller, key, c, {answer, {}}, std::move(record));
  if (done.error != 0 || done.status != 0) {
    errno = done.error != 0 ? done.error : static_cast<int>(done.status);
    return -1;
  }
  if (done.dataCopied == size) std::memcpy(block + s, answer.data() + s, kSrbReply);
  return 0;
}

}  // namespace emulator::fsa

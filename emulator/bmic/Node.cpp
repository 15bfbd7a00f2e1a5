#include "emulator/bmic/Node.h"

#include <linux/bsg.h>
#include <scsi/sg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "emulator/bmic/Bytes.h"
#include "emulator/machine/Machine.h"

namespace emulator::bmic {

namespace {

constexpr std::uint32_t kSgIo = 0x2285;
constexpr std::uint32_t kCissPlain = 0xC058420B;
constexpr std::uint32_t kCissBig = 0xC0604212;
constexpr std::uint32_t kRegisterNewDisks = 0x420E;
constexpr std::uint32_t kDriverVersion = 0x80044209;
constexpr std::uint32_t kPciInfo = 0x80084201;
constexpr std::uint32_t kControllerReset = 0x42170;

constexpr std::size_t kCissPlainSize = 88;
constexpr std::size_t kCissBigSize = 96;
constexpr std::size_t kWrappedData = 368;
constexpr std::size_t kWrappedOverhead = 372;
constexpr std::size_t kWrappedSmpSize = 2092;

// Ceilings the driver puts on a transfer.
constexpr std::size_t kMaxTransfer = 16u << 20;


std::uint8_t* pointerAt(const std::uint8_t* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(v));
}
template <class T>
T* pointer(std::uint64_t value) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
}

bool allZero(const Lun& lun) {
  return std::all_of(lun.begin(), lun.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

Answer Node::execute(Machine& m, std::size_t index, const Controller& c, const Lun& lun,
                     const std::uint8_t* cdb, std::size_t cdbLength,
                     const std::vector<std::uint8_t>& dataOut, std::span<std::uint8_t> dataIn,
                     ReceivedFrame record) {
  Target target = kNoDevice;
  const Drive* drive = nullptr;
  const LogicalDrive* logical = nullptr;
  if (allZero(lun)) {
    target = kController;
  } else {
    for (const Drive& d : c.drives)
      if (d.lun == lun) { drive = &d; target = kDrive; break; }
    if (drive == nullptr)
      for (const LogicalDrive& l : c.logicalDrives)
        if (l.lun == lun) { logical = &l; target = kLogical; break; }
  }
  record.node = path_;
  record.lun = lun;
  Command command{m, index, c, drive, logical, nullptr, cdb, cdbLength, dataOut, dataIn.size()};
  const bool carrier = target == kController && cdbLength >= 10 && cdb[0] == 0x27 && cdb[6] == 0x68;
  // The carrier's answer is the wrapped buffer itself, written when the
  // carried command has run.
  const unsigned long request = record.request;
  Answer answer = runCommand(runner_, command, target, dataIn, std::move(record));
  if (carrier && answer.error == 0 && answer.scsiStatus == 0)
    return cdb[5] == 0x17 ? unwrapSmp(m, index, c, request, dataOut, dataIn)
                          : unwrap(m, index, c, request, dataOut, dataIn);
  return answer;
}

// The wrapped SSP buffer: LUN at 40, CDB length at 48, CDB at 52, flags at
// 68 (1 In, 2 Out, 3 both, 4 none), data length at 96, data from 368. The
// answer goes back in the same layout: status at 105, sense (data present 2,
// big-endian response length at 106, response at 108), data bytes at 364.
Answer Node::unwrap(Machine& m, std::size_t index, const Controller& c, unsigned long request,
                          const std::vector<std::uint8_t>& wrapped,
                          std::span<std::uint8_t> dataIn) {
  Answer answer;
  const std::size_t total = wrapped.size();
  // The carrier's row refuses shorter buffers; the layout below needs them.
  if (total < kWrappedOverhead) {
    answer.error = EINVAL;
    return answer;
  }
  const std::uint32_t flags = le32(wrapped, 68);
  std::size_t length = le32(wrapped, 96);
  if (length > total - kWrappedOverhead) length = total - kWrappedOverhead;
  const std::size_t cdbLength = std::min<std::size_t>(wrapped[48], 16);
  Lun lun{};
  std::copy(wrapped.begin() + 40, wrapped.begin() + 48, lun.begin());
  std::vector<std::uint8_t> out;
  if (flags == 2 || flags == 3)
    out.assign(wrapped.begin() + kWrappedData, wrapped.begin() + kWrappedData + length);
  std::vector<std::uint8_t> reply = wrapped;
  std::span<std::uint8_t> in;
  if (flags == 1 || flags == 3) in = std::span<std::uint8_t>(reply.data() + kWrappedData, length);
  ReceivedFrame inner;
  inner.tunnelled = true;
  inner.request = request;
  Answer carried = execute(m, index, c, lun, wrapped.data() + 52, cdbLength, out, in, inner);
  if (carried.error != 0) {
    answer.error = carried.error;
    return answer;
  }
  reply[100] = 0;  // connection status: success
  reply[105] = carried.scsiStatus;
  if (carried.scsiStatus != 0) {
    reply[104] = 2;
    reply[106] = 0;
    reply[107] = static_cast<std::uint8_t>(carried.sense.size());
    std::copy(carried.sense.begin(), carried.sense.end(), reply.begin() + 108);
  }
  putLe32(reply, 364, static_cast<std::uint32_t>(carried.dataIn));
  const std::size_t n = std::min(dataIn.size(), reply.size());
  std::copy(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(n), dataIn.begin());
  answer.dataIn = n;
  return answer;
}

// The wrapped SMP buffer: destination at 32, request length at 40, the
// request frame from 44; the answer: connection status at 1064, response
// length at 1068, the response frame from 1072.
Answer Node::unwrapSmp(Machine& m, std::size_t index, const Controller& c, unsigned long request,
                       const std::vector<std::uint8_t>& wrapped, std::span<std::uint8_t> dataIn) {
  Answer answer;
  if (wrapped.size() < kWrappedSmpSize) {
    answer.error = EINVAL;
    return answer;
  }
  SasAddress destination{};
  std::copy(wrapped.begin() + 32, wrapped.begin() + 40, destination.begin());
  std::vector<std::uint8_t> reply = wrapped;
  std::fill(reply.begin() + 1064, reply.end(), 0);
  const Expander* expander = nullptr;
  for (const Expander& x : c.expanders)
    if (x.sas == destination) expander = &x;
  if (expander == nullptr) {
    reply[1064] = 0x04;  // no destination
  } else {
    const std::size_t length = std::min<std::size_t>(le32(wrapped, 40), 1020);
    std::vector<std::uint8_t> frame(wrapped.begin() + 44, wrapped.begin() + 44 + length);
    ReceivedFrame record;
    record.node = path_;
    record.request = request;
    record.tunnelled = true;
    record.lun = destination;
    record.cdb = frame;
    const std::vector<std::uint8_t> none;
    Command command{m, index, c, nullptr, nullptr, expander, frame.data(), frame.size(), none, 0};
    std::vector<std::uint8_t> response(1020, 0);
    const std::uint32_t function = frame.size() >= 2 ? frame[1] : 0x100;
    const core::Outcome done =
        runner_.run(m, index, {kExpander, function}, command, {response, {}}, std::move(record));
    if (done.error != 0) {
      answer.error = done.error;
      return answer;
    }
    if (done.status != 0) {
      reply[1072] = 0x41;
      reply[1073] = static_cast<std::uint8_t>(function);
      reply[1074] = 0x01;  // unknown SMP function
      putLe32(reply, 1068, 4);
    } else {
      std::copy(response.begin(), response.begin() + static_cast<std::ptrdiff_t>(done.dataCopied),
                reply.begin() + 1072);
      putLe32(reply, 1068, static_cast<std::uint32_t>(done.dataCopied));
    }
  }
  const std::size_t n = std::min(dataIn.size(), reply.size());
  std::copy(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(n), dataIn.begin());
  answer.dataIn = n;
  return answer;
}

int Node::ioctl(Machine& m, unsigned long rawRequest, void* arg) {
  const std::uint32_t request = static_cast<std::uint32_t>(rawRequest);
  for (const auto& [index, c] : controllersOf(m.description())) {
    if (c.pci != pci_) continue;
    switch (request) {
      case kSgIo: {
        if (arg == nullptr) return fail(EFAULT);
        const int kind = *static_cast<const int*>(arg);
        if (bsg_) return kind == 'Q' ? sgIoV4(m, index, c, arg) : fail(EINVAL);
        return kind == 'S' ? sgIoV3(m, index, c, arg) : fail(ENOSYS);
      }
      case kCissPlain:
      case kCissBig:
        if (bsg_) return fail(ENOTTY);
        if (arg == nullptr) return fail(EFAULT);
        return ciss(m, index, c, request, arg);
      case kRegisterNewDisks:
      case kDriverVersion:
      case kPciInfo:
      case kControllerReset:
        if (bsg_ && request != kControllerReset) return fail(ENOTTY);
        return driverCall(m, index, c, request, arg);
      default:
        return fail(ENOTTY);
    }
  }
  // The controller behind this node is gone.
  return fail(ENODEV);
}

int Node::sgIoV3(Machine& m, std::size_t index, const Controller& c, void* arg) {
  auto* h = static_cast<sg_io_hdr_t*>(arg);
  ReceivedFrame record;
  record.request = kSgIo;
  const auto* raw = static_cast<const std::uint8_t*>(arg);
  record.header.assign(raw, raw + sizeof(sg_io_hdr_t));
  if (h->cmdp == nullptr || h->cmd_len == 0 || h->cmd_len > 16) return fail(EINVAL);
  if (h->dxfer_len > kMaxTransfer || (h->dxfer_len != 0 && h->dxferp == nullptr &&
                                      h->dxfer_direction != SG_DXFER_NONE))
    return fail(EINVAL);
  auto* data = static_cast<std::uint8_t*>(h->dxferp);
  std::vector<std::uint8_t> out;
  std::span<std::uint8_t> in;
  switch (h->dxfer_direction) {
    case SG_DXFER_TO_DEV: out.assign(data, data + h->dxfer_len); break;
    case SG_DXFER_FROM_DEV: in = std::span<std::uint8_t>(data, h->dxfer_len); break;
    case SG_DXFER_TO_FROM_DEV:
      out.assign(data, data + h->dxfer_len);
      in = std::span<std::uint8_t>(data, h->dxfer_len);
      break;
    case SG_DXFER_NONE: break;
    default: return fail(EINVAL);
  }
  const Answer a = execute(m, index, c, Lun{}, h->cmdp, h->cmd_len, out, in, std::move(record));
  if (a.error != 0) return fail(a.error);
  h->status = a.scsiStatus;
  h->masked_status = static_cast<unsigned char>(a.scsiStatus >> 1);
  h->host_status = 0;
  h->driver_status = a.scsiStatus != 0 ? 0x08 : 0;  // DRIVER_SENSE
  h->resid = static_cast<int>(in.size() - a.dataIn);
  h->sb_len_wr = 0;
  if (!a.sense.empty() && h->sbp != nullptr) {
    const std::size_t n = std::min<std::size_t>(a.sense.size(), h->mx_sb_len);
    std::memcpy(h->sbp, a.sense.data(), n);
    h->sb_len_wr = static_cast<unsigned char>(n);
  }
  h->info = a.scsiStatus != 0 ? SG_INFO_CHECK : 0;
  return 0;
}

// Version 4: the device never sees what the In buffer held before, only
// the Out buffer; both may name the same memory.
int Node::sgIoV4(Machine& m, std::size_t index, const Controller& c, void* arg) {
  auto* h = static_cast<sg_io_v4*>(arg);
  ReceivedFrame record;
  record.request = kSgIo;
  const auto* raw = static_cast<const std::uint8_t*>(arg);
  record.header.assign(raw, raw + sizeof(sg_io_v4));
  if (h->protocol != BSG_PROTOCOL_SCSI || h->subprotocol != BSG_SUB_PROTOCOL_SCSI_CMD)
    return fail(EINVAL);
  if (h->request == 0 || h->request_len == 0 || h->request_len > 16) return fail(EINVAL);
  if (h->din_xfer_len > kMaxTransfer || h->dout_xfer_len > kMaxTransfer) return fail(EINVAL);
  if ((h->din_xfer_len != 0 && h->din_xferp == 0) || (h->dout_xfer_len != 0 && h->dout_xferp == 0))
    return fail(EFAULT);
  std::vector<std::uint8_t> out;
  if (h->dout_xfer_len != 0) {
    const auto* p = pointer<const std::uint8_t>(h->dout_xferp);
    out.assign(p, p + h->dout_xfer_len);
  }
  std::vector<std::uint8_t> in(h->din_xfer_len, 0);
  const auto* cdb = pointer<const std::uint8_t>(h->request);
  const Answer a = execute(m, index, c, Lun{}, cdb, h->request_len, out, in, std::move(record));
  if (a.error != 0) return fail(a.error);
  if (a.dataIn != 0) std::memcpy(pointer<std::uint8_t>(h->din_xferp), in.data(), a.dataIn);
  h->device_status = a.scsiStatus;
  h->transport_status = 0;
  h->driver_status = a.scsiStatus != 0 ? 0x08 : 0;
  h->din_resid = static_cast<std::int32_t>(h->din_xfer_len - a.dataIn);
  h->response_len = 0;
  if (!a.sense.empty() && h->response != 0) {
    const std::size_t n = std::min<std::size_t>(a.sense.size(), h->max_response_len);
    std::memcpy(pointer<std::uint8_t>(h->response), a.sense.data(), n);
    h->response_len = static_cast<std::uint32_t>(n);
  }
  return 0;
}

// The CISS pass-through blocks: LUN at 0, CDB length at 8, type at 9
// (direction in bits 6-7: 0 none, 1 write, 2 read, 3 both), timeout at 10,
// CDB at 12; the error block from 28; the buffer's size and address at
// 76/80 (plain, 16-bit size) or 80/88 (big, 32-bit size).
int Node::ciss(Machine& m, std::size_t index, const Controller& c, unsigned long request,
               void* arg) {
  auto* block = static_cast<std::uint8_t*>(arg);
  const bool big = request == kCissBig;
  ReceivedFrame record;
  record.request = request;
  record.header.assign(block, block + (big ? kCissBigSize : kCissPlainSize));
  const std::size_t cdbLength = block[8];
  if (cdbLength == 0 || cdbLength > 16) return fail(EINVAL);
  const std::size_t size = big ? le32({block, kCissBigSize}, 80) : le16({block, kCissPlainSize}, 76);
  std::uint8_t* data = pointerAt(block + (big ? 88 : 80));
  if (size > kMaxTransfer) return fail(EINVAL);
  if (size != 0 && data == nullptr) return fail(EFAULT);
  const unsigned direction = block[9] >> 6;
  std::vector<std::uint8_t> out;
  std::span<std::uint8_t> in;
  if (direction == 1 || direction == 3) out.assign(data, data + size);
  if (direction == 2 || direction == 3) in = std::span<std::uint8_t>(data, size);
  Lun lun{};
  std::copy(block, block + 8, lun.begin());
  std::uint8_t cdb[16];
  std::memcpy(cdb, block + 12, 16);
  const Answer a = execute(m, index, c, lun, cdb, cdbLength, out, in, std::move(record));
  if (a.error != 0) return fail(a.error);
  std::memset(block + 28, 0, 48);
  block[28] = a.scsiStatus;
  if (a.scsiStatus != 0) {
    block[29] = static_cast<std::uint8_t>(std::min<std::size_t>(a.sense.size(), 32));
    block[30] = 1;  // command status: the target answered with a status
    std::memcpy(block + 44, a.sense.data(), block[29]);
  }
  putLe32({block, big ? kCissBigSize : kCissPlainSize}, 32, static_cast<std::uint32_t>(in.size() - a.dataIn));
  return 0;
}

int Node::driverCall(Machine& m, std::size_t index, const Controller& c, unsigned long request,
                     void* arg) {
  std::size_t size = 0;
  switch (request) {
    case kDriverVersion: size = 4; break;
    case kPciInfo: size = 8; break;
    case kControllerReset: size = 1; break;
    default: break;
  }
  if (size != 0 && arg == nullptr) return fail(EFAULT);
  ReceivedFrame record;
  record.node = path_;
  record.request = request;
  if (size != 0) record.header.assign(static_cast<std::uint8_t*>(arg), static_cast<std::uint8_t*>(arg) + size);
  const std::vector<std::uint8_t> none;
  Command command{m, index, c, nullptr, nullptr, nullptr, nullptr, 0, none, 0};
  const core::Outcome done =
      runner_.run(m, index, {kDriverCall, static_cast<std::uint32_t>(request)}, command, {},
                  std::move(record));
  if (done.error != 0) return fail(done.error);
  if (done.status != 0) return fail(EIO);
  auto* out = static_cast<std::uint8_t*>(arg);
  if (request == kDriverVersion) {
    putLe32({out, 4}, 0, c.driverVersion);
  } else if (request == kPciInfo) {
    // "dddd:bb:ss.f": bus, device and function, domain, board id.
    const unsigned domain = static_cast<unsigned>(std::stoul(c.pci.substr(0, 4), nullptr, 16));
    const unsigned bus = static_cast<unsigned>(std::stoul(c.pci.substr(5, 2), nullptr, 16));
    const unsigned slot = static_cast<unsigned>(std::stoul(c.pci.substr(8, 2), nullptr, 16));
    const unsigned function = static_cast<unsigned>(std::stoul(c.pci.substr(11, 1), nullptr, 16));
    out[0] = static_cast<std::uint8_t>(bus);
    out[1] = static_cast<std::uint8_t>(slot << 3 | (function & 7));
    out[2] = static_cast<std::uint8_t>(domain);
    out[3] = static_cast<std::uint8_t>(domain >> 8);
    putLe32({out, 8}, 4, std::uint32_t{c.subsystemDevice} << 16 | c.subsystemVendor);
  }
  return 0;
}

}  // namespace emulator::bmic

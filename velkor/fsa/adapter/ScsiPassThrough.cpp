#include "velkor/fsa/adapter/ScsiPassThrough.h"

#include <fcntl.h>
#include <scsi/sg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "platform/Os.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FsaIoctls.h"

namespace {

constexpr unsigned long kSgIo = 0x2285;
constexpr unsigned long kSgGetScsiId = 0x2276;
constexpr unsigned kSgTimeoutMs = 60000;
constexpr unsigned kMaxCdb = 16;
constexpr size_t kSrbWithData = 68;
constexpr size_t kSrbWithoutData = 56;
constexpr size_t kSrbReply = 52;
constexpr uint32_t kFlagDataIn = 0x40;
constexpr uint32_t kFlagDataOut = 0x80;
// The driver status that only says that sense data came with the status.
constexpr unsigned kDriverSense = 0x08;

struct Address {
  int host, channel, target, lun;
};

Address addressOf(const FSAAPI_CONTEXT& context, const FSA_STORAGE_DEVICE& d) {
  const int host = context.comm ? context.comm->scsiHostNumber : -1;
  if (d.locationFlag != 0) {
    return {host, static_cast<int>(d.location0), static_cast<int>(d.location1), static_cast<int>(d.location2)};
  }
  return {host, static_cast<int>(d.busNumber) + 1, static_cast<int>(d.target), static_cast<int>(d.lun)};
}

// The drive's SCSI generic node, or nothing.
std::optional<std::string> genericNode(const Address& a) {
  platform::Os& os = platform::os();
  char text[96];
  std::snprintf(text, sizeof text, "/sys/class/scsi_device/%d:%d:%d:%d/device/generic/dev", a.host, a.channel,
                a.target, a.lun);
  if (os.exists(text)) {
    const int fd = os.open(text, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char numbers[11] = {};
    const ssize_t n = os.read(fd, numbers, 10);
    os.close(fd);
    int major = 0, minor = 0;
    if (n <= 0 || std::sscanf(numbers, "%d:%d", &major, &minor) != 2) return std::nullopt;
    return "/dev/sg" + std::to_string(minor);
  }
  for (int i = 0;; ++i) {
    const std::string node = "/dev/sg" + std::to_string(i);
    if (!os.exists(node)) return std::nullopt;
    const int fd = os.open(node.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    sg_scsi_id id{};
    const bool same = os.ioctl(fd, kSgGetScsiId, &id) == 0 && id.host_no == a.host && id.channel == a.channel &&
                      id.scsi_id == a.target && id.lun == a.lun;
    os.close(fd);
    if (same) return node;
  }
}

bool isSecurityErase(unsigned length, const unsigned char* cdb) {
  return length > 9 && cdb[0] == 0xA1 && cdb[9] == 0xF4;
}

struct Request {
  const unsigned char* cdb;
  unsigned cdbLength;
  unsigned char* data;
  unsigned dataLength;
  FSA_SCSI_DATA_DIR direction;
  bool wantSense;
  unsigned char* sense;
  unsigned senseBufferLength;
};

struct Outcome {
  unsigned transferred = 0, scsiStatus = 0, srbStatus = 0, senseLength = 0;
};

// The generic path: nothing when it could not be used (the raw request is
// tried then), else the call's result.
std::optional<FSA_STATUS> sendGeneric(const std::string& node, const Request& r, Outcome* out) {
  platform::Os& os = platform::os();
  const int fd = os.open(node.c_str(), (r.direction == FSA_SCSI_DATA_OUT ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  sg_io_hdr_t h{};
  h.interface_id = 'S';
  h.dxfer_direction = r.direction == FSA_SCSI_DATA_NONE  ? SG_DXFER_NONE
                      : r.direction == FSA_SCSI_DATA_OUT ? SG_DXFER_TO_DEV
                                                         : SG_DXFER_TO_FROM_DEV;
  std::vector<unsigned char> cdb(r.cdb, r.cdb + r.cdbLength);
  h.cmd_len = static_cast<unsigned char>(r.cdbLength);
  h.mx_sb_len = static_cast<unsigned char>(r.senseBufferLength);
  h.dxfer_len = r.dataLength;
  h.dxferp = r.data;
  h.cmdp = cdb.data();
  h.sbp = r.sense;
  h.timeout = kSgTimeoutMs;
  const int rc = os.ioctl(fd, kSgIo, &h);
  os.close(fd);
  if (rc < 0) return std::nullopt;
  // The host adapter or its driver may end a command that never reached
  // the drive, or whose end is unknown, with a good SCSI status: that is no
  // verdict of the drive. Sending it again could run it twice.
  if (h.host_status != 0 || (h.driver_status & ~kDriverSense) != 0) {
    FsaUxDbgFilePrintf(kDbgMisc, 3, "-- faux_SendScsiCommand, SG_IO host status %d, driver status %d\n",
                       h.host_status, h.driver_status);
    return fsa_status::kGeneralFailure;
  }
  out->transferred = r.dataLength - static_cast<unsigned>(std::max(h.resid, 0));
  out->srbStatus = srbStatusOfMaskedStatus(h.masked_status);
  out->scsiStatus = h.status;
  if (r.wantSense) out->senseLength = h.sb_len_wr;
  return 1;
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { common::ByteWriter(b).u32le(at, v); }

FSA_STATUS sendRaw(FSAAPI_CONTEXT* context, const Address& a, const Request& r, Outcome* out) {
  FsaUxDbgFilePrintf(kDbgMisc, 3, "->faux_SendScsiCommand\n");
  const bool withData = r.direction != FSA_SCSI_DATA_NONE;
  if (r.cdbLength > kMaxCdb || (r.wantSense && (r.senseBufferLength == 0 || r.sense == nullptr)) ||
      (withData && (r.dataLength == 0 || r.data == nullptr))) {
    return fsa_status::kBadParameter;
  }
  const size_t blockSize = withData ? kSrbWithData : kSrbWithoutData;
  std::vector<uint8_t> block(blockSize + kSrbReply, 0);
  put32(block, 4, static_cast<uint32_t>(a.channel));
  put32(block, 8, static_cast<uint32_t>(a.target));
  put32(block, 12, static_cast<uint32_t>(a.lun));
  put32(block, 20, !withData ? 0 : r.direction == FSA_SCSI_DATA_OUT ? kFlagDataOut : kFlagDataIn);
  put32(block, 24, static_cast<uint32_t>(blockSize));
  put32(block, 32, r.cdbLength);
  std::memcpy(block.data() + 36, r.cdb, r.cdbLength);
  if (withData) {
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(r.data));
    put32(block, 52, 1);
    put32(block, 56, static_cast<uint32_t>(address));
    put32(block, 60, static_cast<uint32_t>(address >> 32));
    put32(block, 64, r.dataLength);
  }
  const int fd = context->comm ? context->comm->fd : -1;
  FSA_STATUS result = 1;
  if (fd < 0 || platform::os().ioctl(fd, FSACTL_SEND_RAW_SRB, block.data()) < 0) {
    const int err = fd < 0 ? EBADF : errno;
    if (err == ENOTTY) {
      FsaUxDbgFilePrintf(kDbgMisc, 3, "-- faux_SendScsiCommand, ioctl FSACTL_SEND_RAW_SRB not implemented by driver\n");
      result = 66;
    } else {
      FsaUxDbgFilePrintf(kDbgMisc, 3, "-- faux_SendScsiCommand, Failed ioctl:FSACTL_SEND_RAW_SRB, errno=%d:%s\n",
                         err, std::strerror(err));
      result = FSA_STS_UX_IOCTL_FAILED;
    }
  } else {
    const common::ByteView reply(block.data() + blockSize, kSrbReply);
    const uint32_t firmware = reply.u32le(0).value_or(0);
    if (firmware != 0) {
      FsaUxDbgFilePrintf(kDbgMisc, 3, "-- faux_SendScsiCommand, SCSI command not sent, Firmware Status: %d\n",
                         static_cast<int>(firmware));
      result = fsa_status::kGeneralFailure;
    } else {
      out->srbStatus = reply.u32le(4).value_or(0);
      out->scsiStatus = reply.u32le(8).value_or(0);
      out->transferred = reply.u32le(12).value_or(0);
      if (r.wantSense) {
        out->senseLength = std::min({reply.u32le(16).value_or(0), r.senseBufferLength,
                                     static_cast<uint32_t>(kSrbReply - 20)});
        std::memcpy(r.sense, block.data() + blockSize + 20, out->senseLength);
      }
    }
  }
  FsaUxDbgFilePrintf(kDbgMisc, 3, "<-faux_SendScsiCommand, status :%d\n", result);
  return result;
}

}  // namespace

uint32_t srbStatusOfMaskedStatus(uint32_t masked) {
  switch (masked) {
    case 0:
    case 2:
    case 8:
    case 10:
      return 1;
    case 4:
    case 20:
      return 5;
    case 17:
      return 2;
    default:
      return 4;
  }
}

FSA_STATUS faux_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, unsigned cdbLength,
                                const unsigned char* cdb, unsigned* transferred, unsigned char* data,
                                unsigned dataLength, FSA_SCSI_DATA_DIR direction, int wantSense,
                                unsigned* senseLength, unsigned char* sense, unsigned senseBufferLength,
                                unsigned* scsiStatus, unsigned* srbStatus) {
  if (context == nullptr || device == nullptr || cdb == nullptr || cdbLength == 0) return fsa_status::kBadParameter;
  if (wantSense != 0 && (senseBufferLength == 0 || sense == nullptr)) return fsa_status::kBadParameter;
  const Address a = addressOf(*context, *device);
  const Request r{cdb, cdbLength, data, dataLength, direction, wantSense != 0, sense, senseBufferLength};
  Outcome out;
  std::optional<FSA_STATUS> result;
  if (!isSecurityErase(cdbLength, cdb) && cdbLength <= kMaxCdb) {
    if (const std::optional<std::string> node = genericNode(a)) result = sendGeneric(*node, r, &out);
  }
  if (!result) result = sendRaw(context, a, r, &out);
  if (*result == 1) {
    if (transferred != nullptr) *transferred = out.transferred;
    if (srbStatus != nullptr) *srbStatus = out.srbStatus;
    if (scsiStatus != nullptr) *scsiStatus = out.scsiStatus;
    if (wantSense != 0 && senseLength != nullptr) *senseLength = out.senseLength;
  }
  return *result;
}

FSA_STATUS faos_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, unsigned cdbLength,
                                const unsigned char* cdb, unsigned* transferred, unsigned char* data,
                                unsigned dataLength, FSA_SCSI_DATA_DIR direction, int wantSense,
                                unsigned* senseLength, unsigned char* sense, unsigned senseBufferLength,
                                unsigned* scsiStatus, unsigned* srbStatus) {
  return FsaCatch([&] {
    return faux_SendScsiCommand(context, device, cdbLength, cdb, transferred, data, dataLength, direction,
                                wantSense, senseLength, sense, senseBufferLength, scsiStatus, srbStatus);
  });
}

#include "velkor/tavor/sys/LinuxSis.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "platform/Os.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/sys/HostDriverNames.h"
#include "velkor/tavor/sys/SendIOCTL.h"
#include "velkor/tavor/sys/TextAndBytes.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

constexpr int kLevel = 8;
constexpr int kSrbLevel = 32;
constexpr uint32_t kSrbSuccess = 1;
constexpr uint32_t kSrbDataOverrun = 0x12;  // a shorter (or longer) transfer than asked

// The major number of the first line of /proc/devices that names "kel".
bool kelMajor(unsigned& major) {
  const std::optional<std::string> text = platform::os().readFile("/proc/devices");
  if (!text) return false;
  std::size_t position = 0;
  while (position < text->size()) {
    std::size_t end = text->find('\n', position);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(position, std::min<std::size_t>(end - position, 79));
    if (line.find("kel") != std::string::npos) {
      major = Conversion::toNumber<unsigned>(line);
      return true;
    }
    position = end + 1;
  }
  return false;
}

void header(_FIB2& fib, uint16_t command) {
  std::memset(fib.bytes, 0, 512);
  put32le(fib.bytes, 0, 1);
  put16le(fib.bytes, 4, command);
  fib.bytes[6] = 4;
  fib.bytes[7] = 0;
  put16le(fib.bytes, 8, 4);
  put16le(fib.bytes, 10, 512);
}

// The virtual enclosure device of the adapter: "SCSI:" and its address.
bool virtualEnclosureAddress(const std::string& pciDirectory, std::string& address) {
  FMDirectory devices("/sys/class/scsi_device");
  if (!devices.isDirectory()) return false;
  Common::list<FMItem> children;
  devices.GetChildren(children);
  for (FMItem& child : children) {
    const std::string p = child.canonicalName();
    const std::string type = p + "/device/type";
    if (type.find(pciDirectory) == std::string::npos) continue;
    FMRegularFile typeFile(type);
    if (!typeFile.isRegularFile() || typeFile.ReadLine().rfind("13", 0) != 0) continue;
    if (FMRegularFile(p + "/device/model").ReadLine().rfind("Vantle Adapter", 0) != 0) continue;
    const std::string name = child.baseName();
    const std::size_t first = name.find(':');
    if (first == std::string::npos) continue;
    const std::size_t second = name.find(':', first + 1);
    if (second == std::string::npos) continue;
    const unsigned channel = Conversion::toNumber<unsigned>(name.substr(first + 1, second - first - 1));
    address = "SCSI:" + std::to_string(channel == 0 ? 0 : channel - 1) + name.substr(second);
    return true;
  }
  return false;
}

}  // namespace

bool GetKELNodeName(FMDirectory& directory, std::string& node) {
  const std::string host = directory.FindFirstChild("host*", false);
  if (host.empty()) {
    Common::DebugLogger::Log(kLevel, "GetKELNodeName SCSI hostXX file not found under base dir: %s",
                             directory.path.c_str());
    return false;
  }
  const unsigned h = Conversion::toNumber<unsigned>(FMItem::baseName(host).substr(4));
  unsigned n = 0;
  for (unsigned i = 0; i < h; ++i)
    if (hostDriverName("/sys/class/scsi_host/host" + std::to_string(i)) == "kelraid") ++n;
  node = "/dev/kel" + std::to_string(n);
  unsigned major = 0;
  if (!kelMajor(major)) {
    Common::DebugLogger::Log(kLevel, "GetKELNodeName device major number not found for kel driver");
    return false;
  }
  platform::Os& os = platform::os();
  const dev_t wanted = makedev(major, n);
  struct stat st {};
  bool present = os.stat(node.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  // A node of another device number would carry this adapter's commands to
  // another one: it is made again, the minor number checked as the major.
  if (present && st.st_rdev != wanted) {
    os.unlink(node.c_str());
    present = false;
  }
  if (!present) {
    os.mknod(node.c_str(), S_IFCHR | 0000, wanted);
    present = os.stat(node.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == wanted;
    Common::DebugLogger::Log(kLevel, "GetKELNodeName Created Node:%s, Major/Minor:%d/%d, Result: %s",
                             node.c_str(), static_cast<int>(major), static_cast<int>(n),
                             present ? "succeeded" : "failed");
  }
  if (!present)
    Common::DebugLogger::Log(kLevel, "GetKELNodeName Bad Node:%s, Major/Minor:%d/%d, cannot be used",
                             node.c_str(), static_cast<int>(major), static_cast<int>(n));
  return present;
}

bool SendFIB2(OpenDeviceNode& node, _FIB2* fib, uint32_t& error) {
  if (!node.isOpen()) {
    error = static_cast<uint32_t>(node.lastError);
    return false;
  }
  return SendIOCTL(node.fd, kSendFib, fib->bytes, error, kIoctlTries);
}

bool GetSISAdapterInfo(HandleFields& fields) {
  OpenDeviceNode node(fields, false);
  if (!node.isOpen()) {
    Common::DebugLogger::Log(kLevel, "Could not open device node");
    return false;
  }
  std::vector<_FIB2> block(1);
  _FIB2& fib = block.front();
  uint32_t error = 0;
  header(fib, 703);
  if (!SendFIB2(node, &fib, error)) {
    Common::DebugLogger::Log(kLevel, "SendFIB Failed");
    return false;
  }
  bool found = false;
  if ((common::ByteView(fib.bytes, sizeof fib.bytes).u32le(32 + 80).value_or(0) & 0x10000) != 0) {
    header(fib, 706);
    if (!SendFIB2(node, &fib, error)) {
      Common::DebugLogger::Log(kLevel, "Error in supplemental adapter info FIB");
      return false;
    }
    const common::ByteView answer(fib.bytes, sizeof fib.bytes);
    const uint16_t bus = answer.u16le(32 + 200).value_or(0);
    const uint16_t target = answer.u16le(32 + 202).value_or(0);
    const uint16_t lun = answer.u16le(32 + 204).value_or(0);
    const std::string address = "SCSI:" + std::to_string(bus) + ":" + std::to_string(target) +
                                ":" + std::to_string(lun);
    fields[FIELD_ADDRESS] = address;
    fields[FIELD_PARENT_ADDRESS] = address;
    Common::DebugLogger::Log(kLevel, "Found SIS adapter at BTL:%d:%d:%d", bus, target, lun);
    found = bus != 0 || target != 0 || lun != 0;
  } else {
    Common::DebugLogger::Log(kLevel, "Supplemental adapter info flag not found");
    std::string address;
    if (virtualEnclosureAddress(fields[FIELD_UNIQUE_KEY], address)) {
      fields[FIELD_ADDRESS] = address;
      fields[FIELD_PARENT_ADDRESS] = address;
      Common::DebugLogger::Log(kLevel, "Found virtual SEP with Address: %s", address.c_str());
      found = true;
    }
  }
  if (found) {
    uint8_t revision[12] = {};
    if (SendIOCTL(node.fd, kMiniportRevCheck, revision, error, kIoctlTries)) {
      char text[64];
      std::snprintf(text, sizeof text, "%u.%u.%u.%lu", revision[7], revision[6], revision[4],
                    static_cast<unsigned long>(common::ByteView(revision, sizeof revision).u32le(8).value_or(0)));
      fields[FIELD_DRIVER_VERSION] = text;
    } else {
      Common::DebugLogger::Log(kLevel, "Error calling Rev. Check IOCTL");
    }
  }
  return found;
}

bool SendVELKSCSIPassthrough(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t lun,
                             uint32_t cdbLength, const uint8_t* cdb, uint32_t& transferred,
                             uint8_t* data, uint32_t dataLength, EnTransferType direction,
                             uint32_t& senseLength, uint8_t* sense, uint32_t senseCapacity,
                             uint8_t& scsiStatus, uint8_t& srbStatus, uint32_t& error) {
  error = 0;
  if (!node.isOpen()) {
    error = static_cast<uint32_t>(node.lastError);
    return false;
  }
  const std::size_t s = direction == TRANSFER_NONE ? 56 : 68;
  std::vector<uint8_t> block(s + 52, 0);
  uint8_t* b = block.data();
  put32le(block, 4, bus);
  put32le(block, 8, target);
  put32le(block, 12, lun);
  put32le(block, 24, static_cast<uint32_t>(s));
  if (cdbLength > 16 || cdb == nullptr) {
    error = EINVAL;
    return false;
  }
  put32le(block, 32, cdbLength);
  std::memcpy(b + 36, cdb, cdbLength);
  if (direction != TRANSFER_NONE) {
    if (data == nullptr || dataLength == 0) {
      error = EINVAL;
      return false;
    }
    put16le(block, 52, 1);
    const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data));
    put32le(block, 56, static_cast<uint32_t>(address));
    put32le(block, 60, static_cast<uint32_t>(address >> 32));
    put32le(block, 64, dataLength);
    put32le(block, 20, direction == TRANSFER_IN ? 0x40 : direction == TRANSFER_OUT ? 0x80
                   : direction == TRANSFER_IN_OUT ? 0xC0 : 0);
  }
  if (!SendIOCTL(node.fd, kSendRawSrb, b, error, kIoctlTries)) {
    if (error == ENOTTY)
      Common::DebugLogger::Log(kSrbLevel, "ioctl FSACTL_SEND_RAW_SRB not implemented by driver");
    else
      Common::DebugLogger::Log(kSrbLevel, "Failed ioctl:FSACTL_SEND_RAW_SRB, errno=%d:%s\n",
                               static_cast<int>(error), error != 0 ? std::strerror(static_cast<int>(error)) : "");
    return false;
  }
  const uint8_t* reply = b + s;
  const common::ByteView replyView = common::ByteView(block).within(s, block.size());
  Common::DebugLogger::Log(kSrbLevel, "SRB Reply Status: %d\n", static_cast<int>(replyView.u32le(0).value_or(0)));
  transferred = std::min(replyView.u32le(12).value_or(0), dataLength);
  scsiStatus = reply[8];
  srbStatus = reply[4];
  Common::DebugLogger::Log(kSrbLevel, "SCSI Status: %d, SRB Status: %d\n", scsiStatus, srbStatus);
  if (sense != nullptr && senseCapacity != 0) {
    senseLength = std::min({replyView.u32le(16).value_or(0), senseCapacity, 32u});
    std::memcpy(sense, reply + 20, senseLength);
  }
  // A request the driver could not complete (selection timeout, abort...)
  // reached no device, whatever its SCSI status reads.
  if (srbStatus != kSrbSuccess && srbStatus != kSrbDataOverrun && scsiStatus == 0) {
    error = srbStatus;
    return false;
  }
  return true;
}

}  // namespace SysMod
}  // namespace Core

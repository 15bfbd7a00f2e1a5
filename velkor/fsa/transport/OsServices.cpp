#include "velkor/fsa/transport/OsServices.h"

#include <fcntl.h>
#include <sys/time.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "common/ByteView.h"
#include "platform/Os.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FsaIoctls.h"

namespace {


// A whole small file of the driver's, at most limit bytes.
bool readSmallFile(const std::string& path, size_t limit, std::string* out) {
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out->clear();
  char buf[512];
  while (out->size() < limit) {
    const size_t want = std::min(sizeof buf, limit - out->size());
    const ssize_t n = os.read(fd, buf, want);
    if (n <= 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  os.close(fd);
  return true;
}

}  // namespace

void faos_GetTime(int utc, FAOS_TIME_INFO* out) {
  if (out == nullptr) return;
  platform::Os& os = platform::os();
  struct timeval tv {};
  os.gettimeofday(&tv, nullptr);
  const time_t seconds = tv.tv_sec;
  struct tm tm {};
  if (utc != 0) {
    gmtime_r(&seconds, &tm);
  } else if (os.localtime_r(&seconds, &tm) == nullptr) {
    gmtime_r(&seconds, &tm);
  }
  out->year = static_cast<uint16_t>(tm.tm_year + 1900);
  out->month = static_cast<uint16_t>(tm.tm_mon + 1);
  out->dayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  out->day = static_cast<uint16_t>(tm.tm_mday);
  out->hour = static_cast<uint16_t>(tm.tm_hour);
  out->minute = static_cast<uint16_t>(tm.tm_min);
  out->second = static_cast<uint16_t>(tm.tm_sec);
  out->millisecond = static_cast<uint16_t>(tv.tv_usec / 1000);
}

int faos_GetEpochTimeAndBias(int utc, unsigned* time, int* bias) {
  platform::Os& os = platform::os();
  const time_t now = os.time(nullptr);
  if (now == static_cast<time_t>(-1)) return -1;
  FsaUxDbgFilePrintf(kDbgText, 2, "epochTime = %#x\n", static_cast<unsigned>(now));
  int b = 0;
  if (utc == 0) {
    // The zone's offset without summer time, then one hour while it is in force.
    struct tm tm {};
    const bool known = os.localtime_r(&now, &tm) != nullptr;
    const bool dst = known && tm.tm_isdst > 0;
    const long east = os.utcOffset(now) - (dst ? 3600 : 0);
    const long west = -east;
    FsaUxDbgFilePrintf(kDbgText, 2, "timezone = %ld, daylight = %d\n", west, dst ? 1 : 0);
    if (west != 0) {
      b = static_cast<int>(west / -60);
      FsaUxDbgFilePrintf(kDbgText, 2, "tm_isdst = %d\n", dst ? 1 : 0);
      if (dst) b += 60;
      FsaUxDbgFilePrintf(kDbgText, 2, "bias = %d\n", b);
      FsaUxDbgFilePrintf(kDbgText, 2, "epochTime + bias*60 = %#x\n",
                         static_cast<unsigned>(now + 60L * b));
    }
  }
  if (time != nullptr) *time = static_cast<unsigned>(now + 60L * b);
  if (bias != nullptr) *bias = b;
  return 0;
}

void faos_Sleep(unsigned ms) {
  struct timeval tv {};
  tv.tv_sec = ms / 1000;
  tv.tv_usec = static_cast<suseconds_t>(ms % 1000) * 1000;
  platform::os().selectSleep(&tv);
}

int faos_GetLastError() { return errno; }

int faos_GetHostName(wchar_t* out, unsigned* length) {
  struct utsname u {};
  std::string name;
  if (platform::os().uname(&u) == 0) name.assign(u.nodename, strnlen(u.nodename, 256));
  if (length == nullptr || out == nullptr) return 1;
  if (name.size() < *length) *length = static_cast<unsigned>(name.size());
  for (unsigned i = 0; i < *length; ++i) out[i] = static_cast<unsigned char>(name[i]);
  out[*length] = L'\0';
  return 1;
}

int faos_GetOSType() { return kFsaOsTypeUnix; }

int faos_IsThereOCE(FSAAPI_CONTEXT*) {
  FsaUxDbgFilePrintf(kDbgLater, 1, "-- %s: %s() is put off\n", "faos", "faos_IsThereOCE");
  return 1;
}

void faos_OutputDebugString(const char* text) {
  FsaUxDbgFilePrintf(kDbgText, 2, "%s", text == nullptr ? "" : text);
}

int faos_W2kOpenPnPRegistrationWindow() { return 1; }
void faos_W2kClosePnPRegistrationWindow() {}
int faos_W2kWaitOnRemovalPnPRegistrationNotification(const char*, unsigned) { return 1; }
int faos_W2kWaitOnArrivalPnPRegistrationNotification(const char*, unsigned) { return 1; }

FSA_STATUS faos_GetVersionStatus(FSAAPI_CONTEXT* context, FSA_CODE_VERSION_STATUS* out) {
  if (context == nullptr || !context->comm) return fsa_status::kInvalidHandle;
  FSA_CODE_VERSION_STATUS result;
  result.status = 2;
  uint8_t buffer[kFsaVersionStatusSize] = {};
  const int rc = platform::os().ioctl(context->comm->fd, FSACTL_GET_VERSION_STATUS, buffer);
  if (rc < 0) {
    FsaUxDbgFilePrintf(kDbgIoctl, 3, "-> faos_GetVersionStatus: (stat=%d)\n", rc);
  } else {
    const uint32_t word = common::ByteView(buffer).u32le(0).value_or(0);
    if (word == 1) result.status = 0;
    if (word == 2) result.status = 1;
  }
  if (out != nullptr) *out = result;
  return 1;
}

void faos_GetPCIBusAndSlotInfo(FSAAPI_CONTEXT* context, short* bus, short* slot,
                               FSA_PCI_ELEMENT* ids) {
  if (context == nullptr || context->noHostDriver != 0) return;
  short b = static_cast<short>(0xFFFF);
  short s = static_cast<short>(0xFFFF);
  FSA_PCI_ELEMENT e;
  const int fd = context->comm ? context->comm->fd : -1;
  platform::Os& os = platform::os();
  uint8_t hba[kFsaHbaInfoSize] = {};
  if (fd >= 0 && os.ioctl(fd, FSACTL_GET_HBA_INFO, hba) >= 0) {
    b = hba[51];
    s = hba[52];
    e.vendorId = static_cast<uint16_t>(common::ByteView(hba).u32le(60).value_or(0));
    e.deviceId = static_cast<uint16_t>(common::ByteView(hba).u32le(64).value_or(0));
    e.subVendorId = static_cast<uint16_t>(common::ByteView(hba).u32le(68).value_or(0));
    e.subDeviceId = static_cast<uint16_t>(common::ByteView(hba).u32le(72).value_or(0));
    FsaUxDbgFilePrintf(kDbgIoctl, 3,
                       "--faos_GetPCIBusAndSlotInfo, busNumber: %d, slotNumber: %d , Device: %d , "
                       "Vendor: %d, SubVendor: %d, SubDevice: %d\n",
                       b, s, e.deviceId, e.vendorId, e.subVendorId, e.subDeviceId);
  } else {
    uint8_t pci[kFsaPciInfoSize] = {};
    if (fd >= 0 && os.ioctl(fd, FSACTL_GET_PCI_INFO, pci) >= 0) {
      b = static_cast<short>(common::ByteView(pci).u32le(0).value_or(0));
      s = static_cast<short>(common::ByteView(pci).u32le(4).value_or(0));
      FsaUxDbgFilePrintf(kDbgIoctl, 3, "--faos_GetPCIBusAndSlotInfo, busNumber: %d, slotNumber: %d\n",
                         b, s);
    }
  }
  if (bus != nullptr) *bus = b;
  if (slot != nullptr) *slot = s;
  if (ids != nullptr) *ids = e;
}

int faos_OsAndDriverSupport64BitLBA(FSAAPI_CONTEXT* context) {
  if (context == nullptr || !context->comm) return 1;
  const std::string host = std::to_string(context->comm->scsiHostNumber);
  const std::string sysfs = "/sys/class/scsi_host/host" + host + "/flags";
  std::string text;
  bool read = false;
  if (platform::os().exists(sysfs)) {
    read = readSmallFile(sysfs, 4095, &text);
  } else {
    read = readSmallFile("/proc/scsi/kelraid/" + host, 4095, &text);
  }
  if (read && text.find("SUPPORTED_JBOD") != std::string::npos) {
    context->optionFlags |= 0x80;
    context->jbodSupported = 1;
  }
  return 1;
}

FSA_STATUS faos_GetMaxPassthroughAndMaxFibSize(FSAAPI_CONTEXT*) {
  return fsa_status::kNotSupported;
}

FSA_STATUS faos_ResetController(FSAAPI_CONTEXT* context) {
  if (context == nullptr || !context->comm) return fsa_status::kInvalidHandle;
  platform::Os& os = platform::os();
  const std::string host = std::to_string(context->comm->scsiHostNumber);
  const std::string sysfs = "/sys/class/scsi_host/host" + host + "/reset_host";
  const std::string proc = "/proc/scsi/kelraid/" + host;
  std::string path;
  const char* text = nullptr;
  size_t length = 0;
  if (os.exists(sysfs)) {
    path = sysfs;
    text = "!";
    length = 2;
  } else if (os.exists(proc)) {
    path = proc;
    text = "reset_host!";
    length = 12;
  } else {
    return 1;
  }
  const int fd = os.open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return 162;
  os.write(fd, text, length);  // the text and its terminator
  os.close(fd);
  return 1;
}

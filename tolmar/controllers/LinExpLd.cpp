#include "tolmar/controllers/LinExpLd.h"

#include <fcntl.h>
#include <scsi/scsi.h>
#include <scsi/scsi_ioctl.h>
#include <scsi/sg.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/Log.h"
#include "tolmar/controllers/SysfsPath.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

constexpr uint32_t kMaxDisks = 300;
constexpr int kAttempts = 10;
constexpr size_t kPageBytes = 64;
// Virtual drives appear on this SCSI channel of their controller's host.
constexpr uint8_t kVdChannel = 2;

int32_t dcmdRead(Controller* c, uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>* buf) {
  DcmdKfxDpParams p(opcode, mbox0, 0u, 0u, buf->data(), static_cast<uint32_t>(buf->size()), 0, 0);
  return c->processCommand(&p);
}

bool samePage(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b2) {
  if (a.size() < 4 || b2.size() < 4 || a[3] != b2[3]) return false;
  size_t n = std::min<size_t>(size_t{a[3]} + 4, kPageBytes);
  n = std::min({n, a.size(), b2.size()});
  return std::equal(a.begin(), a.begin() + static_cast<long>(n), b2.begin());
}

int writeProcScsi(const std::string& line) {
  platform::Os& os = platform::os();
  int fd = os.open("/proc/scsi/scsi", O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "proc_add_new_ld: Failed to open handle to /proc/scsi/scsi: %s\n",
                 std::strerror(errno));
    return -1;
  }
  ssize_t n = os.write(fd, line.data(), line.size());
  os.close(fd);
  return n == static_cast<ssize_t>(line.size()) ? 0 : -1;
}

}  // namespace

LinExpLd* LinExpLd::getInstance(uint8_t) {
  static LinExpLd instance;
  return &instance;
}

std::string LinExpLd::getDiskLetters(uint32_t index) {
  if (index > 701) return std::string();
  std::string s;
  if (index / 26 != 0) s += static_cast<char>(96 + index / 26);
  s += static_cast<char>(97 + index % 26);
  return s;
}

int32_t LinExpLd::readDriverAttribute(const char* name, int* value) {
  std::string path = std::string("/sys/bus/pci/drivers/zorvath_sas/") + name;
  // A missing attribute is normal: the driver does not report changes itself.
  if (cli_is_path_file(path) != 0) return -1;
  std::string text;
  if (cli_read_attribute(path, &text, 2) < 0) return -1;
  *value = std::atoi(text.c_str());
  return 0;
}

int32_t LinExpLd::getLdList(Controller* c, std::vector<uint8_t>* targets) {
  std::vector<uint8_t> list(4104, 0);
  int32_t st = dcmdRead(c, 0x03010000, 0, &list);
  if (st != 0) return st;
  uint32_t n = std::min<uint32_t>(b::get32(list, 0), 256);
  targets->clear();
  for (uint32_t i = 0; i < n; ++i) targets->push_back(list[8 + 16 * i]);
  return 0;
}

int32_t LinExpLd::getPdList(Controller* c, std::vector<uint16_t>* devices) {
  std::vector<uint8_t> head(32, 0);
  int32_t st = dcmdRead(c, 0x02010000, 0, &head);
  if (st != 0) return st;
  uint32_t k = std::min<uint32_t>(b::get32(head, 4), 256);
  devices->clear();
  if (k == 0) return 0;
  std::vector<uint8_t> list(8 + 24 * size_t{k}, 0);
  st = dcmdRead(c, 0x02010000, 0, &list);
  if (st != 0) return st;
  k = std::min<uint32_t>(k, b::get32(list, 4));
  for (uint32_t i = 0; i < k; ++i) devices->push_back(b::get16(list, 8 + 24 * i));
  return 0;
}

int32_t LinExpLd::getLdVpd83(Controller* c, uint16_t target, std::vector<uint8_t>* out,
                             uint8_t* presented, uint8_t* keep) {
  if (target > 254) return -1;
  std::vector<uint8_t> info(384, 0);
  int32_t st = dcmdRead(c, 0x03020000, target, &info);
  if (st != 0) return st;
  if (out != nullptr) out->assign(info.begin() + 304, info.begin() + 368);
  if (presented != nullptr) *presented = info[38];
  if (keep != nullptr) *keep = info[47];
  return 0;
}

int32_t LinExpLd::getPdVpd83(Controller* c, uint16_t device, std::vector<uint8_t>* out) {
  if (device > 255) return -1;
  std::vector<uint8_t> info(512, 0);
  int32_t st = dcmdRead(c, 0x02020000, device, &info);
  if (st != 0) return st;
  if (info[165] != 0 || info[358] != 0) return -1;  // no identification to use
  out->assign(info.begin() + 100, info.begin() + 164);
  return 0;
}

int32_t LinExpLd::getScsiAddress(const std::string& path, ScsiAddress* out) {
  platform::Os& os = platform::os();
  int fd = os.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  int idlun[2] = {0, 0};
  int rc = os.ioctl(fd, SCSI_IOCTL_GET_IDLUN, idlun);
  os.close(fd);
  if (rc != 0) return -1;
  uint32_t id = static_cast<uint32_t>(idlun[0]);
  out->target = static_cast<uint8_t>(id);
  out->lun = static_cast<uint8_t>(id >> 8);
  out->channel = static_cast<uint8_t>(id >> 16);
  out->host = static_cast<uint8_t>(id >> 24);
  return 0;
}

int32_t LinExpLd::sendInquiry(const std::string& path, uint8_t page, size_t length,
                              std::vector<uint8_t>* out) {
  platform::Os& os = platform::os();
  int fd = os.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  uint8_t cdb[6] = {0x12, static_cast<uint8_t>(page != 0 ? 1 : 0), page, 0, 96, 0};
  uint8_t reply[96] = {};
  int32_t result = -1;
  if (isKernelAtLeast(2, 5) == 1) {
    int version = 0;
    if (os.ioctl(fd, SG_GET_VERSION_NUM, &version) == 0 && version >= 30000) {
      uint8_t sense[32] = {};
      sg_io_hdr_t io{};
      io.interface_id = 'S';
      io.dxfer_direction = SG_DXFER_FROM_DEV;
      io.cmd_len = sizeof cdb;
      io.mx_sb_len = sizeof sense;
      io.dxfer_len = sizeof reply;
      io.dxferp = reply;
      io.cmdp = cdb;
      io.sbp = sense;
      io.timeout = 20000;
      if (os.ioctl(fd, SG_IO, &io) == 0 && io.status == 0) result = 0;
    }
  } else {
    uint8_t block[256] = {};
    b::put32(block, 0, 0);
    b::put32(block, 4, 96);
    std::memcpy(block + 8, cdb, sizeof cdb);
    if (os.ioctl(fd, SCSI_IOCTL_SEND_COMMAND, block) == 0) {
      std::memcpy(reply, block + 8, sizeof reply);
      result = 0;
    }
  }
  os.close(fd);
  if (result == 0) out->assign(reply, reply + std::min<size_t>(length, sizeof reply));
  return result;
}

int32_t LinExpLd::GetOSVPD83(uint32_t index, ScsiAddress* address, std::string* name,
                             std::vector<uint8_t>* identification) {
  std::string letters = getDiskLetters(index);
  if (letters.empty()) return -1;
  *name = "/dev/sd" + letters;
  if (getScsiAddress(*name, address) != 0) return -1;
  std::vector<uint8_t> reply;
  if (sendInquiry(*name, 0x83, 96, &reply) != 0 || reply.size() < 4 || reply[1] != 0x83) return -1;
  size_t n = std::min<size_t>(size_t{reply[3]} + 4, kPageBytes);
  identification->assign(reply.begin(), reply.begin() + static_cast<long>(n));
  identification->resize(kPageBytes, 0);
  return 0;
}

int32_t LinExpLd::matchDisks(const std::vector<Wanted>& wanted, std::vector<OsDriveEntry>* map) {
  map->clear();
  for (uint32_t i = 0; i < kMaxDisks; ++i) {
    ScsiAddress address;
    std::string name;
    std::vector<uint8_t> page;
    if (GetOSVPD83(i, &address, &name, &page) != 0) continue;
    for (const Wanted& w : wanted) {
      if (!samePage(page, w.page)) continue;
      map->push_back({w.id, i, address.channel, address.target, name});
      break;
    }
    if (map->size() >= wanted.size()) return 0;
  }
  return kOsDriveNotFound;
}

int32_t LinExpLd::distribute(const std::vector<Wanted>& wanted, std::vector<OsDriveEntry>* map,
                             bool logRetry) {
  if (wanted.empty()) return 0;
  int32_t rc = kOsDriveNotFound;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    rc = matchDisks(wanted, map);
    if (rc != kOsDriveNotFound) break;
    if (attempt < kAttempts) platform::os().sleep(1);
    if (logRetry) ctlLog(3, "LinExpLd::GetLDDistributionFunc retry=%d", attempt);
  }
  return rc;
}

int32_t LinExpLd::GetLDDistributionFunc(Controller* c, std::vector<OsDriveEntry>* map,
                                        uint16_t target) {
  ctlLog(3, "Entering LinExpLd::GetLDDistributionFunc targetID=%d", target);
  map->clear();
  std::vector<Wanted> wanted;
  int32_t rc = 0;
  if (target == 0xFFFF) {
    std::vector<uint8_t> targets;
    rc = getLdList(c, &targets);
    if (rc != 0) return rc;
    for (uint8_t t : targets) {
      std::vector<uint8_t> page;
      if (getLdVpd83(c, t, &page, nullptr, nullptr) == 0) wanted.push_back({t, page});
    }
  } else {
    std::vector<uint8_t> page;
    rc = getLdVpd83(c, target, &page, nullptr, nullptr);
    if (rc != 0) return rc;
    wanted.push_back({target, page});
  }
  rc = distribute(wanted, map, true);
  ctlLog(3, "Exiting LinExpLd::GetLDDistributionFunc rval=%d", rc);
  return rc;
}

int32_t LinExpLd::GetPDDistributionFunc(Controller* c, std::vector<OsDriveEntry>* map,
                                        uint16_t device) {
  ctlLog(3, "Entering LinExpLd::GetPDDistributionFunc deviceId=%d", device);
  map->clear();
  std::vector<Wanted> wanted;
  int32_t rc = 0;
  if (device == 0xFFFF) {
    std::vector<uint16_t> devices;
    rc = getPdList(c, &devices);
    if (rc != 0) return rc;
    for (uint16_t d : devices) {
      std::vector<uint8_t> page;
      if (getPdVpd83(c, d, &page) == 0) wanted.push_back({d, page});
    }
  } else {
    std::vector<uint8_t> page;
    rc = getPdVpd83(c, device, &page);
    if (rc != 0) return rc;
    wanted.push_back({device, page});
  }
  rc = distribute(wanted, map, false);
  ctlLog(3, "Exiting LinExpLd::GetPDDistributionFunc rval=%d", rc);
  return rc;
}

namespace {
void copyName(char* out, const std::vector<OsDriveEntry>& map, uint32_t id, bool sixteenBits) {
  std::string name = "N/A";
  for (const OsDriveEntry& e : map)
    if ((sixteenBits ? (e.id & 0xFFFF) : e.id) == id) {
      name = e.path;
      break;
    }
  std::memset(out, 0, 18);
  std::memcpy(out, name.data(), std::min<size_t>(name.size(), 17));
}
}  // namespace

int32_t LinExpLd::GetOSDriveName(uint16_t target, char* out, Controller* controller) {
  ctlLog(3, "Entering LinExpLd::GetOSDriveName targetId=%d", target);
  std::vector<OsDriveEntry> map;
  int32_t rc = GetLDDistributionFunc(controller, &map, target);
  copyName(out, map, target, false);
  ctlLog(3, "Entering LinExpLd::GetOSDriveName rval=%d name=%s", rc, out);
  return rc;
}

int32_t LinExpLd::GetOSPDDriveName(uint16_t deviceId, char* out, Controller* controller) {
  ctlLog(3, "Entering LinExpLd::GetOSPDDriveName targetId=%d", deviceId);
  std::vector<OsDriveEntry> map;
  int32_t rc = GetPDDistributionFunc(controller, &map, deviceId);
  copyName(out, map, deviceId, true);
  ctlLog(3, "Entering LinExpLd::GetOSPDDriveName rval=%d name=%s", rc, out);
  return rc;
}

int32_t LinExpLd::rescanScsiHost(uint32_t host) {
  std::string classPath;
  if (cli_get_class_path(&classPath, "scsi_host") != 0) return -1;
  std::string hostPath = classPath + "/host" + std::to_string(host);
  if (cli_is_path_dir(hostPath) != 0 && cli_is_path_link(hostPath) != 0) return -1;
  std::string scan = hostPath + "/scan";
  if (cli_is_path_file(scan) != 0) return -1;
  return cli_write_attribute(scan, "- - -") == 5 ? 0 : -1;
}

int32_t LinExpLd::procAddNewLd(uint32_t host, const std::vector<uint8_t>& targets) {
  int32_t rc = -1;
  for (uint8_t t : targets) {
    char line[96];
    std::snprintf(line, sizeof line, "scsi add-single-device %u %u %u %u\n", host, kVdChannel, t,
                  0u);
    if (writeProcScsi(line) != 0) return -1;
    rc = 0;
  }
  return rc;
}

int32_t LinExpLd::removeFromOs(uint32_t host, uint8_t target, bool newKernel) {
  if (!newKernel) {
    char line[96];
    std::snprintf(line, sizeof line, "scsi remove-single-device %u %u %u %u\n", host, kVdChannel,
                  target, 0u);
    return writeProcScsi(line);
  }
  std::string mnt;
  if (cli_get_mnt_path(&mnt) != 0) return -1;
  char device[64];
  std::snprintf(device, sizeof device, "%u:%u:%u:0", host, kVdChannel, target);
  std::string dir = mnt + "/bus/scsi/devices/" + device;
  // Not known to the SCSI layer: nothing to remove.
  if (cli_is_path_dir(dir) != 0 && cli_is_path_link(dir) != 0) return 0;
  return cli_write_attribute(dir + "/delete", "1") == 1 ? 0 : -1;
}

int32_t LinExpLd::updateOsDevices(Controller* controller, uint16_t target, uint32_t op) {
  if (controller == nullptr) return -1;
  auto* id = dynamic_cast<LinuxCtrlId*>(controller->getControllerId());
  if (id == nullptr) return -1;
  int selfReported = 0;
  if (id->getType() == kCtrlTypeSwRaidNode) {
    uint8_t answer[8] = {};
    DriverKfxDPParams p(0xF0040500, 0u, 0u, 0u, answer, sizeof answer, 0, 0);
    if (controller->processCommand(&p) == 0) selfReported = answer[1];
  } else {
    readDriverAttribute("support_device_change", &selfReported);
  }
  if (selfReported != 0) return 0;
  // The controller's own SCSI host, whatever number the user sees.
  uint32_t host = id->getHostNo();
  std::vector<uint8_t> targets;
  int32_t rc = getLdList(controller, &targets);
  if (rc != 0) return rc;
  if (targets.empty()) return op == kOsRemoveAll ? 0 : -1;
  int kernel = isKernelAtLeast(2, 5);
  if (kernel == -1) return -1;
  bool newKernel = kernel == 1;
  rc = 0;
  switch (op) {
    case kOsAddNew:
      rc = newKernel ? rescanScsiHost(host) : procAddNewLd(host, targets);
      break;
    case kOsRemoveOne: {
      uint8_t presented = 0;
      getLdVpd83(controller, target, nullptr, &presented, nullptr);
      if (presented != 0) rc = removeFromOs(host, static_cast<uint8_t>(target), newKernel);
      break;
    }
    case kOsRemoveAll:
      for (uint8_t t : targets) {
        uint8_t presented = 0, keep = 0;
        getLdVpd83(controller, t, nullptr, &presented, &keep);
        if (keep == 1 || presented == 0) continue;
        rc = removeFromOs(host, t, newKernel);
      }
      break;
    default:
      break;
  }
  return rc;
}

}  // namespace tolmar

#include "tolmar/controllers/ControllerMgmt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerKinds.h"
#include "tolmar/controllers/DvItControllerMgmt.h"
#include "tolmar/controllers/KfxDataProvider.h"
#include "tolmar/controllers/Log.h"
#include "tolmar/controllers/SysfsPath.h"

namespace tolmar {

namespace {

struct MgmtState {
  std::unique_ptr<ArrayList<ControllerMgmt*>> registry;
  std::vector<ControllerMgmt*> everRegistered;  // in registration order
  ArrayList<CtVendorDeviceId*>* vendorDeviceIds = nullptr;
  bool kindsRegistered = false;
};
MgmtState& mgmtState() {
  static MgmtState s;
  return s;
}

// Ids in PCI order: domain, bus, device, function.
int comparePci(const LinuxCtrlId* a, const LinuxCtrlId* b) {
  auto key = [](const LinuxCtrlId* id) {
    return std::array<uint32_t, 4>{id->getDomain(), id->getBus(), id->getDevice(),
                                   id->getFunction()};
  };
  auto ka = key(a), kb = key(b);
  if (ka < kb) return -1;
  if (kb < ka) return 1;
  return 0;
}

int compareCtrlIds(const void* l, const void* r) {
  auto* a = static_cast<LinuxCtrlId*>(*static_cast<ControllerId* const*>(l));
  auto* b = static_cast<LinuxCtrlId*>(*static_cast<ControllerId* const*>(r));
  return comparePci(a, b);
}

std::string trimEnd(std::string s) {
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t'))
    s.pop_back();
  return s;
}

}  // namespace

// ---- the aggregate ----

ControllerMgmt::ControllerMgmt() {
  if (!mgmtState().kindsRegistered) {
    mgmtState().kindsRegistered = true;
    registerControllerKinds();
  }
}

ControllerMgmt::~ControllerMgmt() { freeCtVendorDeviceIdList(); }

ControllerMgmt* ControllerMgmt::getInstance(uint8_t) {
  static ControllerMgmt* aggregate = new ControllerMgmt();
  return aggregate;
}

void ControllerMgmt::registerMgmt(ControllerMgmt* module) {
  if (module == nullptr) return;
  MgmtState& s = mgmtState();
  if (!s.registry) s.registry = std::make_unique<ArrayList<ControllerMgmt*>>(5);
  // A module registered twice would list each of its controllers twice.
  for (uint16_t i = 0; i < s.registry->getCount(); ++i)
    if (s.registry->get(i) == module) return;
  s.registry->add(module);
  if (std::find(s.everRegistered.begin(), s.everRegistered.end(), module) == s.everRegistered.end())
    s.everRegistered.push_back(module);
}

uint16_t ControllerMgmt::getRegisteredCount() {
  return mgmtState().registry ? mgmtState().registry->getCount() : 0;
}

void ControllerMgmt::registerVendorDeviceIds(ArrayList<CtVendorDeviceId*>* list) {
  if (list == nullptr) return;
  if (mgmtState().vendorDeviceIds == nullptr)
    mgmtState().vendorDeviceIds = new ArrayList<CtVendorDeviceId*>(4);
  for (uint16_t i = 0; i < list->getCount(); ++i) mgmtState().vendorDeviceIds->add(list->get(i));
  while (list->getCount() > 0) list->remove(0);
}

ArrayList<CtVendorDeviceId*>* ControllerMgmt::getVendorDeviceIdList() {
  return mgmtState().vendorDeviceIds;
}

ControllerMgmt* ControllerMgmt::getMgmtForType(uint8_t type) {
  if (type == kCtrlTypeHbaIt || type == kCtrlTypeHbaIr3) return DvItControllerMgmt::getInstance(0);
  return LinuxControllerMgmt::getInstance();
}

void freeCtVendorDeviceIdList() {
  ArrayList<CtVendorDeviceId*>* list = mgmtState().vendorDeviceIds;
  if (list == nullptr) return;
  for (uint16_t i = 0; i < list->getCount(); ++i) delete list->get(i);
  delete list;
  mgmtState().vendorDeviceIds = nullptr;
}

void registerControllerMgmts() {
  ControllerMgmt::registerMgmt(LinuxControllerMgmt::getInstance());
  ControllerMgmt::registerMgmt(DvItControllerMgmt::getInstance(0));
}

void resetControllerMgmtState() {
  // The modules come back, also those forgotten for finding nothing: the
  // front end registers them once per process.
  MgmtState& s = mgmtState();
  s.registry.reset();
  for (ControllerMgmt* module : s.everRegistered) {
    if (!s.registry) s.registry = std::make_unique<ArrayList<ControllerMgmt*>>(5);
    s.registry->add(module);
  }
  freeCtVendorDeviceIdList();
  if (mgmtState().kindsRegistered) registerSupportedDeviceIds();
}

uint8_t getCtrlIdOffset() { return 0; }

ArrayList<ControllerId*>* ControllerMgmt::discoverCtrlIds() {
  auto result = std::make_unique<ArrayList<ControllerId*>>(4);
  ArrayList<ControllerMgmt*>* registry = mgmtState().registry.get();
  if (registry != nullptr) {
    std::vector<uint16_t> failed;
    for (uint16_t i = 0; i < registry->getCount(); ++i) {
      std::unique_ptr<ArrayList<ControllerId*>> ids(registry->get(i)->discoverCtrlIds());
      if (!ids) {
        failed.push_back(i);
        continue;
      }
      for (uint16_t j = 0; j < ids->getCount(); ++j) result->add(ids->get(j));
    }
    // A module that found nothing is not asked again.
    for (auto it = failed.rbegin(); it != failed.rend(); ++it) registry->remove(*it);
  }
  if (result->getCount() == 0) return nullptr;
  return result.release();
}

ArrayList<Controller*>* ControllerMgmt::getControllers(ArrayList<ControllerId*>* ids) {
  if (ids == nullptr || ids->getCount() == 0) return nullptr;
  auto* list = new ArrayList<Controller*>(ids->getCount());
  for (uint16_t i = 0; i < ids->getCount(); ++i) {
    Controller* c = createController(ids->get(i));
    if (c != nullptr) list->add(c);
  }
  return list;
}

Controller* ControllerMgmt::createController(ControllerId* id) {
  if (id == nullptr) return nullptr;
  ControllerMgmt* module = getMgmtForType(id->getType());
  return module != nullptr ? module->createController(id) : nullptr;
}

// ---- the Linux RAID module ----

LinuxControllerMgmt* LinuxControllerMgmt::getInstance() {
  static LinuxControllerMgmt* instance = new LinuxControllerMgmt();
  return instance;
}

ArrayList<ControllerId*>* LinuxControllerMgmt::discoverCtrlIds() {
  ArrayList<CtVendorDeviceId*>* supported = getVendorDeviceIdList();
  if (supported == nullptr) return nullptr;
  return LinuxControllerExplorer::getInstance()->explore(supported);
}

Controller* LinuxControllerMgmt::createController(ControllerId* id) {
  if (id == nullptr) return nullptr;
  std::vector<uint8_t> info;
  std::unique_ptr<CddpData> data(LinuxCddp::getInstance()->getCddpData(id, &info));
  if (!data) return nullptr;
  uint16_t kind = Controller::detectType(data.get());
  data.reset();
  if (kind == kKindNone) return nullptr;
  ControllerFactory* factory = ControllerFactory::getInstance();
  if (factory == nullptr) return nullptr;
  Controller* controller = factory->create(kind, id);
  if (controller == nullptr) return nullptr;
  controller->addDataProvider(LinuxKfxDataProvider::getInstance(0));
  // The detection's read is the controller's first read of its information.
  DcmdKfxDpParams read(0x01010000, 0u, 0u, 0u, info.data(), 0, 0, 0);
  controller->keepRecord(&read);
  return controller;
}

// ---- the explorer of the RAID driver's nodes ----

void packAdapterMap(const AdapterMap& map, uint8_t (&out)[kAdapterMapSize]) {
  common::ByteWriter w = bytes::writer(out);
  for (size_t i = 0; i < kAdapterMapEntries; ++i) {
    const size_t e = i * 8;
    bytes::put16(w, e + 0, map[i].host);
    bytes::put16(w, e + 2, map[i].domain);
    bytes::put16(w, e + 4, map[i].bus);
    bytes::put8(w, e + 6, map[i].device);
    bytes::put8(w, e + 7, map[i].function);
  }
}

AdapterMap unpackAdapterMap(const uint8_t (&in)[kAdapterMapSize]) {
  const common::ByteView v = bytes::view(in);
  AdapterMap map{};
  for (size_t i = 0; i < kAdapterMapEntries; ++i) {
    const size_t e = i * 8;
    map[i] = {bytes::get16(v, e + 0), bytes::get16(v, e + 2), bytes::get16(v, e + 4),
              bytes::get8(v, e + 6), bytes::get8(v, e + 7)};
  }
  return map;
}

LinuxControllerExplorer* LinuxControllerExplorer::getInstance() {
  static LinuxControllerExplorer* instance = new LinuxControllerExplorer();
  return instance;
}

LinuxControllerExplorer::~LinuxControllerExplorer() {
  if (hDvr_ >= 0) platform::os().close(hDvr_);
  if (hDvrSwr_ >= 0) platform::os().close(hDvrSwr_);
}

void LinuxControllerExplorer::forgetScan() {
  hDvr_ = -1;
  hDvrSwr_ = -1;
  count_ = 0;
  savedMap_ = AdapterMap{};
}

int LinuxControllerExplorer::getAdapterMap(uint8_t (&out)[kAdapterMapSize]) const {
  packAdapterMap(savedMap_, out);
  return 0;
}

void LinuxControllerExplorer::openIoctlNode(int which) {
  platform::Os& os = platform::os();
  // A handle of an earlier scan is not trusted: the driver may have gone.
  int& handle = which == 0 ? hDvr_ : hDvrSwr_;
  if (handle >= 0) os.close(handle);
  handle = -1;
  std::optional<std::string> devices = os.readFile("/proc/devices");
  if (!devices) return;
  const char* entry = which == 0 ? "zorvath_sas_ioctl" : "zorvath_swr_ioctl";
  const char* node = which == 0 ? "/dev/zorvath_sas_ioctl_node" : "/dev/zorvath_swr_ioctl_node";
  unsigned major = 0;
  size_t pos = 0;
  while (pos < devices->size()) {
    size_t end = devices->find('\n', pos);
    if (end == std::string::npos) end = devices->size();
    std::string line = devices->substr(pos, std::min<size_t>(end - pos, 80));
    pos = end + 1;
    if (line.find(entry) != std::string::npos) {
      major = static_cast<unsigned>(std::strtoul(line.c_str(), nullptr, 10));
      break;
    }
  }
  if (major == 0) return;

  bool create = true;
  if (os.access(node, R_OK) == 0) {
    struct stat st {};
    if (os.stat(node, &st) != 0) return;
    // Only a character device is ever replaced; anything else is left alone.
    if (!S_ISCHR(st.st_mode)) {
      ctlLog(1, "%s exists and is not a character device", node);
      return;
    }
    if (::major(st.st_rdev) == major) {
      create = false;
    } else if (os.unlink(node) != 0) {
      return;
    }
  }
  if (create && os.mknod(node, S_IFCHR | 0400, makedev(major, 0)) != 0) return;
  handle = os.open(node, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

uint32_t LinuxControllerExplorer::getCtrlCount() {
  ctlLog(4, "Entering LinuxControllerExplorer::getCtrlCount");
  openIoctlNode(0);
  openIoctlNode(1);
  ctlLog(4, "LinuxControllerExplorer::getCtrlCount _hDvr=%d _hDvrSwr =%d", hDvr_, hDvrSwr_);
  count_ = 0;
  // Without a node or a readable map there is no controller to talk to.
  if (hDvr_ == -1 && hDvrSwr_ == -1) return 0;
  map_ = AdapterMap{};
  nodeTypes_ = {};
  int kernel = isKernelAtLeast(2, 5);
  ctlLog(4, "LinuxControllerExplorer::getCtrlCount kernelVer=%d ", kernel);
  if (kernel == -1) return 0;
  uint32_t count = 0;
  int rc = kernel == 1 ? cli_get_adapter_map(&count, &map_, &nodeTypes_)
                       : readProcHbaMap(&count, &map_, &nodeTypes_);
  if (rc != 0) return 0;
  count_ = count;
  ctlLog(4, "controller count as per dev node list=%d ", static_cast<int>(count_));
  return count_;
}

ArrayList<ControllerId*>* LinuxControllerExplorer::explore(
    ArrayList<CtVendorDeviceId*>* supported) {
  if (supported == nullptr) return nullptr;
  ctlLog(3, "Entering LinuxControllerExplorer::explore ");
  uint32_t count = getCtrlCount();
  ctlLog(3, "LinuxControllerExplorer::explore ctrlCount=%d", static_cast<int>(count));
  if (count == 0) return nullptr;
  count = std::min<uint32_t>(count, kAdapterMapEntries);
  ArrayList<ControllerId*> sorted(static_cast<uint16_t>(count));
  for (uint32_t i = 0; i < count; ++i) {
    const AdapterMapEntry& e = map_[i];
    int type = nodeTypes_[i];
    int handle = type == 0 ? hDvr_ : hDvrSwr_;
    sorted.add(new LinuxCtrlId(static_cast<uint8_t>(type), handle, e.host, e.bus, e.device,
                               e.function, e.domain));
  }
  savedMap_ = map_;
  sorted.sort(&compareCtrlIds);
  auto* result = new ArrayList<ControllerId*>(static_cast<uint16_t>(count));
  for (uint8_t pass = 0; pass < 2; ++pass)
    for (uint16_t i = 0; i < sorted.getCount(); ++i)
      if (sorted.get(i)->getType() == pass) result->add(sorted.get(i));
  ctlLog(3, "returning LinuxControllerExplorer::explore ctrlIdListPtr");
  return result;
}

int isKernelAtLeast(int major, int minor) {
  struct utsname u {};
  if (platform::os().uname(&u) != 0) return -1;
  const char* release = u.release;
  const char* dot = std::strchr(release, '.');
  if (dot == nullptr) return -1;
  int kmajor = std::atoi(release);
  int kminor = std::atoi(dot + 1);
  if (kmajor > major || (kmajor == major && kminor >= minor)) return 1;
  return 0;
}

int cli_get_adapter_map(uint32_t* count, AdapterMap* map,
                        std::array<int, kAdapterMapEntries>* types) {
  std::string classPath;
  if (cli_get_class_path(&classPath, "scsi_host") != 0) return -1;
  ctlLog(4, "cli_sysfs_scan_for_new_devices: classpath = %s\n", classPath.c_str());
  platform::Os& os = platform::os();
  std::optional<std::vector<platform::DirEntry>> entries = os.listDirectory(classPath.c_str());
  if (!entries) return -1;
  std::sort(
      entries->begin(), entries->end(),
      [](const platform::DirEntry& a, const platform::DirEntry& b) { return a.name < b.name; });
  uint32_t found = 0;
  for (const platform::DirEntry& de : *entries) {
    if (found >= kAdapterMapEntries) break;  // the map holds 32 hosts
    if (de.name == "." || de.name == "..") continue;
    ctlLog(4, "cli_sysfs_scan_for_new_devices: direntry->d_name = %s\n", de.name.c_str());
    std::string hostPath = classPath + "/" + de.name;
    ctlLog(4, "cli_sysfs_scan_for_new_devices: path = %s\n", hostPath.c_str());
    if (cli_is_path_dir(hostPath) != 0 && cli_is_path_link(hostPath) != 0) continue;
    std::string attr = hostPath + "/proc_name";
    ctlLog(4, "cli_get_adapter_map: path = %s\n", attr.c_str());
    if (cli_is_path_file(attr) != 0) continue;
    std::string driver;
    if (cli_read_attribute(attr, &driver, 31) < 0) continue;
    ctlLog(4, "cli_get_adapter_map: drvname = %s\n", driver.c_str());
    driver = trimEnd(driver);
    int nodeType;
    if (driver == "zorvath_sas")
      nodeType = 0;
    else if (driver == "zorvsr" || driver == "zorvsr2")
      nodeType = 1;
    else
      continue;
    ctlLog(4, "cli_get_adapter_map: zorvath_sas driver found\n");
    std::string devicePath = hostPath + "/device";
    ctlLog(4, "cli_get_adapter_map: path = %s\n", devicePath.c_str());
    if (cli_is_path_link(devicePath) != 0) continue;
    ctlLog(4, "cli_get_adapter_map: path %s is link", devicePath.c_str());
    std::optional<std::string> deviceDir = os.realpath(devicePath.c_str());
    if (!deviceDir) continue;
    ctlLog(4, "cli_get_adapter_map: devicedir = %s\n", deviceDir->c_str());
    struct stat st {};
    if (os.stat(deviceDir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    size_t slash = deviceDir->rfind('/');
    if (slash == std::string::npos || slash == 0) continue;
    unsigned hostNo = 0;
    if (std::sscanf(deviceDir->c_str() + slash + 1, "host%u", &hostNo) != 1) continue;
    ctlLog(4, "cli_get_adapter_map: host_no = %d\n", static_cast<int>(hostNo));
    std::string parent = deviceDir->substr(0, slash);
    size_t pslash = parent.rfind('/');
    std::string pci = pslash == std::string::npos ? parent : parent.substr(pslash + 1);
    unsigned domain = 0, bus = 0, dev = 0, fn = 0;
    std::sscanf(pci.c_str(), "%x:%x:%x.%x", &domain, &bus, &dev, &fn);
    ctlLog(4, "cli_get_adapter_map: domain=%d, bus=%d slot=%d func=%d\n", static_cast<int>(domain),
           static_cast<int>(bus), static_cast<int>(dev), static_cast<int>(fn));
    (*map)[found] = {static_cast<uint16_t>(hostNo), static_cast<uint16_t>(domain),
                     static_cast<uint16_t>(bus), static_cast<uint8_t>(dev),
                     static_cast<uint8_t>(fn)};
    (*types)[found] = nodeType;
    ++found;
  }
  int rval = found == 0 ? 1 : 0;
  ctlLog(4, "cli_sysfs_scan_for_new_devices:  Exiting rval 0x%X\n", static_cast<unsigned>(rval));
  if (found != 0) *count = found;
  return rval;
}

int readProcHbaMap(uint32_t* count, AdapterMap* map, std::array<int, kAdapterMapEntries>* types) {
  platform::Os& os = platform::os();
  uint32_t n = 0;
  const char* dirs[2] = {"/proc/scsi/zorvath_sas/hba_map/", "/proc/scsi/zorvsr/hba_map/"};
  for (int type = 0; type < 2; ++type) {
    std::optional<std::vector<platform::DirEntry>> entries = os.listDirectory(dirs[type]);
    if (!entries) continue;
    std::sort(
        entries->begin(), entries->end(),
        [](const platform::DirEntry& a, const platform::DirEntry& b) { return a.name < b.name; });
    for (const platform::DirEntry& de : *entries) {
      if (n >= kAdapterMapEntries) break;
      int host = std::atoi(de.name.c_str());
      std::optional<std::string> text =
          os.readFile(std::string(dirs[type]) + de.name + "/bus_devfn");
      if (!text) continue;
      unsigned long v = std::strtoul(text->c_str(), nullptr, 10);
      AdapterMapEntry e;
      e.host = static_cast<uint16_t>(host);
      e.domain = static_cast<uint16_t>((v >> 24) & 0xFF);
      e.bus = static_cast<uint16_t>((v >> 16) & 0xFF);  // the domain is not part of the bus
      e.device = static_cast<uint8_t>((v >> 8) & 0xFF);
      e.function = static_cast<uint8_t>(v & 0xFF);
      (*map)[n] = e;
      (*types)[n] = type;
      ++n;
    }
  }
  *count = n;
  return n >= 1 ? 0 : 1;
}

}  // namespace tolmar

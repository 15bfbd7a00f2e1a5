#include "velkor/tavor/sys/Discovery.h"

#include <cstdio>
#include <cstring>

#include "common/ByteView.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/sys/CSMICommandHandler.h"
#include "velkor/tavor/sys/HostDriverNames.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/TextAndBytes.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;

DriverList StorageAdapterDriverWhiteList;
DriverList StorageAdapterDriverBlackList;

bool StorageAdapterDiscoveryPredicate::CanDiscoverStorageAdapter(const HandleFields&,
                                                                 EnStorageAdapterType& type) const {
  type = ADAPTER_OTHER;
  return true;
}

namespace {

struct AllowedDriver {
  const char* driver;
  EnStorageAdapterType type;
};

const AllowedDriver kAllowList[] = {
    {"fciss", ADAPTER_CISS},       {"kran", ADAPTER_CISS},        {"ostrelvva", ADAPTER_CISS},
    {"ostrelvvac", ADAPTER_CISS},  {"ostrelvvag", ADAPTER_CISS},  {"ostrelvvaw", ADAPTER_CISS},
    {"ostreldva", ADAPTER_CISS},   {"ostreldvac", ADAPTER_CISS},  {"ostreldvag", ADAPTER_CISS},
    {"ostreldvaw", ADAPTER_CISS},  {"vantledq", ADAPTER_CISS},    {"vantledqg", ADAPTER_CISS},
    {"vantledq2", ADAPTER_CISS},   {"vantledq2g", ADAPTER_CISS},  {"vantleswr", ADAPTER_CISS},
    {"ostrelahcisr", ADAPTER_CISS}, {"vantlepqi", ADAPTER_PQI},   {"nvme", ADAPTER_NVME},
    {"kelraid", ADAPTER_SIS},      {"hbx2sas", ADAPTER_CSMI_HBA},
};

// The maker's own PCI vendor id, with which the fixed id of the controllers
// found on "ostrelvr" SCSI hosts begins.
const char kOwnVendorId[] = "ABCD";

const char kNoAddress[] = "CISS:0000000000000000";

void fillAllowList() {
  if (!StorageAdapterDriverWhiteList.empty()) return;
  for (const AllowedDriver& row : kAllowList)
    StorageAdapterDriverWhiteList.insert(DriverList::value_type(row.driver, row.type));
}

bool isAllowListed(const std::string& driver) {
  return StorageAdapterDriverWhiteList.find(driver) != StorageAdapterDriverWhiteList.end();
}

// "0x1234\n" -> "1234": characters 3 to 6 of an id line.
bool idDigits(const std::string& line, std::string& digits) {
  if (line.size() <= 6 || line.compare(0, 2, "0x") != 0) return false;
  digits = line.substr(2, 4);
  return true;
}

// The 10-character location key of a "dddd:bb:ss.f" name, or empty.
std::string locationKey(const std::string& name) {
  if (name.size() != 12 || name[4] != ':' || name[7] != ':' || name[10] != '.') return std::string();
  return Common::UpperCase(name.substr(0, 4) + name.substr(5, 2) + name.substr(8, 2) + "0" +
                           name.substr(11, 1));
}

std::string colonless(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ':') out += c;
  return out;
}

void describeAsOther(HandleFields& fields, const std::string& name, const std::string& id) {
  const std::string key = locationKey(name);
  if (!key.empty()) fields[FIELD_PCI_LOCATION] = key;
  fields[FIELD_SECONDARY_NAME] = fields[FIELD_UNIQUE_KEY];
  fields[FIELD_DESCRIPTION] = GetDeviceDescription(id);
}

std::string version(common::ByteView s, std::size_t major, std::size_t minor, std::size_t build,
                    std::size_t release) {
  char text[64];
  std::snprintf(text, sizeof text, "%u.%u-%u.%u", s.u16le(major).value_or(0), s.u16le(minor).value_or(0),
                s.u16le(build).value_or(0), s.u16le(release).value_or(0));
  return text;
}

// Matches the CSMI candidates with the controller numbers of the CSMI
// control node.
void matchCsmi(Common::map<std::string, std::string>& candidates,
               Common::list<std::string>& csmiAdapters, Common::list<std::string>& otherAdapters,
               int32_t& count) {
  const std::size_t total = candidates.size();
  std::size_t matched = 0;
  for (unsigned k = 0; matched < total && k < 256; ++k) {
    const std::string nodeName = "/dev/hbx2ctl:CSMIDEVID:" + std::to_string(k);
    OpenDeviceNode node(nodeName, false);
    if (!node.isOpen()) continue;
    CSMICommandHandler csmi(false);
    if (!csmi.SendHBAControllerConfigCommand(node)) continue;
    uint8_t config[180];
    std::memcpy(config, csmi.payload(), sizeof config);
    using C = CsmiControllerConfig;
    char key[16];
    std::snprintf(key, sizeof key, "0000%02X%02X%02X", config[C::kBus], config[C::kDevice],
                  config[C::kFunction]);
    auto it = candidates.find(key);
    if (it == candidates.end()) continue;
    HandleFields fields;
    toPropertyTable(it->second, fields);
    candidates.erase(it);
    fields[FIELD_NODE] = nodeName;
    const common::ByteView configView(config, sizeof config);
    const uint16_t slot = configView.u16le(C::kSlot).value_or(0);
    if (slot != 0xFFFF) fields[FIELD_SLOT] = "S:" + std::to_string(slot);
    fields[FIELD_SERIAL] = std::string(reinterpret_cast<const char*>(config + C::kSerial),
                                       strnlen(reinterpret_cast<const char*>(config + C::kSerial),
                                               C::kSerialSize));
    fields[FIELD_FIRMWARE_VERSION] = version(configView, C::kMajor, C::kMinor, C::kBuild, C::kRelease);
    fields[FIELD_BIOS_VERSION] =
        version(configView, C::kBiosMajor, C::kBiosMinor, C::kBiosBuild, C::kBiosRelease);
    if (csmi.SendDriverInfoCommand(node)) {
      using D = CsmiDriverInfo;
      const common::ByteView info = csmi.payloadView();
      char text[64];
      std::snprintf(text, sizeof text, "%u.%u.%u.%u", info.u16le(D::kMajor).value_or(0),
                    info.u16le(D::kMinor).value_or(0), info.u16le(D::kBuild).value_or(0),
                    info.u16le(D::kRelease).value_or(0));
      fields[FIELD_DRIVER_VERSION] = text;
    }
    fields[FIELD_STATUS] = "UNKNOWN";
    if (csmi.SendControllerStatusCommand(node)) {
      static const char* const kStatus[] = {"UNKNOWN", "OK", "FAILED", "OFFLINE", "POWEROFF"};
      const uint32_t status = csmi.payloadView().u32le(CsmiControllerStatus::kStatus).value_or(0);
      fields[FIELD_STATUS] = status < 5 ? kStatus[status] : "UNKNOWN";
    }
    csmiAdapters.push_back(toDeviceInfo(fields));
    ++matched;
  }
  for (auto it = candidates.begin(); it != candidates.end(); ++it) {
    HandleFields fields;
    toPropertyTable(it->second, fields);
    fields[FIELD_DEVICE_TYPE] = "DUMB_HBA";
    otherAdapters.push_back(toDeviceInfo(fields));
    ++count;
  }
}

}  // namespace

int32_t DiscoverStorageAdapters(Common::list<std::string>& arrayControllers,
                                Common::list<std::string>& csmiAdapters,
                                Common::list<std::string>& nvmeDevices,
                                Common::list<std::string>& otherAdapters,
                                StorageAdapterDiscoveryPredicate& predicate) {
  fillAllowList();
  // The hosts' driver names are read once in this walk.
  Core::SysMod::HostDriverNames hostNames;
  int32_t count = 0;
  Common::map<std::string, std::string> csmiCandidates;

  Common::list<FMItem> pciDevices;
  FMDirectory("/sys/bus/pci/devices").GetChildren(pciDevices);
  for (FMItem& entry : pciDevices) {
    if (!entry.isSymLink()) continue;
    FMDirectory device(entry.canonicalName());
    const std::string name = entry.baseName();

    const std::string classPath = device.FindFirstChild("class", false);
    const std::string classLine = classPath.empty() ? "" : FMRegularFile(classPath).ReadLine();
    if (classLine.compare(0, 4, "0x01") != 0 && classLine.compare(0, 4, "0xff") != 0) continue;
    const std::string classCode = Common::Trim(classLine.substr(2));

    const char* const idNames[] = {"vendor", "device", "subsystem_vendor", "subsystem_device"};
    const std::string driverPath = device.FindFirstChild("driver", false);
    std::string ids[4];
    bool complete = !driverPath.empty();
    for (int i = 0; i < 4 && complete; ++i) {
      const std::string path = device.FindFirstChild(idNames[i], false);
      complete = !path.empty() && idDigits(FMRegularFile(path).ReadLine(), ids[i]);
    }
    if (!complete) continue;
    FMItem driverItem(driverPath);
    if (!driverItem.isSymLink()) continue;
    const std::string driver = FMItem::baseName(driverItem.Canonicalize().path);
    const std::string id = ids[0] + ids[1];

    HandleFields fields;
    fields[FIELD_VENDOR_DEVICE_ID] = Common::UpperCase(id);
    fields[FIELD_SUBSYSTEM_ID] = Common::UpperCase(ids[2] + ids[3]);
    fields[FIELD_CLASS_CODE] = classCode;
    fields[FIELD_UNIQUE_KEY] = device.path;
    fields[FIELD_DRIVER] = driver;
    fields[FIELD_DRIVER_NAME] = driver;
    const bool nodeFound = GetDeviceNodeName(device, driver, fields);

    EnStorageAdapterType type = ADAPTER_OTHER;
    if (!predicate.CanDiscoverStorageAdapter(fields, type)) continue;

    bool asOther = false;
    switch (type) {
      case ADAPTER_CISS:
      case ADAPTER_PQI:
      case ADAPTER_SIS:
        fields[FIELD_DEVICE_TYPE] = "ARRAY_CONTROLLER";
        if (type == ADAPTER_SIS) {
          fields[FIELD_PROTOCOL] = "2";
          fields[FIELD_PCI_LOCATION] = colonless(name);
          fields[FIELD_SSD_IO_PATH] = "NO";
        } else {
          fields[FIELD_PROTOCOL] = type == ADAPTER_PQI ? "1" : "0";
          fields[FIELD_ADDRESS] = kNoAddress;
          PublishDriverZODADISupport(device, fields);
        }
        asOther = !ProcessCandidateVantleArray(fields, arrayControllers, type);
        break;
      case ADAPTER_CISS_BSG_NODE:
      case ADAPTER_PQI_SIS_DRIVER:
        fields[FIELD_DEVICE_TYPE] = "ARRAY_CONTROLLER";
        if (type == ADAPTER_CISS_BSG_NODE) {
          fields[FIELD_PROTOCOL] = "0";
          fields[FIELD_ADDRESS] = kNoAddress;
          fields[FIELD_STATUS] = "MISSING_NODE";
        } else {
          fields[FIELD_SSD_IO_PATH] = "NO";
          fields[FIELD_STATUS] = "BAD_DRIVER";
        }
        fields[FIELD_SECONDARY_NAME] = fields[FIELD_UNIQUE_KEY];
        fields[FIELD_DESCRIPTION] = GetDeviceDescription(id);
        fields[FIELD_PCI_LOCATION] = colonless(name);
        fields[FIELD_SLOT] = "UNKNOWN";
        Common::DebugLogger::Log(8,
                                 type == ADAPTER_CISS_BSG_NODE
                                     ? "Discovered CISS controller using BSG driver. BaseID: %s. Driver ID: %s"
                                     : "Discovered PQI controller using SIS driver. BaseID: %s. Driver ID: %s",
                                 fields[FIELD_UNIQUE_KEY].c_str(), fields[FIELD_DRIVER].c_str());
        arrayControllers.push_back(toDeviceInfo(fields));
        break;
      case ADAPTER_CSMI_HBA:
        if (nodeFound || driver == "hbx2sas") {
          fields[FIELD_PROTOCOL] = "3";
          fields[FIELD_DEVICE_TYPE] = "CSMI_HBA";
          const std::string key = locationKey(name);
          if (!key.empty()) {
            fields[FIELD_PCI_LOCATION] = key;
            fields[FIELD_SECONDARY_NAME] = fields[FIELD_UNIQUE_KEY];
            fields[FIELD_DESCRIPTION] = GetDeviceDescription(id);
            csmiCandidates.insert(
                Common::map<std::string, std::string>::value_type(key, toDeviceInfo(fields)));
          }
        } else {
          fields[FIELD_PROTOCOL] = "5";
          fields[FIELD_DEVICE_TYPE] = "DUMB_HBA";
          asOther = true;
        }
        break;
      case ADAPTER_NVME:
        fields[FIELD_PROTOCOL] = "5";
        fields[FIELD_DEVICE_TYPE] = "NVME_DEVICE";
        describeAsOther(fields, name, id);
        nvmeDevices.push_back(toDeviceInfo(fields));
        ++count;
        break;
      default:
        fields[FIELD_PROTOCOL] = "5";
        fields[FIELD_DEVICE_TYPE] = "DUMB_HBA";
        asOther = true;
        break;
    }
    if (asOther) {
      describeAsOther(fields, name, id);
      otherAdapters.push_back(toDeviceInfo(fields));
      ++count;
    }
  }

  if (!csmiCandidates.empty()) matchCsmi(csmiCandidates, csmiAdapters, otherAdapters, count);

  Common::list<FMItem> hosts;
  FMDirectory("/sys/class/scsi_host").FindChildren("host*", hosts, true, false);
  for (FMItem& host : hosts) {
    ++count;
    const std::string base = host.baseName();
    const std::string driver = Core::SysMod::hostDriverName(host.path);
    HandleFields fields;
    fields[FIELD_VENDOR_DEVICE_ID] = "0000";
    fields[FIELD_SUBSYSTEM_ID] = "0000";
    fields[FIELD_CLASS_CODE] = "0000";
    fields[FIELD_PCI_LOCATION] = "0000000000";
    fields[FIELD_DEVICE_TYPE] = "DUMB_HBA";
    fields[FIELD_STATUS] = "OK";
    fields[FIELD_SLOT] = "UNKNOWN";
    fields[FIELD_BUS_TYPE] = "OTHER";
    fields[FIELD_DESCRIPTION] = driver;
    fields[FIELD_SECONDARY_NAME] = base;
    fields[FIELD_UNIQUE_KEY] = FMItem("/sys/bus/scsi/devices/" + base).canonicalName();
    fields[FIELD_DRIVER] = driver;
    fields[FIELD_DRIVER_NAME] = driver;
    // A host that is not listed needs no node search: the PCI walk has
    // already read the sysfs entries of allow-listed drivers once.
    const bool listed = driver == "ostrelvr" ||
                        (!isAllowListed(driver) && driver != "usb-storage" && driver != "ahci");
    if (!listed) continue;
    FMDirectory hostDirectory(fields[FIELD_UNIQUE_KEY]);
    const bool nodeFound = GetDeviceNodeName(hostDirectory, driver, fields);
    if (driver != "ostrelvr") {
      otherAdapters.push_back(toDeviceInfo(fields));
      continue;
    }
    EnStorageAdapterType type = ADAPTER_OTHER;
    if (predicate.CanDiscoverStorageAdapter(fields, type)) {
      HandleFields accepted;
      for (unsigned i = 0; i < kHandleFieldCount; ++i) accepted[i] = fields[i];
      accepted[FIELD_DEVICE_TYPE] = "ARRAY_CONTROLLER";
      accepted[FIELD_VENDOR_DEVICE_ID] = std::string(kOwnVendorId) + "F000";
      accepted[FIELD_SUBSYSTEM_ID] = accepted[FIELD_VENDOR_DEVICE_ID];
      accepted[FIELD_PROTOCOL] = "0";
      accepted[FIELD_ADDRESS] = kNoAddress;
      if (nodeFound && ProcessCandidateVantleArray(accepted, arrayControllers, ADAPTER_CISS))
        continue;
    }
    otherAdapters.push_back(toDeviceInfo(fields));
  }
  return count;
}

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface

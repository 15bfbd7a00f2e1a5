#include "velkor/tavor/command/identify/ControllerIdentity.h"

#include <algorithm>
#include <map>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"

namespace ControllerIdentity {

namespace {

constexpr const char* kGeneric = "ATTR_VALUE_CONTROLLER_NAME_GENERIC";
constexpr const char* kGenericPyxen = "ATTR_VALUE_CONTROLLER_NAME_GENERIC_PYXEN";
constexpr const char* kUnknownFamily = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN";
constexpr const char* kPyxenFamily = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN";
constexpr const char* kDefaultOem = "ATTR_VALUE_CONTROLLER_OEM_ID_BRELL";
constexpr const char* kMaskEnabled = "ATTR_VALUE_MASK_TYPE_ENABLED";
constexpr const char* kMaskDisabled = "ATTR_VALUE_MASK_TYPE_DISABLED";
// The adapter type of the first controller family's driver.
constexpr uint32_t kFirstFamilyAdapter = 2;

struct Maps {
  std::map<std::string, std::string> idToName, nameToFamily, nameToOem;
  bool generic = false;
  std::string maskType = kMaskDisabled;
  std::vector<std::string> maskList;
};

Maps& maps() {
  static Maps m;
  return m;
}

void buildMaps(Maps& m) {
  m.nameToFamily.clear();
  for (const auto& e : identifierEntries()) {
    m.idToName[e.key] = e.name;
    m.nameToFamily[e.name] = e.family;
    m.nameToOem[e.name] = e.oemId;
  }
  m.nameToFamily[kGeneric] = kUnknownFamily;
}

const StaticRow* rowNamed(const std::string& name) {
  for (const auto& row : staticControllerMap())
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

bool searchStaticTableForName(const std::string& subsystem, const std::string& pci, std::string& name) {
  if (subsystem.empty()) return false;
  const uint32_t s = Conversion::toNumber<uint32_t>(subsystem), p = Conversion::toNumber<uint32_t>(pci);
  const auto& rows = staticControllerMap();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StaticRow& r = rows[i];
    if (r.vendor != (p >> 16) || r.device != (p & 0xFFFF) || r.subsystemVendor != (s >> 16)) continue;
    if (!r.anySubsystemDevice && r.subsystemDevice != (s & 0xFFFF)) continue;
    name = r.name;
    return true;
  }
  return false;
}

bool searchStaticTableForFamily(const std::string& name, std::string& family) {
  if (name.empty()) return false;
  const StaticRow* row = rowNamed(name);
  if (row == nullptr) return false;
  family = row->family;
  return true;
}

void setGenericControllerSupport(bool on) { maps().generic = on; }

std::string controllerIDTostring(const std::string& subsystem, const std::string& pci) {
  Maps& m = maps();
  if (subsystem.empty() && pci.empty() && !m.idToName.empty()) return "";
  if (m.idToName.empty()) buildMaps(m);
  std::string name;
  if (searchStaticTableForName(subsystem, pci, name)) return name;
  auto it = m.idToName.find(subsystem);
  if (it != m.idToName.end()) {
    Common::DebugLogger::Log(8, "Controller (%s) with DeviceID/SSdeviceID: 0x%08x/0x%08x not found in static table.",
                             it->second.c_str(), Conversion::toNumber<uint32_t>(pci),
                             Conversion::toNumber<uint32_t>(subsystem));
    return it->second;
  }
  return m.generic ? kGeneric : "";
}

std::string controllerNameToFamilyString(const std::string& name) {
  controllerIDTostring("", "");
  std::string family = kUnknownFamily;
  if (searchStaticTableForFamily(name, family)) return family;
  const Maps& m = maps();
  auto it = m.nameToFamily.find(name);
  if (it != m.nameToFamily.end()) return it->second;
  if (name == kGenericPyxen) return kPyxenFamily;
  return kUnknownFamily;
}

std::string controllerNameToOEMIDString(const std::string& name) {
  if (const StaticRow* row = rowNamed(name)) return row->oemId;
  const Maps& m = maps();
  auto it = m.nameToOem.find(name);
  return it != m.nameToOem.end() ? it->second : kDefaultOem;
}

std::vector<std::string> identifierMapNames() {
  controllerIDTostring("", "");
  std::vector<std::string> names;
  for (const auto& entry : maps().idToName) names.push_back(entry.second);
  return names;
}

bool setControllerMask(const std::string& type, const std::vector<std::string>& names) {
  if (type != kMaskEnabled && type != kMaskDisabled) return false;
  Maps& m = maps();
  m.maskType = type;
  m.maskList.clear();
  for (const auto& n : names)
    if (std::find(m.maskList.begin(), m.maskList.end(), n) == m.maskList.end()) m.maskList.push_back(n);
  return true;
}

std::string controllerMaskType() { return maps().maskType; }
const std::vector<std::string>& controllerMaskList() { return maps().maskList; }

bool isControllerEnabled(const std::string& name) {
  const Maps& m = maps();
  const bool listed = std::find(m.maskList.begin(), m.maskList.end(), name) != m.maskList.end();
  if (m.maskType == kMaskEnabled) return listed;
  if (m.maskType == kMaskDisabled) return !listed;
  return false;
}

bool isControllerNodeDisallowedBSG(const std::string& name, const std::string& node) {
  return node.find("/dev/bsg/") != std::string::npos && controllerNameToFamilyString(name) != kPyxenFamily;
}

bool isControllerDriverMismatch(const std::string& name, const uint32_t& adapterType) {
  return controllerNameToFamilyString(name) == kPyxenFamily && adapterType == kFirstFamilyAdapter;
}

}  // namespace ControllerIdentity

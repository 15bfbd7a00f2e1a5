// The host-bus-adapter half of the enclosure discovery: an enclosure per
// expander whose SEP answers INQUIRY, numbered by the expander's depth.
#include <algorithm>
#include <cstdio>

#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/command/scsi/ScsiRecords.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/operations/read/enclosure/ReadStorageEnclosureInfo.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Operations {

namespace {

constexpr const char* kNoParent = "0000000000000000";
constexpr unsigned kSerialTimeoutSeconds = 15;

std::string hex2(uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string nodeKeyOf(const std::string& handle) {
  return hex2(Core::SysMod::getPhyIdentifier(handle)) + Core::SysMod::getSasAddress(handle);
}

std::string parentKeyOf(const std::string& handle) {
  return hex2(Core::SysMod::getParentPhyIdentifier(handle)) + Core::SysMod::getParentSasAddress(handle);
}

bool denotesAdapter(const std::string& key) { return key.size() >= 2 && key.compare(2, std::string::npos, kNoParent) == 0; }

const char* const kCsmiEnclosureAttributes[] = {"ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_PRODUCT_ID",
                                                "ATTR_NAME_MARKETING_NAME", "ATTR_NAME_BOX",
                                                "ATTR_NAME_SERIAL_NUMBER"};

}  // namespace

void DiscoverStorageEnclosure::ProcessCSMIEnclosure(Schema::HostBusAdapter& adapter, const std::string& expanderKey,
                                                    KeyLists& childrenByKey, KeyLists& expandersByParentKey,
                                                    unsigned long depth, Common::list<std::string>& path) {
  if (std::find(path.begin(), path.end(), expanderKey) != path.end()) return;
  path.push_back(expanderKey);
  const Common::list<std::string> children = childrenByKey[expanderKey];
  Common::list<std::string> drives;
  Common::shared_ptr<Core::Device> enclosure;
  const std::string box = std::to_string(depth);
  for (const std::string& handle : children) {
    const int type = Core::SysMod::getDeviceType(handle);
    if (type == 0) {
      drives.push_back(handle);
      continue;
    }
    if (type != 6) continue;
    const std::string sas = Core::SysMod::getSasAddress(handle);
    auto* sep = new Schema::SEP(handle, true, sas);
    Common::shared_ptr<Core::Device> sepDevice(sep);
    uint8_t inquiry[96] = {};
    SCSIIdentify identify(inquiry, sizeof inquiry);
    identify.PassThrough(true);
    if (!identify(*sep)) continue;
    std::string product(reinterpret_cast<const char*>(inquiry + 16), 16);
    product = product.substr(0, product.find('\0'));
    std::string revision(reinterpret_cast<const char*>(inquiry + 32), 4);
    revision = Common::TrimRight(revision.substr(0, revision.find('\0')));
    publishText(*sep, "ATTR_NAME_BOX", box);
    publishText(*sep, "ATTR_NAME_PORT", std::to_string(Core::SysMod::getPhyIdentifier(handle)));
    publishText(*sep, "ATTR_NAME_WWID", sas);
    publishText(*sep, "ATTR_NAME_FIRMWARE_REVISION", revision);
    publishText(*sep, "ATTR_NAME_PRODUCT_ID", product);
    std::string serial;
    _VPD_PAGE_80 page{};
    VPDPage80 serialPage(page);
    serialPage.PassThrough(true);
    serialPage.SetTimeout(kSerialTimeoutSeconds);
    if (serialPage(*sep)) {
      const std::size_t length = std::min<std::size_t>(page.bytes[3], sizeof page.bytes - 4);
      std::string text(reinterpret_cast<const char*>(page.bytes + 4), length);
      serial = Common::Trim(text.substr(0, text.find('\0')));
    }
    Common::DebugLogger::Log(8, "CSMI Enclosure Found. Index: %d, SN: %s", static_cast<int>(depth), serial.c_str());
    auto* made = new Schema::StorageEnclosure(static_cast<uint8_t>(depth), serial, sas);
    enclosure = Common::shared_ptr<Core::Device>(made);
    made->m_sepDevice = sepDevice;
    publishText(*made, "ATTR_NAME_FIRMWARE_REVISION", revision);
    publishText(*made, "ATTR_NAME_PRODUCT_ID", product);
  }
  if (enclosure) {
    auto& made = static_cast<Schema::StorageEnclosure&>(*enclosure);
    made.m_deviceHandleList = drives;
    ReadStorageEnclosureInfo::publishMarketingName(made);
    for (auto it = adapter.beginChild(); it != adapter.endChild(); ++it)
      if (**it == made)
        for (const char* name : kCsmiEnclosureAttributes) (*it)->Clear(name);
    adapter.receive(enclosure);
  }
  auto below = expandersByParentKey.find(expanderKey);
  if (below != expandersByParentKey.end()) {
    const Common::list<std::string> next = below->second;
    for (const std::string& key : next)
      ProcessCSMIEnclosure(adapter, key, childrenByKey, expandersByParentKey, depth + 1, path);
  }
  path.pop_back();
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::HostBusAdapter& adapter) {
  ConcreteSCSIDevice& scsi = adapter;
  PhysicalDeviceIterator devices(scsi);
  KeyLists childrenByKey, expandersByParentKey;
  auto registerExpander = [&](const std::string& handle) {
    const std::string node = nodeKeyOf(handle);
    expandersByParentKey[parentKeyOf(handle)].push_back(node);
    childrenByKey[node].push_back(handle);
  };
  for (auto it = devices.begin(); it != devices.end(); ++it) {
    const std::string& handle = *it;
    const int type = Core::SysMod::getDeviceType(handle);
    if (Core::SysMod::getParentSasAddress(handle) == kNoParent) {
      if (type == 5) registerExpander(handle);
      continue;
    }
    if (type == 0 || type == 6) childrenByKey[parentKeyOf(handle)].push_back(handle);
    if (type == 5) registerExpander(handle);
  }
  Common::list<std::string> path;
  const KeyLists roots = expandersByParentKey;
  for (const auto& [parent, keys] : roots) {
    if (!denotesAdapter(parent)) continue;
    for (const std::string& key : keys)
      ProcessCSMIEnclosure(adapter, key, childrenByKey, expandersByParentKey, 1, path);
  }
  return Core::OperationReturn();
}

}  // namespace Operations

#include "velkor/tavor/command/iterators/DeviceIterators.h"

#include <cstdio>

#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/common/Conversion.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// At most eight hexadecimal digits and nothing else.
bool hexValue(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return true;
}

std::string decimal(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", v);
  return text;
}

}  // namespace

bool StorageAdapterIterator::IteratorDiscoveryPredicate::CanDiscoverStorageAdapter(
    const Core::SysMod::HandleFields& fields, D::EnStorageAdapterType& type) const {
  uint32_t pci = 0, subsystem = 0;
  const std::string& driver = fields[Core::SysMod::FIELD_DRIVER];
  if (hexValue(fields[Core::SysMod::FIELD_SUBSYSTEM_ID], subsystem) &&
      hexValue(fields[Core::SysMod::FIELD_VENDOR_DEVICE_ID], pci)) {
    auto listed = D::StorageAdapterDriverWhiteList.find(driver);
    if (listed != D::StorageAdapterDriverWhiteList.end()) {
      type = listed->second;
      if (type != D::ADAPTER_CISS && type != D::ADAPTER_SIS && type != D::ADAPTER_PQI) return true;
      const std::string name = ControllerIdentity::controllerIDTostring(decimal(subsystem), decimal(pci));
      if (!name.empty()) {
        const bool enabled = ControllerIdentity::isControllerEnabled(name);
        const uint32_t kind = type;
        if (ControllerIdentity::isControllerDriverMismatch(name, kind))
          type = D::ADAPTER_PQI_SIS_DRIVER;
        else if (ControllerIdentity::isControllerNodeDisallowedBSG(name, fields[Core::SysMod::FIELD_NODE]))
          type = D::ADAPTER_CISS_BSG_NODE;
        if (enabled) return true;
      }
    }
  }
  if (D::StorageAdapterDriverBlackList.find(driver) != D::StorageAdapterDriverBlackList.end()) return false;
  type = D::ADAPTER_OTHER;
  return true;
}

StorageAdapterIterator::StorageAdapterIterator() {
  IteratorDiscoveryPredicate predicate;
  Interface::CommandMod::ProcessStorageAdapterIterator(m_ArrayControllers, m_CSMIAdapters, m_NVMEDevices,
                                                       m_OtherAdapters, predicate);
}

PhysicalDeviceIterator::PhysicalDeviceIterator(ConcreteSCSIDevice& controller) {
  Interface::CommandMod::ProcessPhysicalDeviceIterator(controller.handle(), m_DevicesByType);
}

PhysicalDeviceIterator::iterator PhysicalDeviceIterator::begin(uint8_t type) { return m_DevicesByType[type].begin(); }
PhysicalDeviceIterator::iterator PhysicalDeviceIterator::end(uint8_t type) { return m_DevicesByType[type].end(); }

std::size_t PhysicalDeviceIterator::size(uint8_t type) const {
  auto it = m_DevicesByType.find(type);
  return it == m_DevicesByType.end() ? 0 : it->second.size();
}

void PhysicalDeviceIterator::BuildCombinedDeviceList() {
  if (!m_CombinedDevices.empty()) return;
  for (auto it = m_DevicesByType.begin(); it != m_DevicesByType.end(); ++it)
    for (const std::string& handle : it->second) m_CombinedDevices.push_back(handle);
}

PhysicalDeviceIterator::iterator PhysicalDeviceIterator::begin() {
  BuildCombinedDeviceList();
  return m_CombinedDevices.begin();
}

PhysicalDeviceIterator::iterator PhysicalDeviceIterator::end() { return m_CombinedDevices.end(); }

std::string PhysicalDeviceIterator::find(uint16_t index) {
  if (m_DevicesByIndex.size() == 0) {
    BuildCombinedDeviceList();
    for (const std::string& handle : m_CombinedDevices)
      m_DevicesByIndex[Core::SysMod::getDeviceIndex(handle)] = handle;
  }
  auto it = m_DevicesByIndex.find(index);
  return it == m_DevicesByIndex.end() ? std::string() : it->second;
}

std::string PhysicalDeviceIterator::GetDeviceInfo(ConcreteSCSIDevice& controller, uint16_t index, uint8_t type) {
  Common::list<std::string>& devices = m_DevicesByType[type];
  Interface::CommandMod::ProcessMaskedPhysicalDevice(controller.handle(), index,
                                                     static_cast<D::EnPhysicalDeviceType>(type), devices);
  m_CombinedDevices.clear();
  m_DevicesByIndex.clear();
  return find(index);
}

LogicalDeviceIterator::LogicalDeviceIterator(ConcreteSCSIDevice& controller)
    : m_ControllerHandle(controller.handle()) {
  Interface::CommandMod::ProcessLogicalDeviceIterator(m_ControllerHandle, m_Handles, m_DevicesByNumber);
}

LogicalDeviceIterator::iterator LogicalDeviceIterator::findInternal(uint16_t number) {
  auto it = m_DevicesByNumber.find(number);
  if (it != m_DevicesByNumber.end()) return it;
  Interface::CommandMod::ProcessMaskedLogicalDevice(m_ControllerHandle, number, m_DevicesByNumber);
  return m_DevicesByNumber.find(number);
}

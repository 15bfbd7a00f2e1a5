#include "velkor/tavor/storage/schema/DriveDevices.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Schema {

namespace S = Interface::StorageMod;

namespace {

std::string decimal(unsigned long v) {
  char text[24];
  std::snprintf(text, sizeof text, "%lu", v);
  return text;
}

std::string controllerPath(const Core::Device& device, bool arrayControllerOnly = false) {
  if (!device.hasParent()) return "";
  Common::shared_ptr<Core::Device> c =
      arrayControllerOnly ? arrayControllerFinder(device.pParent()) : storageSystemFinder(device.pParent());
  return c.get() != nullptr ? c->toString() : "";
}

std::string normalised(const std::string& handle) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  return Core::SysMod::toDeviceInfo(fields);
}

// Enclosure models whose processors offer static zoning modes, and those
// that offer SEP zoning: 16-character INQUIRY product ids, blanks included.
const char* const kStaticZoningProducts[] = {"SEPBP-12LFF     ", "SEPBP-24SFF     "};
const char* const kSepZoningProducts[] = {"SEPBP-24SFF     ", "SEPEX-2U25      ", "SEPEX-4U60      "};

bool listedWithRevision(const Core::Device& sep, const char* const* products, std::size_t n, float minimum) {
  if (!sep.hasAttribute(S::SEP::ATTR_NAME_PRODUCT_ID) || !sep.hasAttribute(S::SEP::ATTR_NAME_FIRMWARE_REVISION))
    return false;
  const std::string product = sep.getValueFor(S::SEP::ATTR_NAME_PRODUCT_ID);
  const float revision = static_cast<float>(std::strtod(sep.getValueFor(S::SEP::ATTR_NAME_FIRMWARE_REVISION).c_str(), nullptr));
  for (std::size_t i = 0; i < n; ++i)
    if (product == products[i]) return !std::isnan(revision) && revision >= minimum;
  return false;
}

}  // namespace

NonVantleArrayPhysicalDrive::NonVantleArrayPhysicalDrive(const std::string& handle, const std::string& nvmeHandle)
    : ConcreteSCSIDevice(handle), ConcreteATADevice(handle), ConcreteCSMIDevice(handle), ConcreteNVMEDevice(nvmeHandle) {
  publishType(S::NonVantleArrayPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE);
  const std::string key = normalised(handle) + normalised(nvmeHandle);
  // The CRC of the first 1023 characters in a zero-filled 1024-byte block;
  // a longer key goes on into the CRC, so that two drives whose handles
  // differ only late are never taken for one.
  uint8_t block[1024] = {};
  std::memcpy(block, key.data(), std::min<std::size_t>(key.size(), 1023));
  uLong crc = crc32(0, block, sizeof block);
  if (key.size() > 1023)
    crc = crc32(crc, reinterpret_cast<const Bytef*>(key.data() + 1023), static_cast<uInt>(key.size() - 1023));
  m_uniqueId = "NONVAPD:" + decimal(static_cast<uint32_t>(crc));
}

bool NonVantleArrayPhysicalDrive::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const NonVantleArrayPhysicalDrive*>(&other);
  return o != nullptr && o->m_uniqueId == m_uniqueId;
}

TapeDrive::TapeDrive(const std::string& handle, uint16_t number) : ConcreteSCSIDevice(handle), m_number(number) {
  publishType(S::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE);
  publish(S::TapeDrive::ATTR_NAME_DEVICE_NUMBER, decimal(number));
}

bool TapeDrive::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const TapeDrive*>(&other);
  return o != nullptr && o->m_number == m_number;
}

std::string TapeDrive::toStringImpl() const { return controllerPath(*this) + ",TD:" + decimal(m_number); }

SEP::SEP(const std::string& handle, bool useIdentityText, const std::string& identityText)
    : ConcreteSCSIDevice(handle), ConcreteCSMIDevice(handle), m_useIdentityText(useIdentityText),
      m_identityText(identityText) {
  publishType(S::SEP::ATTR_VALUE_TYPE_SEP);
  publish(S::SEP::ATTR_NAME_DEVICE_NUMBER, decimal(bmicIndex()));
}

uint16_t SEP::bmicIndex() const { return Core::SysMod::getDeviceIndex(ConcreteSCSIDevice::handle()); }

std::string SEP::sepType(const uint8_t& code) {
  switch (code) {
    case 1: return "ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO";
    case 2: return "ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP";
    case 3: return "ATTR_VALUE_SEP_TYPE_SSP";
    case 4: return "ATTR_VALUE_SEP_TYPE_DIRECT_I2C";
    default: return "ATTR_VALUE_SEP_TYPE_SIMPLE";
  }
}

bool SEP::SupportsStaticZoningModes() const {
  return listedWithRevision(*this, kStaticZoningProducts, 2, 2.0f);
}

bool SEP::SupportSEPZoning() const { return listedWithRevision(*this, kSepZoningProducts, 3, 3.1f); }

bool SEP::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const SEP*>(&other);
  return o != nullptr &&
         Core::SysMod::isSameDevice(ConcreteSCSIDevice::handle(), o->ConcreteSCSIDevice::handle());
}

std::string SEP::toStringImpl() const {
  return controllerPath(*this) + ",S:" + (m_useIdentityText ? m_identityText : decimal(bmicIndex()));
}

StorageEnclosure::StorageEnclosure(uint8_t box, const std::string& serial, const std::string& identifier)
    : m_uniqueIdentifier(identifier) {
  publishType(S::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
  publish(S::StorageEnclosure::ATTR_NAME_BOX, decimal(box));
  publish(S::StorageEnclosure::ATTR_NAME_SERIAL_NUMBER, serial);
  const bool printable = std::all_of(identifier.begin(), identifier.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b <= 0x7E;
  });
  if (!printable) {
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(identifier.data()), static_cast<uInt>(identifier.size()));
    m_uniqueIdentifier = "CHK_" + decimal(static_cast<uint32_t>(crc));
  }
}

bool StorageEnclosure::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const StorageEnclosure*>(&other);
  return o != nullptr && o->m_uniqueIdentifier == m_uniqueIdentifier;
}

void StorageEnclosure::UpdateWith(Common::shared_ptr<Core::Device> discovered) {
  const auto* o = dynamic_cast<const StorageEnclosure*>(discovered.get());
  if (o == nullptr) return;
  m_uniqueIdentifier = o->m_uniqueIdentifier;
  if (o != this) m_driveCageLocationList = o->m_driveCageLocationList;
  m_sepDevice = o->m_sepDevice;
}

std::string StorageEnclosure::toStringImpl() const { return controllerPath(*this) + ",SE:" + m_uniqueIdentifier; }

const char* const Port::sMode[4] = {"ATTR_VALUE_PORT_MODE_VANTLEARRAY", "ATTR_VALUE_PORT_MODE_HBA",
                                    "ATTR_VALUE_PORT_MODE_MIXED", "ATTR_VALUE_PORT_MODE_UNKNOWN"};
const char* const Port::sPendingMode[4] = {"ATTR_VALUE_PENDING_PORT_MODE_VANTLEARRAY", "ATTR_VALUE_PENDING_PORT_MODE_HBA",
                                           "ATTR_VALUE_PENDING_PORT_MODE_MIXED", "ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN"};

Port::Port(const std::string& /*handle*/, uint16_t number) : m_portNumber(number) {
  publishType(S::Port::ATTR_VALUE_TYPE_PORT);
}

bool Port::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Port*>(&other);
  return o != nullptr && o->m_portNumber == m_portNumber;
}

std::string Port::toStringImpl() const {
  if (!hasParent()) return "xxx";
  return controllerPath(*this, true) + ",Port:" + decimal(m_portNumber);
}

HostBusAdapter::HostBusAdapter(const std::string& handle) : ConcreteSCSIDevice(handle) {
  publishType(S::HostBusAdapter::ATTR_VALUE_TYPE_HBA);
}

bool HostBusAdapter::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const HostBusAdapter*>(&other);
  return o != nullptr && o->toString() == toString();
}

std::string HostBusAdapter::toStringImpl() const {
  namespace H = S::HostBusAdapter;
  std::string id = "HBA:";
  if (hasAttribute(H::ATTR_NAME_DEVICE_NODE_NAME)) {
    const std::string node = getValueFor(H::ATTR_NAME_DEVICE_NODE_NAME);
    id += decimal(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(node.data()), static_cast<uInt>(node.size()))));
    if (hasAttribute(H::ATTR_NAME_DEVICE_IDE_CHANNEL)) id += ":" + getValueFor(H::ATTR_NAME_DEVICE_IDE_CHANNEL);
  } else if (hasAttribute(H::ATTR_NAME_WWN_PORT)) {
    id += getValueFor(H::ATTR_NAME_WWN_PORT);
  } else if (hasAttribute(H::ATTR_NAME_SAS_ADDRESS)) {
    const Core::AttributeValue held = getPublicValueFor(H::ATTR_NAME_SAS_ADDRESS);
    const Common::Any& v = held.value();
    if (v.type() == typeid(Core::List<Core::AttributeValue>)) {
      const auto list = v.value<Core::List<Core::AttributeValue>>();
      if (!list.empty()) id += list.front().value().toString();
    }
  } else if (hasAttribute(H::ATTR_NAME_PCI_DOMAIN) || hasAttribute(H::ATTR_NAME_PCI_BUS) ||
             hasAttribute(H::ATTR_NAME_PCI_DEVICE) || hasAttribute(H::ATTR_NAME_PCI_FUNCTION)) {
    if (hasAttribute(H::ATTR_NAME_PCI_DOMAIN)) id += getValueFor(H::ATTR_NAME_PCI_DOMAIN) + "_";
    if (hasAttribute(H::ATTR_NAME_PCI_BUS)) id += getValueFor(H::ATTR_NAME_PCI_BUS) + "_";
    if (hasAttribute(H::ATTR_NAME_PCI_DEVICE)) id += getValueFor(H::ATTR_NAME_PCI_DEVICE) + "_";
    if (hasAttribute(H::ATTR_NAME_PCI_FUNCTION)) id += getValueFor(H::ATTR_NAME_PCI_FUNCTION);
  } else if (hasAttribute(H::ATTR_NAME_DEVICE_ID)) {
    id += getValueFor(H::ATTR_NAME_DEVICE_ID);
  } else if (hasAttribute(H::ATTR_NAME_SUBSYSTEM_ID)) {
    id += getValueFor(H::ATTR_NAME_SUBSYSTEM_ID);
  } else if (hasAttribute(H::ATTR_NAME_MARKETING_NAME)) {
    id += getValueFor(H::ATTR_NAME_MARKETING_NAME);
  } else {
    id += ":Fallthru:";
  }
  return id;
}

}  // namespace Schema

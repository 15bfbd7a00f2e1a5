#include "velkor/tavor/storage/operations/discover/DiscoverNonVantleArrayPhysicalDrive.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/command/iterators/VolumeIterators.h"
#include "velkor/tavor/common/Set.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Operations {

namespace {

// The CSMI discovery's device types.
constexpr int kCsmiDrive = 0, kCsmiExpander = 5, kCsmiSep = 6;

void driveDiscoveryNotSupported(Core::FilterReturn& verdict, const char* comment) {
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"));
  verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
}

// Adapters this library cannot talk to, and adapters whose identity was
// not read.
class DiscoverNonVantleArrayPhysicalDriveFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
    if (!system || !system->hasAttribute("ATTR_NAME_MARKETING_NAME")) return verdict;
    std::string name = system->getValueFor("ATTR_NAME_MARKETING_NAME");
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name.find("ZORVATH") != std::string::npos)
      driveDiscoveryNotSupported(verdict, "TAVORAPI doesn't know how to talk to Zorvath controllers");
    else if (name.find("VOSK") != std::string::npos)
      driveDiscoveryNotSupported(verdict, "TAVORAPI doesn't know how to talk to VOSK controllers");
    else if (device->hasAttributeAndIs("ATTR_NAME_SUBSYSTEM_ID", "0") ||
             device->hasAttributeAndIs("ATTR_NAME_DEVICE_ID", "0"))
      driveDiscoveryNotSupported(verdict, "The HBA was not correctly discovered");
    return verdict;
  }
};

std::string driveKeyHex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string driveAttachKeyOf(const std::string& handle) {
  return driveKeyHex2(Core::SysMod::getPhyIdentifier(handle)) + Core::SysMod::getSasAddress(handle);
}

std::string driveParentKeyOf(const std::string& handle) {
  return driveKeyHex2(Core::SysMod::getParentPhyIdentifier(handle)) + Core::SysMod::getParentSasAddress(handle);
}

// A drive from its own handle given twice, read as a SAS drive and handed
// to the parent when it answered.
void receiveHbaSasDrive(Core::Device& parent, const std::string& handle) {
  Common::shared_ptr<Core::Device> drive(new Schema::NonVantleArrayPhysicalDrive(handle, handle));
  if (DiscoverNonVantleArrayPhysicalDrive::ReadSASDeviceInfo(drive, false, false)) parent.receive(drive);
}

enum class HbaDriveReader { None, Sas, Sata, Nvme };

HbaDriveReader hbaDriveReaderFor(const std::string& protocol, bool nvmeAdapter) {
  if (nvmeAdapter || protocol == "NVME") return HbaDriveReader::Nvme;
  if (protocol == "SCSI") return HbaDriveReader::Sas;
  if (protocol == "SCSIPT" || protocol == "ATA") return HbaDriveReader::Sata;
  return HbaDriveReader::None;
}

}  // namespace

Core::OperationReturn DiscoverNonVantleArrayPhysicalDrive::visit(Schema::HostBusAdapter& adapter) {
  if (adapter.hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA")) {
    ConcreteSCSIDevice& scsi = adapter;
    PhysicalDeviceIterator devices(scsi);
    Common::set<std::string> expanderKeys, enclosureKeys;
    for (auto it = devices.begin(kCsmiExpander); it != devices.end(kCsmiExpander); ++it)
      expanderKeys.insert(driveAttachKeyOf(*it));
    for (auto it = devices.begin(kCsmiSep); it != devices.end(kCsmiSep); ++it) {
      const std::string parent = driveParentKeyOf(*it);
      if (expanderKeys.find(parent) != expanderKeys.end()) enclosureKeys.insert(parent);
    }
    // Drives in an enclosure are found when the enclosure is visited.
    for (auto it = devices.begin(kCsmiDrive); it != devices.end(kCsmiDrive); ++it)
      if (enclosureKeys.find(driveParentKeyOf(*it)) == enclosureKeys.end()) receiveHbaSasDrive(adapter, *it);
    return Core::OperationReturn();
  }
  const ConcreteSCSIDevice& scsi = adapter;
  const bool nvme = adapter.hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_NVME");
  return discover(adapter, scsi.handle(), nvme);
}

Core::OperationReturn DiscoverNonVantleArrayPhysicalDrive::visit(Schema::StorageEnclosure& enclosure) {
  const Common::list<std::string> handles = enclosure.m_deviceHandleList;
  for (const std::string& handle : handles) receiveHbaSasDrive(enclosure, handle);
  return Core::OperationReturn();
}

Core::OperationReturn DiscoverNonVantleArrayPhysicalDrive::discover(Core::Device& adapter,
                                                                    const std::string& adapterHandle,
                                                                    bool nvmeAdapter) {
  StorageVolumeIterator volumes(adapterHandle);
  for (const std::string& volume : volumes) doPublish(adapter, volume, nvmeAdapter, adapterHandle);
  return Core::OperationReturn();
}

void DiscoverNonVantleArrayPhysicalDrive::doPublish(Core::Device& adapter, const std::string& volumeHandle,
                                                    bool nvmeAdapter, const std::string& adapterHandle) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(volumeHandle, fields);
  const HbaDriveReader reader = hbaDriveReaderFor(fields[Core::SysMod::FIELD_BUS_TYPE], nvmeAdapter);
  if (reader == HbaDriveReader::None) return;
  // The drive's NVMe commands go to the adapter's node.
  Common::shared_ptr<Core::Device> drive(new Schema::NonVantleArrayPhysicalDrive(volumeHandle, adapterHandle));
  bool answered = false;
  switch (reader) {
    case HbaDriveReader::Nvme:
      answered = ReadNVMEDeviceInfo(adapter.getDevicePtr(), drive, volumeHandle) ||
                 ReadSASDeviceInfo(drive, true, false);
      break;
    case HbaDriveReader::Sas: answered = ReadSASDeviceInfo(drive, false, false); break;
    case HbaDriveReader::Sata: answered = ReadSATADeviceInfo(drive); break;
    case HbaDriveReader::None: break;
  }
  if (answered) adapter.receive(drive);
}

Common::shared_ptr<Core::Filter> DiscoverNonVantleArrayPhysicalDrive::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverNonVantleArrayPhysicalDriveFilter);
}

}  // namespace Operations

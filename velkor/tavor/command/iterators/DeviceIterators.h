// Snapshots of what the operating system shows of the storage hardware, as
// lists of device handles, taken through the command cache: the storage
// adapters (with the allowed-controller rules applied), and the physical and
// logical devices behind one controller.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/sys/DeviceDiscovery.h"
#include "velkor/tavor/sys/Discovery.h"

class StorageAdapterIterator {
 public:
  // Decides, adapter by adapter, whether it is discovered and as what.
  class IteratorDiscoveryPredicate : public Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
   public:
    bool CanDiscoverStorageAdapter(const Core::SysMod::HandleFields& fields,
                                   Interface::SysMod::Discovery::EnStorageAdapterType& type) const override;
  };

  StorageAdapterIterator();

  Common::list<std::string> m_ArrayControllers;
  Common::list<std::string> m_CSMIAdapters;
  Common::list<std::string> m_NVMEDevices;
  Common::list<std::string> m_OtherAdapters;
};

class PhysicalDeviceIterator {
 public:
  using iterator = Common::list<std::string>::iterator;

  explicit PhysicalDeviceIterator(ConcreteSCSIDevice& controller);

  // The handles of one device type; both create an empty entry for the type.
  iterator begin(uint8_t type);
  iterator end(uint8_t type);
  std::size_t size(uint8_t type) const;
  // Every handle, by ascending type.
  iterator begin();
  iterator end();
  // The handle of the device index, or empty text.
  std::string find(uint16_t index);
  // As find, asking the controller first for a device the system does not list.
  std::string GetDeviceInfo(ConcreteSCSIDevice& controller, uint16_t index, uint8_t type);

 private:
  void BuildCombinedDeviceList();

  Interface::SysMod::Discovery::DeviceHandleMap m_DevicesByType;
  Common::list<std::string> m_CombinedDevices;
  Common::map<uint16_t, std::string> m_DevicesByIndex;
};

class LogicalDeviceIterator {
 public:
  using iterator = Common::map<uint16_t, std::string>::iterator;

  explicit LogicalDeviceIterator(ConcreteSCSIDevice& controller);
  // The entry of the drive number, asking the controller when the system
  // does not list it; end() when the drive does not exist.
  iterator findInternal(uint16_t number);
  iterator end() { return m_DevicesByNumber.end(); }
  const Common::list<std::string>& handles() const { return m_Handles; }

 private:
  Common::list<std::string> m_Handles;
  Common::map<uint16_t, std::string> m_DevicesByNumber;
  std::string m_ControllerHandle;
};

// Discovery of the machine's storage adapters through sysfs and the driver
// allow-list. Each adapter found is delivered as a device handle string.
#pragma once

#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/FMItem.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

enum EnStorageAdapterType : uint32_t {
  ADAPTER_CISS = 0,
  ADAPTER_CISS_BSG_NODE = 1,
  ADAPTER_SIS = 2,
  ADAPTER_PQI = 3,
  ADAPTER_PQI_SIS_DRIVER = 4,
  ADAPTER_CSMI_HBA = 5,
  ADAPTER_NVME = 6,
  ADAPTER_OTHER = 9,
};

using DriverList = Common::map<std::string, EnStorageAdapterType>;
// Driver name -> kind; filled with its rows by the first discovery.
extern DriverList StorageAdapterDriverWhiteList;
// Nothing adds rows; the caller's predicate may consult it.
extern DriverList StorageAdapterDriverBlackList;

// The caller's filter: true accepts the adapter, and the kind it leaves in
// `type` is the kind discovery acts on. The base accepts every adapter as
// ADAPTER_OTHER.
class StorageAdapterDiscoveryPredicate {
 public:
  virtual ~StorageAdapterDiscoveryPredicate() = default;
  virtual bool CanDiscoverStorageAdapter(const Core::SysMod::HandleFields& fields,
                                         EnStorageAdapterType& type) const;
};

// Appends one handle string per adapter to the four lists (array
// controllers, CSMI adapters, NVMe devices, other adapters). Returns the
// number appended to the NVMe and other lists by the PCI walk plus the SCSI
// hosts examined.
int32_t DiscoverStorageAdapters(Common::list<std::string>& arrayControllers,
                                Common::list<std::string>& csmiAdapters,
                                Common::list<std::string>& nvmeDevices,
                                Common::list<std::string>& otherAdapters,
                                StorageAdapterDiscoveryPredicate& predicate);

// Writes field 4 (the adapter's node) when one is found below its sysfs
// directory; true for an sg, bsg or legacy array node.
bool GetDeviceNodeName(Core::SysMod::FMDirectory& directory, const std::string& driver,
                       Core::SysMod::HandleFields& fields);
// The PCI id database's name of a vendor-device id (8 hex digits as sysfs gives them).
std::string GetDeviceDescription(const std::string& id);
// Completes an array-controller candidate and appends it to the list; false
// when it cannot be used (the caller then lists it as an ordinary adapter).
bool ProcessCandidateVantleArray(Core::SysMod::HandleFields& fields,
                                 Common::list<std::string>& arrayControllers,
                                 EnStorageAdapterType type);
// Field 14: whether the driver publishes the SSD I/O path and its state.
void PublishDriverZODADISupport(Core::SysMod::FMDirectory& directory,
                                Core::SysMod::HandleFields& fields);

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface

// The refresh of a library controller: the library re-reads the device and
// its children, the storage volumes are discovered again when the storage
// library allows it, and the alerts are derived anew from the refreshed
// device.
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/LibraryControllerFeatures.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/core/DeviceOperation.h"

Ret TavorAdapterLine::refresh(VelkAdapter& adapter) {
  Ret ret(0);
  Common::shared_ptr<Core::Device> device = adapter.getVantleArrayAdapterDevicePtr();
  if (!device) return ret;

  device->Refresh();

  if (settings_.discoverStorageVolumes && device->hasOperation("OPERATION_DISCOVER_STORAGE_VOLUMES")) {
    Common::shared_ptr<Core::DeviceOperation> discover = device->getOperation("OPERATION_DISCOVER_STORAGE_VOLUMES");
    const Core::OperationReturn result = adapter.getVantleArrayAdapterDevicePtr()->perform(discover);
    const std::string status = result.getValueFor("ATTR_NAME_STATUS");
    if (status != "ATTR_VALUE_STATUS_SUCCESS") {
      ret.returnCode = Ret::kApiFailure;
      ret.apiReturnCode = getFsaReturnCode(status.c_str());
    }
  }

  // The topics construction reads, as the refresh reads them.
  readIdentity(adapter, true);
  readLimitsAndPolicies(adapter);
  readTaskSettings(adapter, true);
  readCacheAndBackup(adapter);
  readSsdCaching(adapter, true);
  readInterfaces(adapter, true);
  readEncryption(adapter, true);
  library_features::applyAtRefresh(adapter);

  deriveAlerts(adapter);
  return ret;
}

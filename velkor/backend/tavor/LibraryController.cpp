// The construction of a library controller from its library device: the
// values it starts with, its feature flags, its member limits and the
// properties its device's attributes give, topic by topic.
#include <memory>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/LibraryControllerFeatures.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

namespace {

constexpr EnumAdapterType kLibraryAdapterType = static_cast<EnumAdapterType>(1280);

}  // namespace

std::unique_ptr<VelkAdapter> TavorAdapterLine::create(const Common::shared_ptr<Core::Device>& device, System* system,
                                                      uint64_t number, const char* appName,
                                                      const TavorLineSettings& settings) {
  auto adapter = std::make_unique<VelkAdapter>(system, number, std::make_unique<TavorAdapterLine>(settings));
  VelkAdapter& a = *adapter;
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020,
                        "VelkAdapter::VelkAdapter(Core::DevicePtr pDevice, VelkSystem *pVelkSystemIN ...)");
  a.setAdapterType(kLibraryAdapterType);
  a.getAddr2().setAppName(appName);
  a.sataNCQSupported_ = true;
  a.globalPhysicalDevicesReadCachePolicy_ = 3;
  a.hasFilterDriver_ = false;
  a.versionMatchStatus_ = 2;

  for (char* text : {a.biosVersion_, a.firmwareBootVersion_, a.vpdAssemblyPn_, a.vpdFruPn_, a.vpdBatteryFruPn_,
                     a.vpdECVersion_, a.fsaApiVersion_}) {
    text[0] = '0';
    text[1] = '\0';
  }
  a.cacheMemory_ = 0;
  a.maxConfiguredDrives_ = 0;

  a.setVantleArrayAdapterDevicePtr(device);
  if (device) library_features::applyAtConstruction(a);

  for (uint32_t* limit : {&a.maxLogicalDriveMembers_, &a.maxRaid0Members_, &a.maxRaid1EMembers_, &a.maxRaid5Members_,
                          &a.maxRaid5EEMembers_, &a.maxRaid6Members_, &a.maxRaid10ZADMembers_})
    *limit = 128;
  a.maxRaid1ZADMembers_ = 3;
  a.minStripeSize_ = 8;
  a.maxStripeSize_ = 1024;

  a.adapterState_ = static_cast<EnumControllerState>(255);
  if (device) {
    static_cast<TavorAdapterLine*>(a.line())->readIdentity(a, false);
    readLimitsAndPolicies(a);
    readTaskSettings(a, false);
    readCacheAndBackup(a);
    readSsdCaching(a, false);
    readEncryption(a, false);
    static_cast<TavorAdapterLine*>(a.line())->readInterfaces(a, false);
  }
  return adapter;
}

void TavorAdapterLine::setStatisticsCollection(VelkAdapter& adapter, bool running) {
  adapter.statisticDataCollectionEnabled_ = running;
}

void TavorAdapterLine::markSettingsUnsupported(VelkAdapter& adapter) {
  adapter.saveCustomDefaultSetting_ = -1;
  adapter.smartPollSetting_ = static_cast<decltype(adapter.smartPollSetting_)>(-1);
}

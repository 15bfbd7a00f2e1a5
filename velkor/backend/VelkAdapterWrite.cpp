// The controller's documents: the full form (every property) and the user
// configuration form (the settings a saved configuration replays). Each form
// is one table of entries in document order: the name, the writer call, when
// the entry is written and where its value comes from.
#include <cstdint>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/model/Writer.h"

namespace {

unsigned long ul(uint64_t v) { return static_cast<unsigned long>(v); }

// The writer call of an entry.
// The feature table writes its own entries, in the full form or in the user
// configuration form.
enum Call {
  kBool,
  kInt,
  kUInt,
  kShort,
  kUShort,
  kLong,
  kULong,
  kU64,
  kText,
  kFeatureTable,
  kFeatureTableXML
};

// When an entry is written.
enum When {
  kAlways,
  kFsaLine,         // a first-family controller (featVantleArrayController 0)
  kLibraryLine,     // a second-line controller (featVantleArrayController 1)
  kRaid1E,          // featRaid1E
  kRaid5EE,         // featRaid5EE
  kRaid6,           // featRaid6 or featRaid6RS
  kRaid6FsaLine,    // both of the above
  kRaid6RSFsaLine,  // and featRaid6RS
  kHeatSensor,      // featHeatSensor
  kFairness,        // featFairnessParamSupport is 1
  kMetadead,        // featMetadead is 1
};

using NumberOf = int64_t (*)(const VelkAdapter&, const AdapterLineRecord&);
using TextOf = const char* (*)(const VelkAdapter&, const AdapterLineRecord&);

struct Entry {
  const char* name;
  Call call;
  When when;
  NumberOf number;  // for the calls of one value but kText
  TextOf text;      // for kText
};

void writeEntry(Writer* w, const Entry& e, const VelkAdapter& a, const AdapterLineRecord& r) {
  if (e.call == kText) {
    w->writeUnformattedString(e.name, e.text(a, r));
    return;
  }
  if (e.call == kFeatureTable || e.call == kFeatureTableXML) {
    if (a.getFeatures() == nullptr) return;
    if (e.call == kFeatureTable)
      a.getFeatures()->writeTo(w);
    else
      a.getFeatures()->writeToXML(w);
    return;
  }
  const int64_t v = e.number(a, r);
  switch (e.call) {
    case kBool:
      w->writeBool(e.name, v != 0);
      break;
    case kInt:
      w->writeInt(e.name, static_cast<int>(v));
      break;
    case kUInt:
      w->writeUInt(e.name, static_cast<unsigned>(v));
      break;
    case kShort:
      w->writeShort(e.name, static_cast<short>(v));
      break;
    case kUShort:
      w->writeUShort(e.name, static_cast<unsigned short>(v));
      break;
    case kLong:
      w->writeLong(e.name, static_cast<long>(v));
      break;
    case kULong:
      w->writeULong(e.name, static_cast<unsigned long>(v));
      break;
    case kU64:
      w->writeU64(e.name, static_cast<uint64_t>(v));
      break;
    case kText:
    case kFeatureTable:
    case kFeatureTableXML:
      break;
  }
}

const AdapterLineRecord& noRecord() {
  static const AdapterLineRecord kNoRecord;
  return kNoRecord;
}

}  // namespace

// An entry's value, read from the controller (a) or the stored records (r).
#define NUMBER(expr)                                           \
  []([[maybe_unused]] const VelkAdapter& a,                    \
     [[maybe_unused]] const AdapterLineRecord& r) -> int64_t { \
    return static_cast<int64_t>(expr);                         \
  }
#define TEXT(expr)                          \
  []([[maybe_unused]] const VelkAdapter& a, \
     [[maybe_unused]] const AdapterLineRecord& r) -> const char* { return expr; }

bool VelkAdapter::writesEntry(int when) const {
  const bool fsaLine = getFeature(featVantleArrayController) == 0;
  const bool raid6 = getFeature(featRaid6) || getFeature(featRaid6RS);
  switch (static_cast<When>(when)) {
    case kAlways:
      return true;
    case kFsaLine:
      return fsaLine;
    case kLibraryLine:
      return getFeature(featVantleArrayController) == 1;
    case kRaid1E:
      return getFeature(featRaid1E) != 0;
    case kRaid5EE:
      return getFeature(featRaid5EE) != 0;
    case kRaid6:
      return raid6;
    case kRaid6FsaLine:
      return raid6 && fsaLine;
    case kRaid6RSFsaLine:
      return raid6 && fsaLine && getFeature(featRaid6RS) != 0;
    case kHeatSensor:
      return getFeature(featHeatSensor) != 0;
    case kFairness:
      return getFeature(featFairnessParamSupport) == 1;
    case kMetadead:
      return getFeature(featMetadead) == 1;
  }
  return false;
}

uint32_t VelkAdapter::fairnessDetails(const VelkAdapter& a) {
  return static_cast<uint32_t>(a.fairnessParameterDetails_);
}

void VelkAdapter::writeTo(Writer* w) const {
  Adapter::writeTo(w);
  static const Entry kEntries[] = {
      {"hasFilterDriver", kBool, kAlways, NUMBER(a.hasFilterDriver_), nullptr},
      {"maxConfiguredDrives", kInt, kAlways, NUMBER(static_cast<int>(a.maxConfiguredDrives_)),
       nullptr},
      {"maxGlobalSpares", kInt, kAlways, NUMBER(a.maxGlobalSpares_), nullptr},
      {"deviceVendor", kText, kAlways, nullptr, TEXT(a.deviceVendor_)},
      {"deviceName", kText, kAlways, nullptr, TEXT(a.deviceName_)},
      {"pciVendorID", kInt, kAlways, NUMBER(a.pciVendorID_), nullptr},
      {"pciDeviceID", kInt, kAlways, NUMBER(a.pciDeviceID_), nullptr},
      {"pciSubVendor", kInt, kAlways, NUMBER(a.pciSubVendor_), nullptr},
      {"pciSubDevice", kInt, kAlways, NUMBER(a.pciSubDevice_), nullptr},
      {"reservedInBeginning", kInt, kAlways, NUMBER(a.reservedInBeginning_), nullptr},
      {"reservedInEnd", kInt, kAlways, NUMBER(a.reservedInEnd_), nullptr},
      {"installedMemory", kUInt, kAlways, NUMBER(a.installedMemory_), nullptr},
      {"cacheMemory", kInt, kAlways, NUMBER(static_cast<int>(a.cacheMemory_)), nullptr},
      {"isClustered", kBool, kAlways, NUMBER(a.clustered_), nullptr},
      {"batStatus", kInt, kAlways, NUMBER(a.batStatus_), nullptr},
      {"batTempWarning", kBool, kAlways, NUMBER(a.batTempWarning_), nullptr},
      {"batteryTemperature", kULong, kAlways,
       NUMBER(static_cast<unsigned long>(a.batteryTemperature_)), nullptr},
      {"batReconditionRequired", kBool, kAlways, NUMBER(a.batReconditionRequired_), nullptr},
      {"batFullCapacity", kULong, kAlways, NUMBER(static_cast<unsigned long>(a.batFullCapacity_)),
       nullptr},
      {"batRemainingCapacity", kULong, kAlways,
       NUMBER(static_cast<unsigned long>(a.batRemainingCapacity_)), nullptr},
      {"batCurrentDraw", kULong, kAlways, NUMBER(static_cast<unsigned long>(a.batCurrentDraw_)),
       nullptr},
      {"blbuPresent", kBool, kAlways, NUMBER(a.bLBUPresent_), nullptr},
      {"blbuStatus", kInt, kAlways, NUMBER(a.bLBUStatus_), nullptr},
      {"maxDedicatedSparesPerLogicalDrive", kInt, kAlways,
       NUMBER(static_cast<int>(a.maxDedicatedSparesPerLogicalDrive_)), nullptr},
      {"maxLogicalDriveMembers", kInt, kAlways, NUMBER(static_cast<int>(a.maxLogicalDriveMembers_)),
       nullptr},
      {"maxRaid0Members", kInt, kAlways, NUMBER(static_cast<int>(a.maxRaid0Members_)), nullptr},
      {"maxRaid5Members", kInt, kAlways, NUMBER(static_cast<int>(a.maxRaid5Members_)), nullptr},
      {"maxRaidVolumeMembers", kInt, kAlways, NUMBER(static_cast<int>(a.maxRaidVolumeMembers_)),
       nullptr},
      {"maxSpannedVolumeMembers", kInt, kAlways,
       NUMBER(static_cast<int>(a.maxSpannedVolumeMembers_)), nullptr},
      {"maxRaid1ZADMembers", kInt, kAlways, NUMBER(static_cast<int>(a.maxRaid1ZADMembers_)),
       nullptr},
      {"maxRaid10ZADMembers", kInt, kAlways, NUMBER(static_cast<int>(a.maxRaid10ZADMembers_)),
       nullptr},
      {"maxStripeSize", kInt, kAlways, NUMBER(a.maxStripeSize_), nullptr},
      {"maxTopLevelLogicalDrives", kInt, kAlways, NUMBER(a.maxTopLevelLogicalDrives_), nullptr},
      {"maxSnapshots", kInt, kAlways, NUMBER(a.maxSnapshots_), nullptr},
      {"minStripeSize", kInt, kAlways, NUMBER(a.minStripeSize_), nullptr},
      {"fsaBuildNum", kInt, kAlways, NUMBER(static_cast<int>(static_cast<uint32_t>(a.buildNum_))),
       nullptr},
      {"asyncRescanActive", kBool, kAlways, NUMBER(a.asyncRescanActive_), nullptr},
      {"dataScrubbingActive", kBool, kAlways, NUMBER(a.dataScrubbingActive_), nullptr},
      {"copyBackEnabled", kBool, kAlways, NUMBER(a.copyBackEnabled_), nullptr},
      {"versionMatchStatus", kInt, kAlways, NUMBER(static_cast<int>(a.versionMatchStatus_)),
       nullptr},
      {"maxNumPhy", kULong, kAlways, NUMBER(ul(a.maxNumPhy_)), nullptr},
      {"maxSasPorts", kULong, kAlways, NUMBER(ul(a.maxSasPorts_)), nullptr},
      {"serialNum0", kULong, kAlways, NUMBER(ul(a.serialNum0_)), nullptr},
      {"serialNum1", kULong, kAlways, NUMBER(ul(a.serialNum1_)), nullptr},
      {"serialNumber", kText, kAlways, nullptr, TEXT(a.serialNumString_)},
      {"vpdAssemblyPn", kText, kFsaLine, nullptr, TEXT(a.vpdAssemblyPn_)},
      {"vpdFruPn", kText, kFsaLine, nullptr, TEXT(a.vpdFruPn_)},
      {"vpdBatteryFruPn", kText, kFsaLine, nullptr, TEXT(a.vpdBatteryFruPn_)},
      {"vpdECVersion", kText, kFsaLine, nullptr, TEXT(a.vpdECVersion_)},
      {"fsaApiBuildNum", kULong, kFsaLine, NUMBER(ul(a.fsaApiBuildNum_)), nullptr},
      {"fsaApiVersion", kText, kFsaLine, nullptr, TEXT(a.fsaApiVersion_)},
      {"stagedFwBuildNum", kULong, kFsaLine, NUMBER(ul(a.stagedFwBuildNum_)), nullptr},
      {"stagedFwVersion", kText, kFsaLine, nullptr, TEXT(a.stagedVersion_)},
      {"dataScrubErrCount", kULong, kAlways, NUMBER(ul(a.dataScrubErrCount_)), nullptr},
      {"dataScrubFixedErrCount", kULong, kAlways, NUMBER(ul(a.dataScrubFixedErrCount_)), nullptr},
      {"dataScrubRate", kULong, kAlways, NUMBER(ul(a.dataScrubRate_)), nullptr},
      {"maxRaid1EMembers", kULong, kRaid1E, NUMBER(a.maxRaid1EMembers_), nullptr},
      {"maxRaid5EEMembers", kULong, kRaid5EE, NUMBER(a.maxRaid5EEMembers_), nullptr},
      {"maxRaid6Members", kULong, kRaid6, NUMBER(a.maxRaid6Members_), nullptr},
      {"maxRaid6MajorCycle", kULong, kRaid6FsaLine, NUMBER(ul(r.raid6MajorCycle)), nullptr},
      {"raid6DriveCounts", kText, kRaid6FsaLine, nullptr, TEXT(r.raid6DriveCounts.c_str())},
      {"raid6RSDriveCounts", kText, kRaid6RSFsaLine, nullptr, TEXT(r.raid6RSDriveCounts.c_str())},
      {"maxRaid10Members", kULong, kAlways, NUMBER(ul(r.maxRaid10Members)), nullptr},
      {"maxRaid50Members", kULong, kAlways, NUMBER(ul(r.maxRaid10Members)), nullptr},
      {"maxRaid60Members", kULong, kAlways, NUMBER(ul(r.maxRaid10Members)), nullptr},
      {"heatSensorTemperature", kUShort, kHeatSensor, NUMBER(r.heatSensorTemperature), nullptr},
      {"heatSensorThresholdLo", kUShort, kHeatSensor, NUMBER(r.heatSensorThresholdLo), nullptr},
      {"heatSensorThresholdHi", kULong, kHeatSensor,
       NUMBER(static_cast<unsigned long>(a.hSThresholdHi_)), nullptr},
      {"heatSensorThresholdDead", kULong, kHeatSensor,
       NUMBER(static_cast<unsigned long>(a.hSThresholdDead_)), nullptr},
      {"heatSensorThresholdWarning", kULong, kHeatSensor,
       NUMBER(static_cast<unsigned long>(a.hSThresholdWarning_)), nullptr},
      {"heatSensorThresholdMaxContinous", kULong, kHeatSensor,
       NUMBER(static_cast<unsigned long>(a.hSThresholdMaxContinous_)), nullptr},
      {"fsaAvailability", kInt, kAlways, NUMBER(r.availability), nullptr},
      {"fsaOem", kULong, kAlways, NUMBER(ul(r.oem)), nullptr},
      {"fsaOemId", kULong, kAlways, NUMBER(ul(r.oemId)), nullptr},
      {"fsaSupportedOptions", kULong, kAlways, NUMBER(ul(r.supportedOptions)), nullptr},
      {"fsaSupportedOptions2", kULong, kAlways, NUMBER(ul(r.supportedOptions2)), nullptr},
      {"fsaMaxContainerNumber", kULong, kAlways, NUMBER(ul(r.maxContainerNumber)), nullptr},
      {"fsaMaxAccessibleContainers", kULong, kAlways, NUMBER(ul(r.maxAccessibleContainers)),
       nullptr},
      {"fsaLongSerialNum", kULong, kAlways, NUMBER(ul(r.longSerialNum)), nullptr},
      {"fsaNumOfSnapshots", kULong, kAlways, NUMBER(ul(r.numOfSnapshots)), nullptr},
      {"fsaPCIBusID", kULong, kAlways,
       NUMBER(static_cast<unsigned long>(static_cast<long>(r.pciBusId))), nullptr},
      {"fsaPCIPhysicalSlotNumber", kULong, kAlways, NUMBER(ul(r.pciPhysicalSlotNumber)), nullptr},
      {"fsaPCISlotNumber", kULong, kAlways,
       NUMBER(static_cast<unsigned long>(static_cast<long>(r.pciSlotNumber))), nullptr},
      {"fsaAdapAlarmState", kInt, kAlways, NUMBER(r.adapAlarmState), nullptr},
      {"fsaMaxNumberPorts", kULong, kAlways, NUMBER(ul(r.maxNumberPorts)), nullptr},
      {"fsaNumSasPorts", kULong, kAlways, NUMBER(ul(r.numSasPorts)), nullptr},
      {"fsaMorphSupportMask", kULong, kAlways, NUMBER(ul(r.morphSupportMask)), nullptr},
      {"fsaProcessorClockSpeedInMhz", kULong, kAlways, NUMBER(ul(r.processorClockSpeedInMhz)),
       nullptr},
      {"fsaAdapterMemorySizeInBytes", kULong, kAlways, NUMBER(ul(r.adapterMemorySizeInBytes)),
       nullptr},
      {"fsaAdapterExecutionMemoryInBytes", kULong, kAlways,
       NUMBER(ul(r.adapterExecutionMemoryInBytes)), nullptr},
      {"fsaAdapterBufferMemoryInBytes", kULong, kAlways, NUMBER(ul(r.adapterBufferMemoryInBytes)),
       nullptr},
      {"fsaNumberOfBuses", kULong, kAlways, NUMBER(ul(r.numberOfBuses)), nullptr},
      {"fsaDevicesAvailablePerBus", kULong, kAlways, NUMBER(ul(r.devicesAvailablePerBus)), nullptr},
      {"fsaDeviceCachePolicy", kULong, kAlways, NUMBER(ul(r.deviceCachePolicy)), nullptr},
      {"pmStayAwakeEnabled", kBool, kAlways, NUMBER((r.powerManagementFlags >> 2) & 1), nullptr},
      {"pmEnabled", kBool, kAlways, NUMBER(r.powerManagementFlags & 1), nullptr},
      {"pmDriverSupport", kBool, kAlways, NUMBER((r.powerManagementFlags >> 1) & 1), nullptr},
      {"fsaHostBusType", kInt, kAlways, NUMBER(r.hostBusType), nullptr},
      {"fsaHostBusWidth", kInt, kAlways, NUMBER(r.hostBusWidth), nullptr},
      {"fsaHostBusSpeed", kInt, kAlways, NUMBER(r.hostBusSpeed), nullptr},
      {"hostbustypeversion", kInt, kAlways, NUMBER(static_cast<int>(a.hostBusTypeVersion_)),
       nullptr},
      {"pmStayAwakeDaysSupported", kBool, kAlways, NUMBER(a.pMStayAwakeDaysSupported_), nullptr},
      {"pmStayAwakeMainEnabled", kBool, kAlways, NUMBER(a.pMStayAwakeMainEnabled_), nullptr},
      {"pmStayAwakeDays", kLong, kAlways, NUMBER(a.pMStayAwakeDays_), nullptr},
      {"numQuickstowAssignedDrives", kULong, kAlways, NUMBER(ul(a.numQuickstowAssignedDrives_)),
       nullptr},
      {"maxNumQuickstowAssignedDrives", kULong, kAlways,
       NUMBER(ul(a.maxNumQuickstowAssignedDrives_)), nullptr},
      {"quickstowFlushAndFetchRate", kULong, kAlways, NUMBER(ul(a.quickstowFlushAndFetchRate_)),
       nullptr},
      {"dirtyPageThresholdValue", kULong, kAlways, NUMBER(ul(a.dirtyPageThresholdValue_)), nullptr},
      {"sataNCQSupported", kBool, kAlways, NUMBER(a.sataNCQSupported_), nullptr},
      {"sataNCQEnabled", kBool, kAlways, NUMBER(a.sataNCQEnabled_), nullptr},
      {"isQuickstowDirtyStatus", kBool, kAlways, NUMBER(a.quickstowDirty_), nullptr},
      {"smartStatsSupported", kBool, kAlways, NUMBER(a.smartStatsSupported_), nullptr},
      {"StatisticDataCollectionEnabled", kBool, kAlways, NUMBER(a.statisticDataCollectionEnabled_),
       nullptr},
      {"rBalanceFactor", kULong, kAlways, NUMBER(ul(a.quickstowReadFactor_)), nullptr},
      {"wBalanceFactor", kULong, kAlways, NUMBER(ul(a.quickstowWriteFactor_)), nullptr},
      {"quickstowReadCachePoolSizeSupported", kBool, kAlways,
       NUMBER(a.quickstowReadCachePoolSizeSupported_), nullptr},
      {"quickstowBgCheckEnabled", kBool, kAlways, NUMBER(a.quickstowBgCheckEnabled_), nullptr},
      {"isBackgroundCoherencyCheckStatus", kInt, kAlways,
       NUMBER(static_cast<int>(a.quickstowBgCoherencyCheckStatus_)), nullptr},
      {"quickstowReadCachePoolSize", kU64, kAlways,
       NUMBER(static_cast<uint64_t>(a.quickstowReadCachePoolSize_)), nullptr},
      {"quickstowCapacity", kU64, kAlways, NUMBER(static_cast<uint64_t>(a.quickstowCapacity_)),
       nullptr},
      {"quickstowCapacitySupported", kBool, kAlways, NUMBER(a.quickstowCapacitySupported_),
       nullptr},
      {"maxDiskXtasks", kUInt, kAlways, NUMBER(static_cast<unsigned>(a.maxDiskXtasks_)), nullptr},
      {"maxDiskXtasksSupported", kBool, kAlways, NUMBER(a.maxDiskXtasksSupported_), nullptr},
      {"bsuperCapBUFuelChargeLevel", kUShort, kAlways,
       NUMBER(static_cast<unsigned short>(a.buFuelChargeLevel_)), nullptr},
      {"bsuperCapBUFuelCurrentDraw", kShort, kAlways,
       NUMBER(static_cast<short>(a.buFuelCurrentDraw_)), nullptr},
      {"bsuperCapBUFuelLifeTimeEstimate", kInt, kAlways,
       NUMBER(static_cast<int>(a.buFuelLifeTimeEstimate_)), nullptr},
      {"bsuperCapBUFuelLifeTimeMaxTemperature", kInt, kAlways,
       NUMBER(static_cast<int>(a.buFuelLifeTimeMaxTemperature_)), nullptr},
      {"bsuperCapBUFuelLifeTimeMaxVoltage", kUShort, kAlways,
       NUMBER(static_cast<unsigned short>(a.buFuelLifeTimeMaxVoltage_)), nullptr},
      {"bsuperCapBUFuelVoltage", kUShort, kAlways,
       NUMBER(static_cast<unsigned short>(a.buFuelPresentVoltage_)), nullptr},
      {"bsuperCapBUHealth", kUShort, kAlways, NUMBER(static_cast<unsigned short>(a.buHealth_)),
       nullptr},
      {"bsuperCapSerialNumber", kText, kAlways, nullptr, TEXT(a.buFuelSerialNumber_)},
      {"superCapBUFuelCurrentTemp", kInt, kAlways,
       NUMBER(static_cast<int>(a.buFuelPresentTemperature_)), nullptr},
      {"superCapBUFuelStatus", kInt, kAlways, NUMBER(static_cast<int>(a.buFuelStatus_)), nullptr},
      {"superCapBUFuelTempThreshold", kInt, kAlways,
       NUMBER(static_cast<int>(a.buFuelTemperatureThreshold_)), nullptr},
      {"superCapBUStatus", kInt, kAlways, NUMBER(static_cast<int>(a.buStatus_)), nullptr},
      {"superCapBUStorageStatus", kInt, kAlways, NUMBER(static_cast<int>(a.buStorageStatus_)),
       nullptr},
      {"superCapBULearnStatus", kUInt, kAlways, NUMBER(static_cast<unsigned>(a.buLearnStatus_)),
       nullptr},
      {"superCapBUFuelPresentCapacitance", kUShort, kAlways,
       NUMBER(static_cast<unsigned short>(a.buFuelPresentCapacitance_)), nullptr},
      {"superCapBUTimeToScheduledLearn", kUShort, kAlways,
       NUMBER(static_cast<unsigned short>(a.buTimeToScheduledLearn_)), nullptr},
      {"automaticFailOver", kBool, kAlways, NUMBER(a.autoFailoverEnabled_), nullptr},
      {"cpldVersionLoaded", kU64, kAlways, NUMBER(static_cast<uint64_t>(a.cpldLoadVersion_)),
       nullptr},
      {"cpldVersionInFlash", kU64, kAlways, NUMBER(static_cast<uint64_t>(a.cpldFlashVersion_)),
       nullptr},
      {"seepromVersionLoaded", kU64, kAlways, NUMBER(static_cast<uint64_t>(a.seepromLoadVersion_)),
       nullptr},
      {"seepromVersionInFlash", kU64, kAlways,
       NUMBER(static_cast<uint64_t>(a.seepromFlashVersion_)), nullptr},
      {"fctCustInitStringVersion", kUShort, kAlways,
       NUMBER(static_cast<unsigned short>(a.fctCustInitStringVersion_)), nullptr},
      {"globalPhysicalDevicesWriteCachePolicy", kInt, kAlways,
       NUMBER(a.getFeature(featGlobalPhysicalDevicesWriteCachePolicy)
                  ? static_cast<int>(a.globalPhysicalDevicesWriteCachePolicy_)
                  : 3),
       nullptr},
      {"globalPhysicalDevicesReadCachePolicy", kInt, kAlways,
       NUMBER(a.getFeature(featGlobalPhysicalDevicesReadCachePolicy)
                  ? static_cast<int>(a.globalPhysicalDevicesReadCachePolicy_)
                  : 3),
       nullptr},
      {"globalMaxSASPhyLinkRate", kInt, kAlways,
       NUMBER(a.getFeature(featGlobalMaxSASPhyLinkRate)
                  ? static_cast<int>(a.globalMaxSASPhyLinkRate_)
                  : 13),
       nullptr},
      {"maxSimpleVolumes", kInt, kAlways, NUMBER(static_cast<int>(a.maxSimpleVolumes_)), nullptr},
      {"controllerModeSupportsQuickstow", kBool, kAlways,
       NUMBER(a.controllerModeSupportsQuickstow_), nullptr},
      {"fairnessMode", kUInt, kAlways,
       NUMBER(a.getFeature(featFairnessParamSupport) == 1 ? static_cast<unsigned>(a.fairnessMode_)
                                                          : 0u),
       nullptr},
      {"fainressReadIo256KTo512K", kUInt, kFairness, NUMBER(fairnessDetails(a) & 0xFF), nullptr},
      {"fairnessWriteIo256KTo512K", kUInt, kFairness, NUMBER((fairnessDetails(a) >> 8) & 0xFF),
       nullptr},
      {"fairnessReadIoAbove512K", kUInt, kFairness, NUMBER((fairnessDetails(a) >> 16) & 0xFF),
       nullptr},
      {"fairnessWriteIoAbove512K", kUInt, kFairness, NUMBER((fairnessDetails(a) >> 24) & 0xFF),
       nullptr},
      {"verifyWriteSetting", kInt, kAlways,
       NUMBER(a.getFeature(featVerifyWriteSupport) ? static_cast<int>(a.verifyWriteSetting_) : -1),
       nullptr},
      {"metadeadEnabled", kBool, kMetadead, NUMBER(a.metadeadEnabled_), nullptr},
      // The feature table closes the element.
      {"features", kFeatureTable, kAlways, nullptr, nullptr},
  };
  const AdapterLineRecord& r = line_ ? line_->record() : noRecord();
  for (const Entry& e : kEntries)
    if (writesEntry(e.when)) writeEntry(w, e, *this, r);
}

void VelkAdapter::writeToXML(Writer* w) const {
  Adapter::writeToXML(w);
  // A library controller writes its feature table in place of the
  // first-family settings.
  static const Entry kEntries[] = {
      {"deviceName", kText, kAlways, nullptr, TEXT(a.deviceName_)},
      {"features", kFeatureTableXML, kLibraryLine, nullptr, nullptr},
      {"dataScrubbingActive", kBool, kFsaLine, NUMBER(a.dataScrubbingActive_), nullptr},
      {"dataScrubRate", kULong, kFsaLine, NUMBER(ul(a.dataScrubRate_)), nullptr},
      {"copyBackEnabled", kBool, kFsaLine, NUMBER(a.copyBackEnabled_), nullptr},
      {"pmStayAwakeEnabled", kBool, kFsaLine, NUMBER((r.powerManagementFlags >> 2) & 1), nullptr},
      {"pmEnabled", kBool, kFsaLine, NUMBER(r.powerManagementFlags & 1), nullptr},
      {"pmStayAwakeDaysSupported", kBool, kFsaLine, NUMBER(a.pMStayAwakeDaysSupported_), nullptr},
      {"pmStayAwakeMainEnabled", kBool, kFsaLine, NUMBER(a.pMStayAwakeMainEnabled_), nullptr},
      {"pmStayAwakeDays", kLong, kFsaLine, NUMBER(a.pMStayAwakeDays_), nullptr},
      {"numQuickstowAssignedDrives", kULong, kFsaLine, NUMBER(ul(a.numQuickstowAssignedDrives_)),
       nullptr},
      {"quickstowFlushAndFetchRate", kULong, kFsaLine, NUMBER(ul(a.quickstowFlushAndFetchRate_)),
       nullptr},
      {"dirtyPageThresholdValue", kULong, kFsaLine, NUMBER(ul(a.dirtyPageThresholdValue_)),
       nullptr},
      {"sataNCQSupported", kBool, kFsaLine, NUMBER(a.sataNCQSupported_), nullptr},
      {"sataNCQEnabled", kBool, kFsaLine, NUMBER(a.sataNCQEnabled_), nullptr},
      {"isQuickstowDirtyStatus", kBool, kFsaLine, NUMBER(a.quickstowDirty_), nullptr},
      {"quickstowReadCachePoolSize", kU64, kFsaLine,
       NUMBER(static_cast<uint64_t>(a.quickstowReadCachePoolSize_)), nullptr},
      {"quickstowBgCheckEnabled", kBool, kFsaLine, NUMBER(a.quickstowBgCheckEnabled_), nullptr},
      {"automaticFailOver", kBool, kFsaLine, NUMBER(a.autoFailoverEnabled_), nullptr},
      {"globalMaxSASPhyLinkRate", kInt, kFsaLine,
       NUMBER(static_cast<int>(a.globalMaxSASPhyLinkRate_)), nullptr},
      {"ddrCachePreservationEnabled", kText, kFsaLine, nullptr,
       TEXT(a.dDRCachePreservationEnabled_ ? "Enabled" : "Disabled")},
      {"cpldVersionLoaded", kU64, kFsaLine, NUMBER(static_cast<uint64_t>(a.cpldLoadVersion_)),
       nullptr},
      {"cpldVersionInFlash", kU64, kFsaLine, NUMBER(static_cast<uint64_t>(a.cpldFlashVersion_)),
       nullptr},
      {"seepromVersionLoaded", kU64, kFsaLine, NUMBER(static_cast<uint64_t>(a.seepromLoadVersion_)),
       nullptr},
      {"seepromVersionInFlash", kU64, kFsaLine,
       NUMBER(static_cast<uint64_t>(a.seepromFlashVersion_)), nullptr},
      {"verifyWriteSetting", kInt, kFsaLine, NUMBER(static_cast<int>(a.verifyWriteSetting_)),
       nullptr},
      {"StatisticDataCollectionEnabled", kBool, kAlways, NUMBER(a.statisticDataCollectionEnabled_),
       nullptr},
      {"globalPhysicalDevicesWriteCachePolicy", kInt, kAlways,
       NUMBER(static_cast<int>(a.globalPhysicalDevicesWriteCachePolicy_)), nullptr},
  };
  const AdapterLineRecord& r = line_ ? line_->record() : noRecord();
  for (const Entry& e : kEntries)
    if (writesEntry(e.when)) writeEntry(w, e, *this, r);
}

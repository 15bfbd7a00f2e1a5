// The controller's documents: the full form (every property) and the user
// configuration form (the settings a saved configuration replays).
#include <cstdint>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/model/Writer.h"

namespace {

unsigned long ul(uint64_t v) { return static_cast<unsigned long>(v); }

}  // namespace

void VelkAdapter::writeTo(Writer* w) const {
  Adapter::writeTo(w);
  static const AdapterLineRecord kNoRecord;
  const AdapterLineRecord& r = line_ ? line_->record() : kNoRecord;
  const bool fsaLine = getFeature(featVantleArrayController) == 0;

  w->writeBool("hasFilterDriver", hasFilterDriver_);
  w->writeInt("maxConfiguredDrives", static_cast<int>(maxConfiguredDrives_));
  w->writeInt("maxGlobalSpares", maxGlobalSpares_);
  w->writeUnformattedString("deviceVendor", deviceVendor_);
  w->writeUnformattedString("deviceName", deviceName_);
  w->writeInt("pciVendorID", pciVendorID_);
  w->writeInt("pciDeviceID", pciDeviceID_);
  w->writeInt("pciSubVendor", pciSubVendor_);
  w->writeInt("pciSubDevice", pciSubDevice_);
  w->writeInt("reservedInBeginning", reservedInBeginning_);
  w->writeInt("reservedInEnd", reservedInEnd_);
  w->writeUInt("installedMemory", installedMemory_);
  w->writeInt("cacheMemory", static_cast<int>(cacheMemory_));
  w->writeBool("isClustered", clustered_);
  w->writeInt("batStatus", batStatus_);
  w->writeBool("batTempWarning", batTempWarning_);
  w->writeULong("batteryTemperature", static_cast<unsigned long>(batteryTemperature_));
  w->writeBool("batReconditionRequired", batReconditionRequired_);
  w->writeULong("batFullCapacity", static_cast<unsigned long>(batFullCapacity_));
  w->writeULong("batRemainingCapacity", static_cast<unsigned long>(batRemainingCapacity_));
  w->writeULong("batCurrentDraw", static_cast<unsigned long>(batCurrentDraw_));
  w->writeBool("blbuPresent", bLBUPresent_);
  w->writeInt("blbuStatus", bLBUStatus_);
  w->writeInt("maxDedicatedSparesPerLogicalDrive", static_cast<int>(maxDedicatedSparesPerLogicalDrive_));
  w->writeInt("maxLogicalDriveMembers", static_cast<int>(maxLogicalDriveMembers_));
  w->writeInt("maxRaid0Members", static_cast<int>(maxRaid0Members_));
  w->writeInt("maxRaid5Members", static_cast<int>(maxRaid5Members_));
  w->writeInt("maxRaidVolumeMembers", static_cast<int>(maxRaidVolumeMembers_));
  w->writeInt("maxSpannedVolumeMembers", static_cast<int>(maxSpannedVolumeMembers_));
  w->writeInt("maxRaid1ZADMembers", static_cast<int>(maxRaid1ZADMembers_));
  w->writeInt("maxRaid10ZADMembers", static_cast<int>(maxRaid10ZADMembers_));
  w->writeInt("maxStripeSize", maxStripeSize_);
  w->writeInt("maxTopLevelLogicalDrives", maxTopLevelLogicalDrives_);
  w->writeInt("maxSnapshots", maxSnapshots_);
  w->writeInt("minStripeSize", minStripeSize_);
  w->writeInt("fsaBuildNum", static_cast<int>(static_cast<uint32_t>(buildNum_)));
  w->writeBool("asyncRescanActive", asyncRescanActive_);
  w->writeBool("dataScrubbingActive", dataScrubbingActive_);
  w->writeBool("copyBackEnabled", copyBackEnabled_);
  w->writeInt("versionMatchStatus", static_cast<int>(versionMatchStatus_));
  w->writeULong("maxNumPhy", ul(maxNumPhy_));
  w->writeULong("maxSasPorts", ul(maxSasPorts_));
  w->writeULong("serialNum0", ul(serialNum0_));
  w->writeULong("serialNum1", ul(serialNum1_));
  w->writeUnformattedString("serialNumber", serialNumString_);
  if (fsaLine) {
    w->writeUnformattedString("vpdAssemblyPn", vpdAssemblyPn_);
    w->writeUnformattedString("vpdFruPn", vpdFruPn_);
    w->writeUnformattedString("vpdBatteryFruPn", vpdBatteryFruPn_);
    w->writeUnformattedString("vpdECVersion", vpdECVersion_);
    w->writeULong("fsaApiBuildNum", ul(fsaApiBuildNum_));
    w->writeUnformattedString("fsaApiVersion", fsaApiVersion_);
    w->writeULong("stagedFwBuildNum", ul(stagedFwBuildNum_));
    w->writeUnformattedString("stagedFwVersion", stagedVersion_);
  }
  w->writeULong("dataScrubErrCount", ul(dataScrubErrCount_));
  w->writeULong("dataScrubFixedErrCount", ul(dataScrubFixedErrCount_));
  w->writeULong("dataScrubRate", ul(dataScrubRate_));
  if (getFeature(featRaid1E)) w->writeULong("maxRaid1EMembers", maxRaid1EMembers_);
  if (getFeature(featRaid5EE)) w->writeULong("maxRaid5EEMembers", maxRaid5EEMembers_);
  const bool raid6 = getFeature(featRaid6) || getFeature(featRaid6RS);
  if (raid6) w->writeULong("maxRaid6Members", maxRaid6Members_);
  if (raid6 && fsaLine) {
    w->writeULong("maxRaid6MajorCycle", ul(r.raid6MajorCycle));
    w->writeUnformattedString("raid6DriveCounts", r.raid6DriveCounts.c_str());
    if (getFeature(featRaid6RS)) w->writeUnformattedString("raid6RSDriveCounts", r.raid6RSDriveCounts.c_str());
  }
  w->writeULong("maxRaid10Members", ul(r.maxRaid10Members));
  w->writeULong("maxRaid50Members", ul(r.maxRaid10Members));
  w->writeULong("maxRaid60Members", ul(r.maxRaid10Members));
  if (getFeature(featHeatSensor)) {
    w->writeUShort("heatSensorTemperature", r.heatSensorTemperature);
    w->writeUShort("heatSensorThresholdLo", r.heatSensorThresholdLo);
    w->writeULong("heatSensorThresholdHi", static_cast<unsigned long>(hSThresholdHi_));
    w->writeULong("heatSensorThresholdDead", static_cast<unsigned long>(hSThresholdDead_));
    w->writeULong("heatSensorThresholdWarning", static_cast<unsigned long>(hSThresholdWarning_));
    w->writeULong("heatSensorThresholdMaxContinous", static_cast<unsigned long>(hSThresholdMaxContinous_));
  }
  w->writeInt("fsaAvailability", r.availability);
  w->writeULong("fsaOem", ul(r.oem));
  w->writeULong("fsaOemId", ul(r.oemId));
  w->writeULong("fsaSupportedOptions", ul(r.supportedOptions));
  w->writeULong("fsaSupportedOptions2", ul(r.supportedOptions2));
  w->writeULong("fsaMaxContainerNumber", ul(r.maxContainerNumber));
  w->writeULong("fsaMaxAccessibleContainers", ul(r.maxAccessibleContainers));
  w->writeULong("fsaLongSerialNum", ul(r.longSerialNum));
  w->writeULong("fsaNumOfSnapshots", ul(r.numOfSnapshots));
  w->writeULong("fsaPCIBusID", static_cast<unsigned long>(static_cast<long>(r.pciBusId)));
  w->writeULong("fsaPCIPhysicalSlotNumber", ul(r.pciPhysicalSlotNumber));
  w->writeULong("fsaPCISlotNumber", static_cast<unsigned long>(static_cast<long>(r.pciSlotNumber)));
  w->writeInt("fsaAdapAlarmState", r.adapAlarmState);
  w->writeULong("fsaMaxNumberPorts", ul(r.maxNumberPorts));
  w->writeULong("fsaNumSasPorts", ul(r.numSasPorts));
  w->writeULong("fsaMorphSupportMask", ul(r.morphSupportMask));
  w->writeULong("fsaProcessorClockSpeedInMhz", ul(r.processorClockSpeedInMhz));
  w->writeULong("fsaAdapterMemorySizeInBytes", ul(r.adapterMemorySizeInBytes));
  w->writeULong("fsaAdapterExecutionMemoryInBytes", ul(r.adapterExecutionMemoryInBytes));
  w->writeULong("fsaAdapterBufferMemoryInBytes", ul(r.adapterBufferMemoryInBytes));
  w->writeULong("fsaNumberOfBuses", ul(r.numberOfBuses));
  w->writeULong("fsaDevicesAvailablePerBus", ul(r.devicesAvailablePerBus));
  w->writeULong("fsaDeviceCachePolicy", ul(r.deviceCachePolicy));
  w->writeBool("pmStayAwakeEnabled", (r.powerManagementFlags >> 2) & 1);
  w->writeBool("pmEnabled", r.powerManagementFlags & 1);
  w->writeBool("pmDriverSupport", (r.powerManagementFlags >> 1) & 1);
  w->writeInt("fsaHostBusType", r.hostBusType);
  w->writeInt("fsaHostBusWidth", r.hostBusWidth);
  w->writeInt("fsaHostBusSpeed", r.hostBusSpeed);
  w->writeInt("hostbustypeversion", static_cast<int>(hostBusTypeVersion_));
  w->writeBool("pmStayAwakeDaysSupported", pMStayAwakeDaysSupported_);
  w->writeBool("pmStayAwakeMainEnabled", pMStayAwakeMainEnabled_);
  w->writeLong("pmStayAwakeDays", pMStayAwakeDays_);
  w->writeULong("numQuickstowAssignedDrives", ul(numQuickstowAssignedDrives_));
  w->writeULong("maxNumQuickstowAssignedDrives", ul(maxNumQuickstowAssignedDrives_));
  w->writeULong("quickstowFlushAndFetchRate", ul(quickstowFlushAndFetchRate_));
  w->writeULong("dirtyPageThresholdValue", ul(dirtyPageThresholdValue_));
  w->writeBool("sataNCQSupported", sataNCQSupported_);
  w->writeBool("sataNCQEnabled", sataNCQEnabled_);
  w->writeBool("isQuickstowDirtyStatus", quickstowDirty_);
  w->writeBool("smartStatsSupported", smartStatsSupported_);
  w->writeBool("StatisticDataCollectionEnabled", statisticDataCollectionEnabled_);
  w->writeULong("rBalanceFactor", ul(quickstowReadFactor_));
  w->writeULong("wBalanceFactor", ul(quickstowWriteFactor_));
  w->writeBool("quickstowReadCachePoolSizeSupported", quickstowReadCachePoolSizeSupported_);
  w->writeBool("quickstowBgCheckEnabled", quickstowBgCheckEnabled_);
  w->writeInt("isBackgroundCoherencyCheckStatus", static_cast<int>(quickstowBgCoherencyCheckStatus_));
  w->writeU64("quickstowReadCachePoolSize", static_cast<uint64_t>(quickstowReadCachePoolSize_));
  w->writeU64("quickstowCapacity", static_cast<uint64_t>(quickstowCapacity_));
  w->writeBool("quickstowCapacitySupported", quickstowCapacitySupported_);
  w->writeUInt("maxDiskXtasks", static_cast<unsigned>(maxDiskXtasks_));
  w->writeBool("maxDiskXtasksSupported", maxDiskXtasksSupported_);
  w->writeUShort("bsuperCapBUFuelChargeLevel", static_cast<unsigned short>(buFuelChargeLevel_));
  w->writeShort("bsuperCapBUFuelCurrentDraw", static_cast<short>(buFuelCurrentDraw_));
  w->writeInt("bsuperCapBUFuelLifeTimeEstimate", static_cast<int>(buFuelLifeTimeEstimate_));
  w->writeInt("bsuperCapBUFuelLifeTimeMaxTemperature", static_cast<int>(buFuelLifeTimeMaxTemperature_));
  w->writeUShort("bsuperCapBUFuelLifeTimeMaxVoltage", static_cast<unsigned short>(buFuelLifeTimeMaxVoltage_));
  w->writeUShort("bsuperCapBUFuelVoltage", static_cast<unsigned short>(buFuelPresentVoltage_));
  w->writeUShort("bsuperCapBUHealth", static_cast<unsigned short>(buHealth_));
  w->writeUnformattedString("bsuperCapSerialNumber", buFuelSerialNumber_);
  w->writeInt("superCapBUFuelCurrentTemp", static_cast<int>(buFuelPresentTemperature_));
  w->writeInt("superCapBUFuelStatus", static_cast<int>(buFuelStatus_));
  w->writeInt("superCapBUFuelTempThreshold", static_cast<int>(buFuelTemperatureThreshold_));
  w->writeInt("superCapBUStatus", static_cast<int>(buStatus_));
  w->writeInt("superCapBUStorageStatus", static_cast<int>(buStorageStatus_));
  w->writeUInt("superCapBULearnStatus", static_cast<unsigned>(buLearnStatus_));
  w->writeUShort("superCapBUFuelPresentCapacitance", static_cast<unsigned short>(buFuelPresentCapacitance_));
  w->writeUShort("superCapBUTimeToScheduledLearn", static_cast<unsigned short>(buTimeToScheduledLearn_));
  w->writeBool("automaticFailOver", autoFailoverEnabled_);
  w->writeU64("cpldVersionLoaded", static_cast<uint64_t>(cpldLoadVersion_));
  w->writeU64("cpldVersionInFlash", static_cast<uint64_t>(cpldFlashVersion_));
  w->writeU64("seepromVersionLoaded", static_cast<uint64_t>(seepromLoadVersion_));
  w->writeU64("seepromVersionInFlash", static_cast<uint64_t>(seepromFlashVersion_));
  w->writeUShort("fctCustInitStringVersion", static_cast<unsigned short>(fctCustInitStringVersion_));
  w->writeInt("globalPhysicalDevicesWriteCachePolicy",
              getFeature(featGlobalPhysicalDevicesWriteCachePolicy)
                  ? static_cast<int>(globalPhysicalDevicesWriteCachePolicy_)
                  : 3);
  w->writeInt("globalPhysicalDevicesReadCachePolicy",
              getFeature(featGlobalPhysicalDevicesReadCachePolicy)
                  ? static_cast<int>(globalPhysicalDevicesReadCachePolicy_)
                  : 3);
  w->writeInt("globalMaxSASPhyLinkRate",
              getFeature(featGlobalMaxSASPhyLinkRate) ? static_cast<int>(globalMaxSASPhyLinkRate_) : 13);
  w->writeInt("maxSimpleVolumes", static_cast<int>(maxSimpleVolumes_));
  w->writeBool("controllerModeSupportsQuickstow", controllerModeSupportsQuickstow_);
  const bool fairness = getFeature(featFairnessParamSupport) == 1;
  w->writeUInt("fairnessMode", fairness ? static_cast<unsigned>(fairnessMode_) : 0u);
  if (fairness) {
    const auto details = static_cast<uint32_t>(fairnessParameterDetails_);
    w->writeUInt("fainressReadIo256KTo512K", details & 0xFF);
    w->writeUInt("fairnessWriteIo256KTo512K", (details >> 8) & 0xFF);
    w->writeUInt("fairnessReadIoAbove512K", (details >> 16) & 0xFF);
    w->writeUInt("fairnessWriteIoAbove512K", (details >> 24) & 0xFF);
  }
  w->writeInt("verifyWriteSetting", getFeature(featVerifyWriteSupport) ? static_cast<int>(verifyWriteSetting_) : -1);
  if (getFeature(featMetadead) == 1) w->writeBool("metadeadEnabled", metadeadEnabled_);
  if (getFeatures() != nullptr) getFeatures()->writeTo(w);
}

void VelkAdapter::writeToXML(Writer* w) const {
  Adapter::writeToXML(w);
  w->writeUnformattedString("deviceName", deviceName_);
  if (getFeature(featVantleArrayController) == 1) {
    if (getFeatures() != nullptr) getFeatures()->writeToXML(w);
  } else {
    static const AdapterLineRecord kNoRecord;
    const AdapterLineRecord& r = line_ ? line_->record() : kNoRecord;
    w->writeBool("dataScrubbingActive", dataScrubbingActive_);
    w->writeULong("dataScrubRate", ul(dataScrubRate_));
    w->writeBool("copyBackEnabled", copyBackEnabled_);
    w->writeBool("pmStayAwakeEnabled", (r.powerManagementFlags >> 2) & 1);
    w->writeBool("pmEnabled", r.powerManagementFlags & 1);
    w->writeBool("pmStayAwakeDaysSupported", pMStayAwakeDaysSupported_);
    w->writeBool("pmStayAwakeMainEnabled", pMStayAwakeMainEnabled_);
    w->writeLong("pmStayAwakeDays", pMStayAwakeDays_);
    w->writeULong("numQuickstowAssignedDrives", ul(numQuickstowAssignedDrives_));
    w->writeULong("quickstowFlushAndFetchRate", ul(quickstowFlushAndFetchRate_));
    w->writeULong("dirtyPageThresholdValue", ul(dirtyPageThresholdValue_));
    w->writeBool("sataNCQSupported", sataNCQSupported_);
    w->writeBool("sataNCQEnabled", sataNCQEnabled_);
    w->writeBool("isQuickstowDirtyStatus", quickstowDirty_);
    w->writeU64("quickstowReadCachePoolSize", static_cast<uint64_t>(quickstowReadCachePoolSize_));
    w->writeBool("quickstowBgCheckEnabled", quickstowBgCheckEnabled_);
    w->writeBool("automaticFailOver", autoFailoverEnabled_);
    w->writeInt("globalMaxSASPhyLinkRate", static_cast<int>(globalMaxSASPhyLinkRate_));
    w->writeUnformattedString("ddrCachePreservationEnabled", dDRCachePreservationEnabled_ ? "Enabled" : "Disabled");
    w->writeU64("cpldVersionLoaded", static_cast<uint64_t>(cpldLoadVersion_));
    w->writeU64("cpldVersionInFlash", static_cast<uint64_t>(cpldFlashVersion_));
    w->writeU64("seepromVersionLoaded", static_cast<uint64_t>(seepromLoadVersion_));
    w->writeU64("seepromVersionInFlash", static_cast<uint64_t>(seepromFlashVersion_));
    w->writeInt("verifyWriteSetting", static_cast<int>(verifyWriteSetting_));
  }
  w->writeBool("StatisticDataCollectionEnabled", statisticDataCollectionEnabled_);
  w->writeInt("globalPhysicalDevicesWriteCachePolicy", static_cast<int>(globalPhysicalDevicesWriteCachePolicy_));
}

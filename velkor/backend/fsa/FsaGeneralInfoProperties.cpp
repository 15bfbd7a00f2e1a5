// The property blocks that go with the general information's feature bits:
// heat sensor, power management, SSD cache, backup unit, BIOS settings,
// out-of-band interface, fairness and the other settings the record carries.
#include <cstring>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"

namespace {

bool bit(uint32_t word, int n) { return (word >> n) & 1u; }

}  // namespace

void FsaAdapterLine::applyPropertyBlocks(VelkAdapter& a, const FSA_GENERAL_INFO2& i) {
  auto set = [&](FeatureEnum f, int v = 1) { a.setFeature(f, v); };
  const uint32_t o1 = i.optionsWord, o2 = i.featureWord, o4 = i.supportedOptions2, o5 = i.supportedOptions3;

  if (bit(o1, 19)) {
    set(featHeatSensor);
    a.hSTemperature_ = i.heatSinkTemperature;
    a.hSThresholdLo_ = i.heatSinkLowThreshold;
    a.hSThresholdHi_ = i.heatSinkHighThreshold;
  }
  if (bit(o2, 7)) {
    uint8_t wwn[8];
    std::memcpy(wwn, &i.expander0Wwn, 8);
    a.setOnBoardExpandersWWN(0, wwn);
    std::memcpy(wwn, &i.expander1Wwn, 8);
    a.setOnBoardExpandersWWN(1, wwn);
  }
  if (bit(o2, 15)) {
    a.sataHDCacheMode_ = static_cast<EnumHardDriveCacheMode>(bit(i.cachePolicy, 1) ? 0 : 1);
    a.sasHDCacheMode_ = static_cast<EnumHardDriveCacheMode>(bit(i.cachePolicy, 0) ? 0 : 1);
  }

  set(featPerformanceMode, 0);
  a.performanceMode_ = static_cast<decltype(a.performanceMode_)>(i.performanceMode);
  a.supportedPerformanceModes_ = static_cast<decltype(a.supportedPerformanceModes_)>(i.supportedPerformanceModes);
  a.functionalMode_ = static_cast<decltype(a.functionalMode_)>(i.functionalMode);
  a.defaultLDTaskPriority_ = static_cast<decltype(a.defaultLDTaskPriority_)>(i.defaultTaskPriority);
  a.controllerModeSupportsQuickstow_ = i.dynamicBit49_4 != 0;

  if (bit(o1, 26)) {
    set(featAdapterStats);
    set(featAdapterStatsDataCollectionMode);
    a.statisticDataCollectionEnabled_ = i.dynamicBit48_4 != 0;
  }
  a.pMSpinupInternalLimit_ = static_cast<decltype(a.pMSpinupInternalLimit_)>(i.internalSpinUpLimit);
  a.pMSpinupExternalLimit_ = static_cast<decltype(a.pMSpinupExternalLimit_)>(i.externalSpinUpLimit);
  if (bit(o4, 2) && bit(i.powerManagementFlags, 1)) {
    if (bit(i.powerManagementFlags, 0)) {
      set(featPowerManagement);
      a.pMStayAwakeStart_ = static_cast<decltype(a.pMStayAwakeStart_)>(i.stayAwakeStart);
      a.pMStayAwakeEnd_ = static_cast<decltype(a.pMStayAwakeEnd_)>(i.stayAwakeEnd);
      a.pMStayAwakeMainEnabled_ = bit(i.powerManagementFlags, 6);
      a.pMStayAwakeDaysSupported_ = bit(i.powerManagementFlags, 5);
      if (i.stayAwakeDays != 0) a.pMStayAwakeDays_ = i.stayAwakeDays;
    } else {
      set(featPowerManagement, -1);
    }
  }
  if (bit(o4, 6)) {
    set(featQuickstowSupport);
    a.numQuickstowAssignedDrives_ = i.dynamicByte53;
    a.maxNumQuickstowAssignedDrives_ = i.maxCacheDrives;
  }
  if (bit(o4, 15)) {
    set(featQuickstowWriteCacheSupport);
    a.numQuickstowAssignedDrives_ = i.dynamicByte53;
    a.maxNumQuickstowAssignedDrives_ = i.maxCacheDrives;
    a.dirtyPageThresholdValue_ = static_cast<uint16_t>(i.dynamicByte120);
  }
  if (bit(o4, 7)) {
    set(featQuickstowFlushAndFetchRate);
    a.quickstowFlushAndFetchRate_ = static_cast<uint16_t>(i.dynamicHalfWord54);
  }
  if (bit(o4, 9)) {
    set(featQuickstowRWFactor);
    takeQuickstowFactors(a, i);
  }
  if (bit(i.dynamicFlagByte, 7)) {
    a.sataNCQSupported_ = true;
    a.sataNCQEnabled_ = i.dynamicBit48_5 != 0;
  }
  if (bit(o4, 10)) a.quickstowReadCachePoolSizeSupported_ = true;
  if (bit(o4, 12)) {
    a.quickstowCapacitySupported_ = true;
    a.quickstowCapacity_ = static_cast<decltype(a.quickstowCapacity_)>(i.maxCacheCapacity);
  }
  if (bit(o4, 13)) {
    a.maxDiskXtasksSupported_ = true;
    a.maxDiskXtasks_ = i.maxDiskTasks;
  }
  set(featHBAMode, bit(o4, 16) ? 1 : 0);

  set(featSuperCapTempThreshold, 0);
  set(featSuperCapManager, 0);
  set(featSuperCapLifeEstimation, 0);
  if (bit(i.backupUnitFlags, 2)) set(featSuperCapTempThreshold);
  if (bit(i.backupUnitFlags, 0)) {
    set(featSuperCapManager);
    takeBackupUnitValues(a, i);
    if (bit(i.backupUnitFlags, 5)) {
      set(featSuperCapLifeEstimation);
      size_t k = 0;
      for (; k < 15 && i.backupUnitSerialNumber[k] != 0; ++k) {
        const auto c = static_cast<uint32_t>(i.backupUnitSerialNumber[k]);
        a.buFuelSerialNumber_[k] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
      }
      a.buFuelSerialNumber_[k] = '\0';
    }
    set(featSuperCapLearnStatus, 0);
    if (bit(i.backupUnitFlags, 6)) set(featSuperCapLearnStatus);
  }

  for (FeatureEnum f : {featQS7Supported, featQS7RaidSV, featQS7Raid0, featQS7Raid1, featQS7Raid1E, featQS7Raid5,
                        featQS7PowerManagement, featQS7ForceOnline}) {
    set(f, 0);
  }
  if (bit(o4, 17)) {
    set(featQS7Supported);
    // The Quickstow options are the second byte of the dynamic option bits.
    a.quickstowBgCheckEnabled_ = bit(i.dynamicOptionBits, 8 + 3);
    a.quickstowFlushAndFetchRate_ = static_cast<uint16_t>(i.dynamicHalfWord54);
    takeQuickstowFactors(a, i);
    // The Quickstow feature flags and capacity come from
    // FsaGetQuickstowFeatures, which the interface does not offer yet: the
    // QS7 level features stay 0, as after a failed read.
  }

  if (bit(o4, 21)) {
    set(featCpldUpdate);
    a.cpldLoadVersion_ = i.cpldLoadedVersion;
    a.cpldFlashVersion_ = i.cpldFlashVersion;
  }
  if (bit(o4, 22)) set(featSeepromUpdateFeature);
  if (i.supplementVersion > 13) {
    set(featSeepromVersion);
    a.seepromLoadVersion_ = i.seepromLoadedVersion;
    a.seepromFlashVersion_ = i.seepromFlashVersion;
  }
  if (o5 != 0) {
    set(featFctCustInitStringVersion);
    a.fctCustInitStringVersion_ = i.customisationVersion;
  }
  if (i.cpldVersionsValid != 0) set(featUARTControlSupport);
  if (bit(o4, 24)) {
    set(featDDRCachePreservation);
    a.dDRCacheState_ = static_cast<decltype(a.dDRCacheState_)>(i.cachePreservationState);
    a.dDRCachePreservationEnabled_ = i.cachePreservationEnabled != 0;
  }
  if (bit(o4, 25)) {
    set(featSmartHistoryLog);
    a.monitorLogSeverityLevel_ = static_cast<decltype(a.monitorLogSeverityLevel_)>(i.historyLogLevel);
    a.maxCompiledMonitorLogSeverityLevel_ =
        static_cast<decltype(a.maxCompiledMonitorLogSeverityLevel_)>(i.compiledMaxHistoryLogLevel);
  }
  if (bit(o4, 27)) {
    set(featGlobalMaxSASPhyLinkRate);
    a.globalMaxSASPhyLinkRate_ = static_cast<decltype(a.globalMaxSASPhyLinkRate_)>(i.maxSasLinkRate);
  }
  if (bit(o2, 30)) {
    set(featCtrlASettings);
    a.runtimeBIOSEnabled_ = i.dynamicBit49_5 != 0;
    a.arrayBBSSupportEnabled_ = i.dynamicBit49_6 != 0;
    a.physicalDrivesDisplayedDuringPOSTEnabled_ = i.dynamicBit49_7 != 0;
    a.backPlaneMode_ = i.backplaneMode;
    a.biosHaltMissingDriveCount_ = i.driveCount;
  }
  if (bit(o1, 25)) {
    set(featVantleHBASupport);
    set(featMorphRaid5ToRaid5, 0);
    set(featMorphRaid0ToRaid0, 0);
    set(featMorphRaid10ToRaid10, 0);
    a.transitMode_ = static_cast<int32_t>(i.transitMode);
  }
  if (bit(o5, 5)) {
    set(featOBSISupport);
    takeObsiValues(a, i);
  }
  if (bit(i.fairnessValid, 0)) {
    set(featFairnessParamSupport);
    a.fairnessMode_ = static_cast<decltype(a.fairnessMode_)>(
        i.fairnessMode == 1 ? 2 : i.fairnessMode == 2 ? 3 : i.fairnessMode == 0 ? 1 : 0);
    uint32_t details = 0;
    for (int k = 0; k < 4; ++k) details |= static_cast<uint32_t>(i.fairnessParameters[k]) << (8 * k);
    a.fairnessParameterDetails_ = static_cast<int32_t>(details);
  }
  if (bit(o5, 12)) {
    set(featVerifyWriteSupport);
    a.verifyWriteSetting_ = static_cast<decltype(a.verifyWriteSetting_)>(i.verifyWriteSetting);
  }
  if (bit(o5, 17)) {
    set(featSaveCustomDefaults);
    a.saveCustomDefaultSetting_ = i.customDefaultsSetting;
  } else {
    a.saveCustomDefaultSetting_ = -1;
  }
  if (bit(o5, 16)) {
    set(featSmartPoll);
    a.smartPollSetting_ = static_cast<decltype(a.smartPollSetting_)>(i.smartPollSetting);
  } else {
    a.smartPollSetting_ = static_cast<decltype(a.smartPollSetting_)>(-1);
  }
  if (bit(o5, 19)) {
    set(featMetadead);
    a.metadeadEnabled_ = i.dynamicBit50_6 != 0;
  }
}

void FsaAdapterLine::takeObsiValues(VelkAdapter& a, const FSA_GENERAL_INFO2& i) {
  a.obsiClockStretch_ = i.obsiBit3 != 0;
  a.obsiSlaveAddr_ = i.obsiAddress;
  a.obsiFrequency_ = static_cast<decltype(a.obsiFrequency_)>(i.obsiFrequency);
  a.obsiSupportedProtocol_ = static_cast<decltype(a.obsiSupportedProtocol_)>(i.obsiBit5);
  a.obsiConfig_ = i.obsiSettings;
  a.obsiEnable_ = i.obsiFrequency != 0;
}

void FsaAdapterLine::takeBackupUnitValues(VelkAdapter& a, const FSA_GENERAL_INFO2& i) {
  a.buStatus_ = static_cast<decltype(a.buStatus_)>(i.backupUnitStatus);
  a.buFuelStatus_ = static_cast<decltype(a.buFuelStatus_)>(i.backupUnitFuelStatus);
  a.buStorageStatus_ = static_cast<decltype(a.buStorageStatus_)>(i.backupUnitStorageStatus);
  a.buFuelPresentTemperature_ = i.backupUnitTemperature;
  // The ten readings: temperature threshold, lifetime maximum and minimum
  // temperature, then present voltage, voltage, lifetime maximum voltage,
  // current draw, maximum current draw, health and error code.
  const int16_t* v = i.backupUnitValues;
  a.buFuelTemperatureThreshold_ = v[0];
  a.buFuelLifeTimeMaxTemperature_ = v[1];
  a.buFuelLifeTimeMinTemperature_ = v[2];
  a.buFuelPresentVoltage_ = static_cast<uint16_t>(v[3]);
  a.buFuelMaxVoltage_ = static_cast<uint16_t>(v[4]);
  a.buFuelLifeTimeMaxVoltage_ = static_cast<uint16_t>(v[5]);
  a.buFuelCurrentDraw_ = v[6];
  a.buFuelMaxCurrentDraw_ = v[7];
  a.buHealth_ = static_cast<uint16_t>(v[8]);
  a.buErrorCode_ = static_cast<uint16_t>(v[9]);
  if (bit(i.backupUnitFlags, 5)) {  // charge level and life estimate
    a.buFuelChargeLevel_ = static_cast<uint16_t>(i.backupUnitChargeLevel);
    a.buFuelLifeTimeEstimate_ = i.backupUnitTimeEstimate;
  }
  if (bit(i.backupUnitFlags, 6)) {  // learn cycle
    a.buLearnStatus_ = i.backupUnitLearnStatus;
    a.buFuelPresentCapacitance_ = static_cast<uint16_t>(i.backupUnitCapacitance);
    a.buTimeToScheduledLearn_ = static_cast<uint16_t>(i.backupUnitLearnTime);
  }
}

void FsaAdapterLine::takeQuickstowFactors(VelkAdapter& a, const FSA_GENERAL_INFO2& i) {
  // Signed bytes, widened with their sign.
  a.quickstowReadFactor_ = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(i.dynamicByte58)));
  a.quickstowWriteFactor_ = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(i.dynamicByte59)));
}

// The refresh of a first-family controller: the general information is read
// again from the adapter's cached record and its changeable part is taken
// into the controller's properties. A read that fails closes the adapter
// and is reported, so that the controller shows Inaccessible and the caller
// learns of the failure; the next open starts afresh.
#include <memory>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaChildSource.h"
#include "velkor/fsa/adapter/GeneralInfo.h"
#include "velkor/support/StorDebug.h"

namespace {

bool dynBit(uint32_t word, int n) { return (word >> n) & 1u; }

}  // namespace

Ret FsaAdapterLine::refresh(VelkAdapter& adapter) {
  Ret ret(0);
  if (handle_ == nullptr) return ret;
  auto info = std::make_unique<FSA_GENERAL_INFO2>();
  const FSA_STATUS status = FsaGetGeneralInformation2Ex(handle_, 0, info.get(), 1);
  if (status != 1) {
    VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaGetGeneralInformation2Ex()",
                    status);
    close(adapter);
    ret.returnCode = Ret::kApiFailure;
    ret.apiReturnCode = status;
    return ret;
  }
  adapter.adapterStatus_ = static_cast<EnumControllerStatus>(0);
  setAdapterDynamicProperties(adapter, *info);
  const std::unique_ptr<FsaChildSource> source = fsaLibrarySource(handle_);
  refreshAlarmState(adapter, *source);
  return ret;
}

void FsaAdapterLine::setAdapterDynamicProperties(VelkAdapter& a, const FSA_GENERAL_INFO2& i) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::setAdapterDynamicProperties()");
  auto set = [&](FeatureEnum f, int v = 1) { a.setFeature(f, v); };
  const uint32_t o1 = i.optionsWord, o2 = i.featureWord, o4 = i.supportedOptions2, o5 = i.supportedOptions3;

  a.defaultLDTaskPriority_ = static_cast<decltype(a.defaultLDTaskPriority_)>(i.defaultTaskPriority);
  a.performanceMode_ = static_cast<decltype(a.performanceMode_)>(i.performanceMode);
  a.functionalMode_ = static_cast<decltype(a.functionalMode_)>(i.functionalMode);

  set(featOBSISupport, 0);
  if (dynBit(o5, 5)) {
    set(featOBSISupport);
    takeObsiValues(a, i);
  }

  if (dynBit(i.backupUnitFlags, 0)) {
    set(featSuperCapManager);
    takeBackupUnitValues(a, i);
  }

  if (dynBit(o4, 2) && dynBit(i.powerManagementFlags, 0) && dynBit(i.powerManagementFlags, 1)) {
    a.pMStayAwakeStart_ = static_cast<decltype(a.pMStayAwakeStart_)>(i.stayAwakeStart);
    a.pMStayAwakeEnd_ = static_cast<decltype(a.pMStayAwakeEnd_)>(i.stayAwakeEnd);
    a.pMSpinupInternalLimit_ = static_cast<decltype(a.pMSpinupInternalLimit_)>(i.internalSpinUpLimit);
    a.pMSpinupExternalLimit_ = static_cast<decltype(a.pMSpinupExternalLimit_)>(i.externalSpinUpLimit);
    a.pMStayAwakeMainEnabled_ = dynBit(i.powerManagementFlags, 6);
    if (dynBit(i.powerManagementFlags, 5)) a.pMStayAwakeDaysSupported_ = true;
    if (i.stayAwakeDays != 0) a.pMStayAwakeDays_ = i.stayAwakeDays;
  }

  if (dynBit(o4, 15)) {
    a.numQuickstowAssignedDrives_ = i.dynamicByte53;
    a.maxNumQuickstowAssignedDrives_ = i.maxCacheDrives;
    a.dirtyPageThresholdValue_ = static_cast<uint16_t>(i.dynamicByte120);
  }
  if (dynBit(o4, 7)) a.quickstowFlushAndFetchRate_ = static_cast<uint16_t>(i.dynamicHalfWord54);
  if (dynBit(o1, 26)) a.statisticDataCollectionEnabled_ = i.dynamicBit48_4 != 0;
  if (dynBit(o4, 9)) {
    set(featQuickstowRWFactor);
    takeQuickstowFactors(a, i);
  }
  if (dynBit(o4, 17)) {
    set(featQS7Supported);
    a.quickstowBgCheckEnabled_ = dynBit(i.dynamicOptionBits, 8 + 3);
    a.quickstowFlushAndFetchRate_ = static_cast<uint16_t>(i.dynamicHalfWord54);
    takeQuickstowFactors(a, i);
  }
  if (dynBit(i.dynamicFlagByte, 7)) {
    a.sataNCQSupported_ = true;
    a.sataNCQEnabled_ = i.dynamicBit48_5 != 0;
  }

  if (dynBit(o4, 26)) {
    const auto policy = static_cast<decltype(a.globalPhysicalDevicesWriteCachePolicy_)>(i.cachePolicy);
    // A changed policy calls for the hard drives' own refresh, which is not
    // built yet: the drives keep the values of their build.
    a.globalPhysicalDevicesWriteCachePolicy_ = policy;
  }

  if (dynBit(o4, 24)) {
    a.dDRCacheState_ = static_cast<decltype(a.dDRCacheState_)>(i.cachePreservationState);
    a.dDRCachePreservationEnabled_ = i.cachePreservationEnabled != 0;
  }
  if (dynBit(o4, 27)) a.globalMaxSASPhyLinkRate_ = static_cast<decltype(a.globalMaxSASPhyLinkRate_)>(i.maxSasLinkRate);
  if (dynBit(o5, 12)) a.verifyWriteSetting_ = static_cast<decltype(a.verifyWriteSetting_)>(i.verifyWriteSetting);

  // The copy-back, automatic fail-over and data-scrub reads are left as the
  // open leaves them: the interface does not offer those calls yet.
  const std::unique_ptr<FsaChildSource> source = fsaLibrarySource(handle_);
  refreshBatteryState(a, *source);

  if (dynBit(o2, 30)) {
    a.runtimeBIOSEnabled_ = i.dynamicBit49_5 != 0;
    a.arrayBBSSupportEnabled_ = i.dynamicBit49_6 != 0;
    a.physicalDrivesDisplayedDuringPOSTEnabled_ = i.dynamicBit49_7 != 0;
    a.backPlaneMode_ = i.backplaneMode;
    a.biosHaltMissingDriveCount_ = i.driveCount;
  }
  if (dynBit(o1, 19)) {
    a.hSTemperature_ = i.heatSinkTemperature;
    a.hSThresholdLo_ = i.heatSinkLowThreshold;
    a.hSThresholdHi_ = i.heatSinkHighThreshold;
  }

  // The record as the interface fills it carries no rescan status; the
  // property keeps the value the open gave it.
  a.smartPollSetting_ = static_cast<decltype(a.smartPollSetting_)>(i.smartPollSetting);
  a.saveCustomDefaultSetting_ = i.customDefaultsSetting;
  if (dynBit(o5, 19)) {
    set(featMetadead);
    a.metadeadEnabled_ = i.dynamicBit50_6 != 0;
  }
}

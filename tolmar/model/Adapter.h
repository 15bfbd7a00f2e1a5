// The controller facade: every operation forwards to the controller's data
// object (AdapterData), whose implementation over the firmware interface is
// AdapterDataKfx.
#pragma once

#include <cstdint>

#include "tolmar/model/AdapterQueryTypes.h"
#include "tolmar/model/ControllerDataTypes.h"
#include "tolmar/model/RaidElement.h"

namespace tolmar {

namespace json {
class Object;
}
class VirtualDisk;
class PhysicalDevice;

class AdapterData : public RaidElementData {
 public:
  using RaidElementData::RaidElementData;

  // Identity and compatibility.
  virtual int32_t getOem(int32_t* out) = 0;
  virtual int32_t doesAppNeedToBeUpdated(uint8_t* flag, uint16_t* fwVersion,
                                         uint16_t* appVersion) = 0;
  virtual int32_t doesFwNeedToBeUpdated(uint8_t* flag, uint16_t* fwVersion,
                                        uint16_t* appVersion) = 0;
  // The 2488-byte controller information record.
  virtual int32_t getControllerInfo(uint8_t* out) = 0;

  // Configuration rules and limits.
  virtual int32_t isAllowHDDSSDMix(uint8_t* out) = 0;
  virtual int32_t isAllowMixInLd(uint8_t* out) = 0;
  virtual int32_t isAllowSSDMixInLd(uint8_t* out) = 0;
  virtual int32_t getMaxAllowedVd(uint8_t* out) = 0;
  virtual int32_t isNewFrnCfgAPISupported(uint8_t* out) = 0;
  virtual int32_t isEnhancedRaid1Esupported(uint8_t* out) = 0;
  virtual int32_t isSRL03Supported(uint8_t* out) = 0;

  // Show sections: each fills the caller's object, one member per row.
  virtual int32_t getShowBasic(json::Object& out) = 0;
  virtual int32_t getShowVersion(json::Object& out) = 0;
  virtual int32_t getShowBus(json::Object& out) = 0;
  virtual int32_t getShowPendingImages(json::Object& out) = 0;
  virtual int32_t getShowStatus(json::Object& out) = 0;
  virtual int32_t getShowSupportedAdpOperations(json::Object& out) = 0;
  virtual int32_t getSecureEKMSDetails(json::Object& out) = 0;
  virtual int32_t getShowSupportedPDOperations(json::Object& out) = 0;
  virtual int32_t getShowSupportedVDOperations(json::Object& out) = 0;
  virtual int32_t getShowClusterInfo(json::Object& out) = 0;
  virtual int32_t getShowHwConfig(json::Object& out) = 0;
  virtual int32_t getShowPolicies(json::Object& out) = 0;
  virtual int32_t getShowBoot(json::Object& out) = 0;
  virtual int32_t getShowDefaults(json::Object& out) = 0;
  virtual int32_t getShowCapabilities(json::Object& out) = 0;
  virtual int32_t getShowNextSchdTask(json::Object& out) = 0;
  virtual int32_t getSecureBootDetails(json::Object& out) = 0;

  // Boot device: the caller owns the id it receives (null: no boot virtual drive).
  virtual int32_t getBootVdId(VdId** out) = 0;
  // 0xFFFF when no boot drive is set.
  virtual int32_t getBootPdDevId(uint16_t* out) = 0;
  virtual int32_t getMaxConfigurableSSCSize(uint16_t* out) = 0;
  virtual int32_t getCurrentSSCSize(uint16_t* out) = 0;

  // --- Properties record, property getters and setters, versions, battery,
  // alarm, cache flush, factory defaults, event log, BIOS data, patrol read,
  // consistency-check schedule, capabilities and limits, multiplexer,
  // connectors, PHYs and lanes, configuration and manufacturing pages,
  // security keys, diagnostics, shutdown and restart.
#define CTLR_DATA_OP(name, params, args) virtual int32_t name params = 0;
#define CTLR_DATA_FN(type, name, params, args) virtual type name params = 0;
#include "tolmar/model/ControllerDataOps.def"
#undef CTLR_DATA_OP
#undef CTLR_DATA_FN
  // --- (end of properties and settings)

  // --- Capability and count queries, power-saving, snapshot, locate,
  // copyback and performance settings, preserved cache, AEC, DPM, lock keys,
  // target lists, maintenance, image components and dual images, basic
  // controller information, PHY link speeds and loop-back, second-set
  // queries and settings, HA, auto-configuration, personality, snapshot dump,
  // out-of-band, NVMe repair, platform security and manufacturing pages.
#define ADQ_GET(name, T, rec, off, width, shift, mask, kind, log) virtual int32_t name(T* out) = 0;
#define ADQ_IS(name, rec, off, shift, mask, kind, fail, log) virtual int32_t name() = 0;
#define ADQ_SET(name, T, rec, off, width, shift, mask, kind, log) virtual int32_t name(T value) = 0;
#define ADQ_SETP(name, T, rec, off, width, shift, mask, kind, log) \
  virtual int32_t name(T* value) = 0;
#define ADQ_OP(name, params, args) virtual int32_t name params = 0;
#define ADQ_IFACE(name, params, args) virtual int32_t name params = 0;
#include "tolmar/model/AdapterQueries.def"
  // --- (end of queries and commands)

  // --- Foreign configurations, adding and committing virtual drives, spin-up.
  // --- (end of configuration)
};

class Adapter : public RaidElement {
 public:
  static RaidElement* create(RaidElementData* data, Controller* controller);
  Adapter(AdapterData* data, Controller* controller);

  AdapterData* getAdapterData() const { return data_; }

  int32_t getOem(int32_t* out) { return data_->getOem(out); }
  int32_t doesAppNeedToBeUpdated(uint8_t* flag, uint16_t* fw, uint16_t* app) {
    return data_->doesAppNeedToBeUpdated(flag, fw, app);
  }
  int32_t doesFwNeedToBeUpdated(uint8_t* flag, uint16_t* fw, uint16_t* app) {
    return data_->doesFwNeedToBeUpdated(flag, fw, app);
  }
  int32_t getControllerInfo(uint8_t* out) { return data_->getControllerInfo(out); }
  int32_t isAllowHDDSSDMix(uint8_t* out) { return data_->isAllowHDDSSDMix(out); }
  int32_t isAllowMixInLd(uint8_t* out) { return data_->isAllowMixInLd(out); }
  int32_t isAllowSSDMixInLd(uint8_t* out) { return data_->isAllowSSDMixInLd(out); }
  int32_t getMaxAllowedVd(uint8_t* out) { return data_->getMaxAllowedVd(out); }
  int32_t isNewFrnCfgAPISupported(uint8_t* out) { return data_->isNewFrnCfgAPISupported(out); }
  int32_t isEnhancedRaid1Esupported(uint8_t* out) { return data_->isEnhancedRaid1Esupported(out); }
  int32_t isSRL03Supported(uint8_t* out) { return data_->isSRL03Supported(out); }
  int32_t getShowBasic(json::Object& out) { return data_->getShowBasic(out); }
  int32_t getShowVersion(json::Object& out) { return data_->getShowVersion(out); }
  int32_t getShowBus(json::Object& out) { return data_->getShowBus(out); }
  int32_t getShowPendingImages(json::Object& out) { return data_->getShowPendingImages(out); }
  int32_t getShowStatus(json::Object& out) { return data_->getShowStatus(out); }
  int32_t getShowSupportedAdpOperations(json::Object& out) {
    return data_->getShowSupportedAdpOperations(out);
  }
  int32_t getSecureEKMSDetails(json::Object& out) { return data_->getSecureEKMSDetails(out); }
  int32_t getShowSupportedPDOperations(json::Object& out) {
    return data_->getShowSupportedPDOperations(out);
  }
  int32_t getShowSupportedVDOperations(json::Object& out) {
    return data_->getShowSupportedVDOperations(out);
  }
  int32_t getShowClusterInfo(json::Object& out) { return data_->getShowClusterInfo(out); }
  int32_t getShowHwConfig(json::Object& out) { return data_->getShowHwConfig(out); }
  int32_t getShowPolicies(json::Object& out) { return data_->getShowPolicies(out); }
  int32_t getShowBoot(json::Object& out) { return data_->getShowBoot(out); }
  int32_t getShowDefaults(json::Object& out) { return data_->getShowDefaults(out); }
  int32_t getShowCapabilities(json::Object& out) { return data_->getShowCapabilities(out); }
  int32_t getShowNextSchdTask(json::Object& out) { return data_->getShowNextSchdTask(out); }
  int32_t getSecureBootDetails(json::Object& out) { return data_->getSecureBootDetails(out); }
  int32_t getMaxConfigurableSSCSize(uint16_t* out) { return data_->getMaxConfigurableSSCSize(out); }
  int32_t getCurrentSSCSize(uint16_t* out) { return data_->getCurrentSSCSize(out); }

  // --- Properties record, property getters and setters, versions, battery,
  // alarm, cache flush, factory defaults, event log, BIOS data, patrol read,
  // consistency-check schedule, capabilities and limits, multiplexer,
  // connectors, PHYs and lanes, configuration and manufacturing pages,
  // security keys, diagnostics, shutdown and restart.
#define CTLR_DATA_OP(name, params, args) \
  int32_t name params { return data_->name args; }
#define CTLR_DATA_FN(type, name, params, args) \
  type name params { return data_->name args; }
#include "tolmar/model/ControllerDataOps.def"
#undef CTLR_DATA_OP
#undef CTLR_DATA_FN
  // --- (end of properties and settings)

  // --- Capability and count queries, power-saving, snapshot, locate,
  // copyback and performance settings, preserved cache, AEC, DPM, lock keys,
  // target lists, maintenance, image components and dual images, basic
  // controller information, PHY link speeds and loop-back, second-set
  // queries and settings, HA, auto-configuration, personality, snapshot dump,
  // out-of-band, NVMe repair, platform security and manufacturing pages.
#define ADQ_GET(name, T, rec, off, width, shift, mask, kind, log) \
  int32_t name(T* out) { return data_->name(out); }
#define ADQ_IS(name, rec, off, shift, mask, kind, fail, log) \
  int32_t name() { return data_->name(); }
#define ADQ_SET(name, T, rec, off, width, shift, mask, kind, log) \
  int32_t name(T value) { return data_->name(value); }
#define ADQ_SETP(name, T, rec, off, width, shift, mask, kind, log) \
  int32_t name(T* value) { return data_->name(value); }
#define ADQ_OP(name, params, args) \
  int32_t name params { return data_->name args; }
#define ADQ_IFACE(name, params, args) \
  int32_t name params { return data_->name args; }
#include "tolmar/model/AdapterQueries.def"
  // --- (end of queries and commands)

  // --- Foreign configurations, adding and committing virtual drives, spin-up.
  // --- (end of configuration)

  // The boot virtual drive or drive as model objects; the out-argument stays
  // as it was when there is none.
  int32_t getBootVd(VirtualDisk** out);
  int32_t getBootPd(PhysicalDevice** out);
  // Whether the SSD cache has room (and whether it is full).
  int32_t getSSCCapacityState(uint8_t* room, uint8_t* full);

 private:
  AdapterData* data_;
};

}  // namespace tolmar

// The back end's controller object for both controller lines: the model's
// Adapter with the values the back end adds, its limits, its class test and
// its serialisation. The steps that talk to the controller go through the
// line it was created with (AdapterLine).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "velkor/backend/AdapterLine.h"
#include "velkor/model/Adapter.h"

class System;
class FsaAdapterLine;

class VelkAdapter : public Adapter {
 public:
  // A controller numbered number in system, talking through line.
  VelkAdapter(System* system, uint64_t number, std::unique_ptr<AdapterLine> line);
  VelkAdapter(const VelkAdapter&) = delete;
  VelkAdapter& operator=(const VelkAdapter&) = delete;
  ~VelkAdapter() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkAdapter"; }
  // Its rows follow the model's and the feature table closes the element.
  void writeTo(Writer* writer) const override;
  bool writesFeatureTableLast() const override { return true; }
  void writeToXML(Writer* writer) const override;

  // Limits 8 and 10 are the global spares, 9 the configured drives, 11 the
  // dedicated spares per logical drive; the others the model's.
  int getLimit(Limit limit) const override;
  uint64_t getCacheMemory() const override { return cacheMemory_; }
  uint64_t getInstalledMemory() const override { return installedMemory_; }

  System* getSystem() const { return system_; }
  AdapterLine* line() const { return line_.get(); }
  bool isOpen() const { return line_ && line_->isOpen(); }
  // Closes the controller's connection (status Inaccessible).
  void close();

  // Builds the objects below the controller through its line; failures are
  // recorded in ret.
  void buildChildren(Ret& ret);
  // Derives the alerts of a library controller (-1 for any other, which
  // gets none).
  Ret getDeviceAlerts();
  // True for a controller that is not a library controller, and for a
  // library controller in HBA mode.
  bool isControllerHBAOnly() const;
  // Brings the controller's changeable properties up to date with the
  // controller.
  virtual Ret updateAdapterDynamicProperties();
  // Flashes the controller's firmware from an image file (the first
  // family's path; the second line's is not built yet and answers not
  // supported).
  Ret upgradeControllerFirmware(const char* image, bool skip, bool oneShot, bool flashTwice,
                                bool toggleActiveRomImage, EnumOFACommand ofa, int delay) override;
  // Where the child build reports its progress (a value and a code); the
  // system passes on its storage library's.
  using ProgressSink = std::function<void(int value, int code)>;
  void setProgressSink(ProgressSink sink) { progress_ = std::move(sink); }
  void notify(int value, int code) const {
    if (progress_) progress_(value, code);
  }

  void setNumberofSpares(int32_t n) { numberofSpares_ = n; }
  void setQuickstowReadCachePoolSize(uint64_t n) { quickstowReadCachePoolSize_ = n; }
  void setAlarmState(int32_t s) { alarmState_ = static_cast<EnumAlarmState>(s); }
  void setErrorTunableProfileID(EnumErrorTunableProfile id) { errorTunableProfileID_ = id; }
  void setQuickstowBgCoherencyCheckStatus();

  bool hasFilterDriver() const { return hasFilterDriver_; }
  uint32_t getMaxConfiguredDrives() const { return maxConfiguredDrives_; }
  uint32_t getMaxDedicatedSparesPerLogicalDrive() const { return maxDedicatedSparesPerLogicalDrive_; }
  uint32_t getMaxLogicalDriveMembers() const { return maxLogicalDriveMembers_; }
  uint32_t getMaxRaid0Members() const { return maxRaid0Members_; }
  uint32_t getMaxRaid1EMembers() const { return maxRaid1EMembers_; }
  uint32_t getMaxRaid5Members() const { return maxRaid5Members_; }
  uint32_t getMaxRaid5EEMembers() const { return maxRaid5EEMembers_; }
  uint32_t getMaxRaid6Members() const { return maxRaid6Members_; }
  uint32_t getMaxRaidVolumeMembers() const { return maxRaidVolumeMembers_; }
  uint32_t getMaxSpannedVolumeMembers() const { return maxSpannedVolumeMembers_; }
  const char* getVpdAssemblyPn() const { return vpdAssemblyPn_; }
  const char* getFsaApiVersion() const { return fsaApiVersion_; }
  uint64_t getFsaApiBuildNum() const { return fsaApiBuildNum_; }
  uint64_t getStagedFwBuildNum() const { return stagedFwBuildNum_; }
  int32_t getMaxGlobalSpares() const { return maxGlobalSpares_; }
  int32_t getMaxLogicalDrivesLimit() const { return maxLogicalDrives_; }
  int32_t getMaxChannelsLimit() const { return maxChannels_; }

 private:
  // The document tables' helpers (VelkAdapterWrite.cpp): whether entries
  // of a kind are written for this controller, and the fairness detail
  // bytes.
  bool writesEntry(int when) const;
  static uint32_t fairnessDetails(const VelkAdapter& adapter);

  friend class FsaAdapterLine;
  friend class FsaChildrenBuilder;
  friend class TavorAdapterLine;

  ProgressSink progress_;

  System* system_;
  std::unique_ptr<AdapterLine> line_;

  bool hasFilterDriver_ = false;
  uint32_t maxConfiguredDrives_ = 0;
  uint32_t installedMemory_ = 0;
  uint32_t cacheMemory_ = 0;
  uint32_t maxDedicatedSparesPerLogicalDrive_ = 0;
  uint32_t maxLogicalDriveMembers_ = 0;
  uint32_t maxRaid0Members_ = 0;
  uint32_t maxRaid1EMembers_ = 0;
  uint32_t maxRaid5Members_ = 0;
  uint32_t maxRaid5EEMembers_ = 0;
  uint32_t maxRaid6Members_ = 0;
  uint32_t maxRaidVolumeMembers_ = 0;
  uint32_t maxSpannedVolumeMembers_ = 0;
  uint32_t maxRaid1ZADMembers_ = 0;
  uint32_t maxRaid10ZADMembers_ = 0;
  uint64_t dataScrubErrCount_ = 0;
  uint64_t dataScrubFixedErrCount_ = 0;
  char vpdAssemblyPn_[32] = {};
  char vpdFruPn_[32] = {};
  char vpdBatteryFruPn_[32] = {};
  char vpdECVersion_[32] = {};
  uint64_t stagedFwBuildNum_ = 0;
  uint64_t fsaApiBuildNum_ = 0;
  char fsaApiVersion_[32] = {};
};

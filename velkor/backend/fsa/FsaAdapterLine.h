// The first family's side of a controller object: the adapter handle, the
// records the controller was built from (enumeration, general information,
// container and RAID 6 options), the open with its retries and the
// translation of the general information into the controller's properties.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "velkor/backend/AdapterLine.h"
#include "velkor/fsa/adapter/FsaAdapterEnumInfo.h"
#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/adapter/RaidLevels.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/support/Ret.h"

class System;
class VelkAdapter;
class VelkLogicalDriveInfo;
class FsaChildSource;
struct FsaSes2EnumInfo;
struct _tagFSA_CHANNEL_ENUM_INFO;

// What the open takes from the owning system's storage library: whether
// there is one (without it no open is tried), and whether the adapter's
// event thread is to stay off.
struct FsaOpenSettings {
  bool libraryPresent = true;
  bool eventThreadDisabled = true;
};

class FsaAdapterLine : public AdapterLine {
 public:
  FsaAdapterLine(const _tagFSA_ADAPTER_ENUM_INFO& record, FsaHandle handle, const FsaOpenSettings& settings);
  ~FsaAdapterLine() override;

  // Builds the controller numbered number of system from its enumeration
  // record: opens the adapter (unless an open handle is given) and reads what
  // the controller shows. Failures go to ret when it is given.
  static std::unique_ptr<VelkAdapter> create(const _tagFSA_ADAPTER_ENUM_INFO& record, System* system,
                                             uint64_t number, FsaHandle handle,
                                             const FsaOpenSettings& settings, Ret* ret);

  bool isOpen() const override { return handle_ != nullptr; }
  // Clears the handle (closing it unless it is not ours) and sets the
  // controller Inaccessible.
  void close(VelkAdapter& adapter) override;
  const AdapterLineRecord& record() const override { return record_; }

  // Opens the adapter when it is not open, then reads the general
  // information and the container settings.
  void fsaOpen(VelkAdapter& adapter, Ret* ret);
  // The whole translation of a general-information record.
  void setFsaGeneralInfo(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info);
  // Takes the values the controller's serialisation and child build read
  // from the kept records again, after a new general-information read.
  void refreshRecord() { fillRecordValues(); }
  // Reads the general information again (cached) into the changeable
  // properties; a failed read closes the adapter and answers -5 with the
  // status.
  Ret refresh(VelkAdapter& adapter) override;
  // A read-write handle of the adapter for one operation (opens retried
  // while the adapter is paused), and its close.
  void* openWriteHandle(VelkAdapter& adapter, Ret* ret) override;
  void closeWriteHandle(void* handle) override;
  // Reads and checks the flash image file, writes and verifies it, then
  // takes the adapter's general information again.
  Ret upgradeFirmware(VelkAdapter& adapter, const char* image, bool oneShot) override;
  // The changeable part of a general-information record.
  void setAdapterDynamicProperties(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info);

  // Builds the channels, devices, enclosures, spares and logical drives
  // below the controller.
  void buildChildren(VelkAdapter& adapter, Ret& ret) override;
  // The same, asking the controller interface's calls of source.
  void buildChildren(VelkAdapter& adapter, Ret& ret, FsaChildSource& source);

  // The alarm state (when the controller has an alarm) and the battery or
  // backup-unit state.
  void refreshAlarmState(VelkAdapter& adapter, FsaChildSource& source);
  void refreshBatteryState(VelkAdapter& adapter, FsaChildSource& source);
  // One channel object per FSA channel; context is the VelkAdapter.
  static void fsaEnumChannelCallback(uint32_t count, const _tagFSA_CHANNEL_ENUM_INFO* record, void* context);
  // The controller's SAS PHYs, its connector map and its expanders (by SMP,
  // hung on the SES-2 enclosures they serve).
  void initSasPhyInfo(VelkAdapter& adapter, Ret& ret, FsaChildSource& source);
  void initConnectionMap(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info, Ret& ret, FsaChildSource& source);
  void buildExpanderListInfo(VelkAdapter& adapter, std::vector<FsaSes2EnumInfo*>& records,
                             FsaChildSource& source);

  // The container records of the last child build, in the order read.
  std::vector<std::unique_ptr<VelkLogicalDriveInfo>>& logicalDriveInfo() { return logicalInfo_; }
  VelkLogicalDriveInfo* getLogicalInfoByContainerNum(unsigned long number) const;

  FsaHandle handle() const { return handle_; }
  const FSA_RAID6_OPTIONS& raid6Options() const { return raid6Options_; }
  // The handle now belongs to another controller object: closing leaves it open.
  void setHandleNotOwned() { handleNotOwned_ = true; }
  const _tagFSA_ADAPTER_ENUM_INFO& enumInfo() const { return *enumInfo_; }
  const FSA_GENERAL_INFO2& generalInfo() const { return *info_; }
  const char* adapterName() const { return adapterName_; }

 private:
  void setFsaEnumInfo(VelkAdapter& adapter);
  void applyFeatureRules(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info);
  void applyPropertyBlocks(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info);
  // Values that the construction and the refresh both take from the
  // general information, each when its flag says the record carries it
  // (the feature values are each caller's own).
  static void takeObsiValues(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info);
  static void takeBackupUnitValues(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info);
  static void takeQuickstowFactors(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info);
  void fillRecordValues();

  std::unique_ptr<_tagFSA_ADAPTER_ENUM_INFO> enumInfo_;
  std::unique_ptr<FSA_GENERAL_INFO2> info_;
  FSA_CONTAINER_OPTIONS containerOptions_{};
  FSA_RAID6_OPTIONS raid6Options_{};
  uint16_t pciIds_[4] = {};
  FsaHandle handle_ = nullptr;
  uint64_t handleExtra_ = 0;
  bool handleNotOwned_ = false;
  int32_t availability_ = 0;
  char adapterName_[18] = {};
  FsaOpenSettings settings_;
  AdapterLineRecord record_;
  std::vector<std::unique_ptr<VelkLogicalDriveInfo>> logicalInfo_;
};

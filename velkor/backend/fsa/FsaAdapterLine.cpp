#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/VelkLogicalDrives.h"

#include <cstring>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/VelkFsaOpen.h"
#include "velkor/fsa/adapter/GeneralInfo.h"
#include "velkor/fsa/adapter/OpenAdapter.h"
#include "velkor/fsa/adapter/RaidQueries.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr EnumAdapterType kFsaAdapterType = static_cast<EnumAdapterType>(1280);
constexpr int32_t kAvailabilityNotToOpen = 4;

EnumControllerStatus status(int code) { return static_cast<EnumControllerStatus>(code); }

// A wide text of at most n characters as ASCII ('?' for anything else).
template <size_t N>
void narrow(char (&out)[N], const wchar_t* text, size_t n) {
  size_t i = 0;
  for (; i < n && i + 1 < N && text[i] != 0; ++i) {
    const auto c = static_cast<uint32_t>(text[i]);
    out[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  out[i] = '\0';
}

void fsaApiError(Ret* ret, const char* call, FSA_STATUS fsaStatus, int line) {
  if (ret == nullptr) return;
  ret->returnCode = Ret::kApiFailure;
  ret->apiReturnCode = fsaStatus;
  VelkErrorPrintf(__FILE__, line, "*** FSA API Error: %s fsaStatus=%d ***", call, fsaStatus);
}

}  // namespace

FsaAdapterLine::FsaAdapterLine(const _tagFSA_ADAPTER_ENUM_INFO& record, FsaHandle handle,
                               const FsaOpenSettings& settings)
    : enumInfo_(std::make_unique<_tagFSA_ADAPTER_ENUM_INFO>(record)),
      info_(std::make_unique<FSA_GENERAL_INFO2>()),
      handle_(handle),
      settings_(settings) {}

FsaAdapterLine::~FsaAdapterLine() = default;

std::unique_ptr<VelkAdapter> FsaAdapterLine::create(const _tagFSA_ADAPTER_ENUM_INFO& record, System* system,
                                                    uint64_t number, FsaHandle handle,
                                                    const FsaOpenSettings& settings, Ret* ret) {
  auto line = std::make_unique<FsaAdapterLine>(record, handle, settings);
  FsaAdapterLine* fsa = line.get();
  auto adapter = std::make_unique<VelkAdapter>(system, number, std::move(line));
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020, "VelkAdapter::VelkAdapter(_tagFSA_ADAPTER_ENUM_INFO *)");
  VelkAdapter& a = *adapter;
  a.setAdapterType(kFsaAdapterType);
  a.reservedInBeginning_ = 128;
  a.reservedInEnd_ = 2048;
  a.clustered_ = false;
  a.asyncRescanActive_ = false;
  a.cacheMemory_ = 0;
  a.versionMatchStatus_ = 2;
  a.firmwareVersion_[0] = a.deviceDriverVersion_[0] = a.tavorApiVersion_[0] = '\0';
  a.biosVersion_[0] = a.firmwareBootVersion_[0] = '\0';
  fsa->setFsaEnumInfo(a);
  fsa->fsaOpen(a, ret);
  return adapter;
}

void FsaAdapterLine::setFsaEnumInfo(VelkAdapter& a) {
  const _tagFSA_ADAPTER_ENUM_INFO& e = *enumInfo_;
  narrow(adapterName_, e.adapterName, 17);
  // The model text is what the controller shows as its name.
  char model[22];
  narrow(model, e.adapterTypeText, 21);
  std::snprintf(a.deviceName_, sizeof a.deviceName_, "%s", model);
  // The maker's name; no OEM of ours ships its own vendor text.
  std::snprintf(a.deviceVendor_, sizeof a.deviceVendor_, "%s", "Corvane");
  availability_ = e.availability;
  a.serialNum0_ = e.serialNumber[0];
  if (availability_ == kAvailabilityNotToOpen) a.adapterStatus_ = status(8);
  record_.availability = availability_;
}

void FsaAdapterLine::close(VelkAdapter& a) {
  if (handle_ != nullptr && !handleNotOwned_) FsaCloseAdapter(handle_);
  handle_ = nullptr;
  handleExtra_ = 0;
  a.adapterStatus_ = status(5);
}

void FsaAdapterLine::fsaOpen(VelkAdapter& a, Ret* ret) {
  if (handle_ == nullptr) {
    if (availability_ == kAvailabilityNotToOpen) {
      a.adapterStatus_ = status(13);
      return;
    }
    // Without the storage library the tries are used up without a call.
    FSA_STATUS openStatus = kFsaOpenPaused;
    FsaHandle opened = nullptr;
    if (settings_.libraryPresent) {
      openStatus = velkFsaOpen(adapterName_, 0, settings_.eventThreadDisabled, &opened);
    }
    const bool ok = openStatus == 1 || openStatus == kFsaNoClusterPartner;
    if (!ok || opened == nullptr) {
      if (ok && opened == nullptr) openStatus = fsa_status::kGeneralFailure;
      handle_ = nullptr;
      handleExtra_ = 0;
      if (ret != nullptr) VelkTracePrintf("FsaOpenAdapter2A()::OpenStatus = %d", openStatus);
      a.adapterStatus_ = status(13);
      return;
    }
    handle_ = opened;
    handleNotOwned_ = false;
  }

  auto info = std::make_unique<FSA_GENERAL_INFO2>();  // value-initialised: all zero
  const FSA_STATUS infoStatus = FsaGetGeneralInformation2Ex(handle_, 0, info.get(), 0);
  if (infoStatus != 1) {
    fsaApiError(ret, "FsaGetGeneralInformation2Ex()", infoStatus, __LINE__);
    close(a);
    return;
  }
  a.adapterStatus_ = status(0);
  setFsaGeneralInfo(a, *info);
  if (a.getFeature(featHBAMode) && info_->functionalMode == 2) a.setFeature(featQS7Supported, 0);

  // The copy-back setting (FsaGetCopyback, when featCopyBack is set) and the
  // data-scrub state (FsaVerifyContainerGetInfo2, falling back to
  // FsaVerifyContainerGetInfo) are not read: the interface does not offer
  // those calls yet, so copyBackEnabled and dataScrubbingActive stay false
  // and dataScrubRate 0.
  a.dataScrubErrCount_ = 0;
  a.dataScrubFixedErrCount_ = 0;
  std::memcpy(pciIds_, info_->pciIds, sizeof pciIds_);
  // An id of 0xFFFF calls for FsaGetPCIIds, which the interface does not
  // offer yet: the record's ids are shown as they are.
  a.pciVendorID_ = pciIds_[0];
  a.pciDeviceID_ = pciIds_[1];
  a.pciSubVendor_ = pciIds_[2];
  a.pciSubDevice_ = pciIds_[3];

  a.versionMatchStatus_ = 2;
  const FSA_STATUS optionsStatus = FsaGetContainerOptions(handle_, &containerOptions_);
  if (optionsStatus != 1) fsaApiError(ret, "FsaGetContainerOptions()", optionsStatus, __LINE__);
  a.maxRaid6Members_ = static_cast<uint32_t>(containerOptions_.slot[4].maxMembers);
  a.maxRaid5EEMembers_ = static_cast<uint32_t>(containerOptions_.slot[5].maxMembers);
  a.maxRaid1EMembers_ = static_cast<uint32_t>(containerOptions_.slot[6].maxMembers);
  fillRecordValues();
  // The automatic fail-over setting (FsaGetAutomaticFailover) is not read:
  // the interface does not offer the call yet.
}

void FsaAdapterLine::fillRecordValues() {
  const FSA_GENERAL_INFO2& i = *info_;
  AdapterLineRecord& r = record_;
  r.availability = availability_;
  r.oem = i.oemClass;
  r.oemId = i.oemId;
  r.supportedOptions = i.optionsWord;
  r.supportedOptions2 = i.featureWord;
  r.maxContainerNumber = i.highestContainerNumber;
  r.maxAccessibleContainers = i.maxContainers;
  r.longSerialNum = i.longSerialNumber;
  r.numOfSnapshots = i.maxSnapshots;
  r.pciBusId = i.pciBus;
  r.pciSlotNumber = i.pciSlot;
  r.pciPhysicalSlotNumber = i.slotNumber;
  r.adapAlarmState = static_cast<int32_t>(i.alarmState);
  r.maxNumberPorts = i.maxPorts;
  r.numSasPorts = i.currentPorts;
  r.morphSupportMask = i.migrationOptions;
  r.processorClockSpeedInMhz = i.processorClock;
  r.adapterMemorySizeInBytes = i.totalMemory;
  r.adapterExecutionMemoryInBytes = i.executableMemory;
  r.adapterBufferMemoryInBytes = i.bufferMemory;
  r.numberOfBuses = i.channelCount;
  r.devicesAvailablePerBus = i.maxTargetId;
  r.deviceCachePolicy = i.cachePolicy;
  r.powerManagementFlags = i.powerManagementFlags;
  r.hostBusType = i.hostBusType;
  r.hostBusWidth = i.hostBusWidth;
  r.hostBusSpeed = i.hostBusSpeed;
  r.heatSensorTemperature = static_cast<uint16_t>(i.heatSinkTemperature);
  r.heatSensorThresholdLo = static_cast<uint16_t>(i.heatSinkLowThreshold);
  // The first word of the RAID 6 options is the major cycle.
  r.raid6MajorCycle = raid6Options_.word4;
  auto counts = [&](const FSA_RAID6_OPTION_ENTRY* table) {
    std::string text;
    const uint32_t n = raid6Options_.count < kRaid6TableEntries ? raid6Options_.count : kRaid6TableEntries;
    for (uint32_t k = 0; k < n; ++k) {
      char entry[40];
      std::snprintf(entry, sizeof entry, "%d,%d,%d", table[k].value0, table[k].value1, table[k].value2);
      if (!text.empty()) text += ';';
      text += entry;
    }
    return text;
  };
  r.raid6DriveCounts = counts(raid6Options_.table1);
  r.raid6RSDriveCounts = counts(raid6Options_.table2);
  // The two-level group's member maximum serves RAID 10, 50 and 60.
  r.maxRaid10Members = static_cast<uint32_t>(containerOptions_.slot[14].maxMembers);
}

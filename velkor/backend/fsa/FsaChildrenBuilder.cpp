#include "velkor/backend/fsa/FsaChildrenBuilder.h"

#include <algorithm>
#include <exception>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/VelkHardDrive.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaChildSource.h"
#include "velkor/backend/fsa/FsaConversions.h"
#include "velkor/backend/fsa/VelkLogicalDrives.h"
#include "velkor/fsa/adapter/DeviceCounts.h"
#include "velkor/fsa/adapter/GeneralInfo.h"
#include "velkor/fsa/adapter/RaidQueries.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/ErrorTunable.h"
#include "velkor/fsa/devices/PreservedCache.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/model/Channel.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr int kStateFailed = 2;
constexpr auto kHotSpare = static_cast<EnumPhysicalDeviceState>(4);
constexpr auto kGlobalSpare = static_cast<EnumSpareType>(1);

}  // namespace

FsaChildrenBuilder::FsaChildrenBuilder(VelkAdapter& adapter, FsaAdapterLine& line, Ret& ret,
                                       FsaChildSource& source)
    : adapter_(adapter), line_(line), ret_(ret), src_(source) {}

FsaChildrenBuilder::~FsaChildrenBuilder() = default;

uint32_t spareArrayRoom(const VelkAdapter& adapter) {
  constexpr uint32_t kInterfaceMost = 64;
  const int32_t most = adapter.getMaxGlobalSpares();
  return most > 0 ? static_cast<uint32_t>(most) : kInterfaceMost;
}

void FsaAdapterLine::buildChildren(VelkAdapter& adapter, Ret& ret) {
  const std::unique_ptr<FsaChildSource> source = fsaLibrarySource(handle_);
  buildChildren(adapter, ret, *source);
}

void FsaAdapterLine::buildChildren(VelkAdapter& adapter, Ret& ret, FsaChildSource& source) {
  FsaChildrenBuilder(adapter, *this, ret, source).run();
}

VelkLogicalDriveInfo* FsaAdapterLine::getLogicalInfoByContainerNum(unsigned long number) const {
  for (const auto& info : logicalInfo_) {
    if (info->containerNumber() == number) return info.get();
  }
  return nullptr;
}

void FsaChildrenBuilder::notify(int value, int code) { adapter_.notify(value, code); }

void FsaChildrenBuilder::apiError(const char* call, int status, int line) {
  ret_.returnCode = Ret::kApiFailure;
  ret_.apiReturnCode = status;
  VelkErrorPrintf(__FILE__, line, "*** FSA API Error: %s fsaStatus=%d ***", call, status);
}

void FsaChildrenBuilder::busy(const char* text, int line) {
  ret_.returnCode = Ret::kBusy;
  VelkErrorPrintf(__FILE__, line, "*** Busy: %s ***", text);
}

void FsaChildrenBuilder::resourceError(const char* text, int line) {
  ret_.returnCode = Ret::kResourceFailure;
  VelkErrorPrintf(__FILE__, line, "*** Resource Error: %s ***", text);
}

void FsaChildrenBuilder::run() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::buildChildren(Ret &retOUT)");
  const int number = static_cast<int>(adapter_.getAddr().getAdapterID());
  notify(number, 9);
  notify(0, 10);
  if (!line_.isOpen()) {
    // A controller that could not be opened keeps the reason it was not:
    // the open's failure tells more than "not open".
    const Ret reason = ret_;
    busy("!isFsaOpen()", __LINE__);
    if (reason.returnCode != 0) ret_ = reason;
    return;
  }
  try {
    if (!readControllerState()) return;
    buildChannels();
    if (!findEnclosures()) return;
    if (!buildPhysicalDevices()) return;
    mapEnclosureKeys();
    readGlobalSpares();
    if (!readContainers()) return;
    if (!buildLogicalDrives()) return;
    readDedicatedSpares();
    mapSafteSlots();
    mapSesEnclosureIds();
    mapSesElements();
    notify(0, 21);
    std::vector<FsaSes2EnumInfo*> records;
    for (auto& r : ses_) records.push_back(r.get());
    line_.buildExpanderListInfo(adapter_, records, src_);
    ses_.clear();
    notify(0, 22);
    VelkTracePrintf("--- INITIALIZE ADAPTER SAS PHY INFO ---");
    notify(0, 23);
    line_.initSasPhyInfo(adapter_, ret_, src_);
    VelkTracePrintf("--- INITIALIZE ADAPTER CONNECTOR MAP ---");
    notify(0, 24);
    line_.initConnectionMap(adapter_, info_, ret_, src_);
    notify(0, 25);
    readPreservedCache();
    notify(0, 26);
    readSettings();
  } catch (const std::exception&) {
    VelkErrorPrintf(__FILE__, __LINE__, "Problem in VelkAdapter::buildChildren(Ret &retOUT)");
  }
}

bool FsaChildrenBuilder::readControllerState() {
  try {
    src_.refreshSupportedRaidFeatures();
  } catch (const std::exception&) {
    VelkErrorPrintf(__FILE__, __LINE__, "Problem during FsaRefreshSupportedRAIDFeatures(getAdapterHandle())");
  }
  // The firmware's status is kept, so that the failure can be told as the
  // controller interface gave it.
  const FSA_STATUS general = src_.getGeneralInformation(&info_);
  if (general != 1) {
    apiError("FsaGetGeneralInformation2Ex(hAdapter, 0, &tempInfo)", general, __LINE__);
    return false;
  }
  line_.setFsaGeneralInfo(adapter_, info_);
  line_.refreshRecord();
  notify(static_cast<int>(src_.physicalDeviceCount() + src_.logicalDeviceCount()), 11);
  // Without the configuration read nothing below would be the controller's
  // configuration: the build stops with the read's status.
  const FSA_STATUS config = src_.startGetConfig();
  if (config != 1) {
    apiError("FsaStartGetConfig()", config, __LINE__);
    return false;
  }
  notify(0, 12);
  line_.refreshAlarmState(adapter_, src_);
  line_.refreshBatteryState(adapter_, src_);
  return true;
}

void FsaChildrenBuilder::buildChannels() {
  // A rebuild of the same controller object starts from no children.
  adapter_.deleteAllChildren();
  adapter_.controllerSasPhys_.clear();
  src_.enumChannels(&adapter_, &FsaAdapterLine::fsaEnumChannelCallback);
  std::vector<RaidObject*> found;
  adapter_.getChildren(found, "Channel", false, true);
  channels_.clear();
  for (RaidObject* c : found) channels_.push_back(static_cast<Channel*>(c));
}

Channel* FsaChildrenBuilder::channelFor(uint32_t bus) {
  for (Channel* c : channels_) {
    if (c->getAddr().getChannelID() == bus) return c;
  }
  VelkTracePrintf("Didn't find real channel object, creating placeholder channel");
  auto channel = std::make_unique<Channel>(&adapter_, bus, CHANNEL_SCSI, static_cast<EnumSpeed>(0x7FFFFFFF));
  Channel* made = channel.get();
  adapter_.addChild(channel.release());
  channels_.push_back(made);
  return made;
}

void FsaChildrenBuilder::readGlobalSpares() {
  VelkTracePrintf("--- GET GLOBAL SPARES ---");
  // A count the firmware gives beyond the array's room is not trusted.
  const uint32_t capacity = spareArrayRoom(adapter_);
  std::vector<FSA_STORAGE_DEVICE> spares(capacity);
  uint32_t count = capacity;
  const FSA_STATUS status = src_.failoverSpace(nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, spares.data());
  if (status != 1) {
    apiError("FsaFailoverSpace(x,x,FSA_FF_GET_GLOBAL_SPARE,x,x)", status, __LINE__);
  } else if (count != 0) {
    count = std::min(count, capacity);
    adapter_.setNumberofSpares(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
      HardDrive* drive = getHardDriveFromFsa(&adapter_, &spares[i]);
      if (drive == nullptr) {
        Addr address;
        address.setAdapterID(adapter_.getAddr().getAdapterID());
        address.setChannelID(spares[i].busNumber);
        address.setDeviceID(fsaDeviceId(spares[i]));
        drive = addDeadHardDrive(&adapter_, address, false);
        if (drive == nullptr) continue;
      } else if (drive->getState() != kStateFailed) {
        drive->setStateProperty(kHotSpare);
      }
      drive->setSpareTypeProperty(kGlobalSpare);
    }
  }
  notify(0, 18);
}

void FsaChildrenBuilder::readPreservedCache() {
  if (adapter_.getFeature(featDDRCachePreservation) != 1 || info_.cachePreservationState != 1) return;
  VelkTracePrintf("--- GETTING PRESERVED LOGICAL DRIVES FROM FIRMWARE ---");
  FSA_PRESERVED_CACHE_INFO record{};
  const FSA_STATUS status = src_.preservedCache(&record);
  if (status != 1) {
    apiError("FsaGetPreservedLogicalDriveInfo()", status, __LINE__);
    return;
  }
  if (record.version != 1 && record.version != 2) {
    VelkTracePrintf("--- This version of Preserved Cache Info is not supported ---");
    return;
  }
  // Only the entries the record has room for are read, whatever count the
  // firmware gives.
  const uint32_t count = std::min<uint32_t>(record.count, kPreservedCacheMaxEntries);
  uint64_t percentage = 0, pages = 0;
  for (uint32_t i = 0; i < count; ++i) {
    auto drive = std::make_unique<VelkPreservedLogicalDrive>(common::ByteView(record.entries[i]), &adapter_);
    percentage += drive->getPreservedCachedPercentage();
    pages += drive->getPreservedCachedPages();
    adapter_.addChild(drive.release());
  }
  int total = 0;
  if (record.version == 1) {
    total = static_cast<int>(percentage);
  } else if (record.totalPages != 0) {
    total = static_cast<int>(pages * 100 / record.totalPages);
  }
  adapter_.setTotalDDRCachePreservedPercentage(total);
}

void FsaChildrenBuilder::readSettings() {
  if (adapter_.getFeature(featQuickstowSupport) != 0) {
    adapter_.setQuickstowBgCoherencyCheckStatus();
  }
  notify(0, 27);
  if (adapter_.getFeature(featErrorTunable) == 1) {
    uint32_t profile = 0;
    const FSA_STATUS status = src_.errorTunableProfile(&profile);
    if (status == 1) {
      adapter_.setErrorTunableProfileID(static_cast<EnumErrorTunableProfile>(profile));
    } else {
      VelkErrorPrintf(__FILE__, __LINE__, "FsaGetErrorTunableProfileID() failed with fsaStatus: %d", status);
    }
  }
  notify(static_cast<int>(adapter_.getAddr().getAdapterID()), 28);
}

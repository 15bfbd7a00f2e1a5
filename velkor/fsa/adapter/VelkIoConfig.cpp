#include "velkor/fsa/adapter/VelkIoConfig.h"

#include <algorithm>
#include <cstring>

#include "velkor/fsa/adapter/AdapterRecord.h"
#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/containers/ConfigCache.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

constexpr uint32_t kVelkIoOk = 218;
constexpr uint32_t kVelkIoOkPhysical = 282;
constexpr uint32_t kVelkIoNotFound = 219;
constexpr uint32_t kVelkIoNotSupported = 226;
constexpr unsigned kIdListBytes = 4 * (kMaxPhysicalDevices + 1);
constexpr unsigned kIoBufferBytes = 4096;

uint32_t wordAt(const uint8_t* bytes, size_t size, size_t offset) {
  return common::ByteView(bytes, size).u32le(offset).value_or(0);
}

// One VelkIo command: p1 the argument, p3 218; the command's status comes
// back in answer word 2.
struct VelkIoAnswer {
  FSA_STATUS sent = 1;
  uint32_t status = 0;
  uint32_t word1 = 0;
};
VelkIoAnswer velkIo(FSAAPI_CONTEXT* context, unsigned command, uint32_t argument, uint32_t second,
                    void* answer, unsigned length) {
  unsigned p1 = argument, p2 = second, p3 = kVelkIoOk;
  VelkIoAnswer a;
  a.sent = CT_SendReceiveFIB(context, command, &p1, &p2, &p3, nullptr, 0, answer, length, 0);
  a.word1 = p2;
  a.status = p3;
  return a;
}

FSA_STATUS mapped(const VelkIoAnswer& a, bool physical = false) {
  return a.sent != 1 ? a.sent : velkIoStatus(a.status, physical);
}

bool supported(FSAAPI_CONTEXT* context) {
  return (context->supplementOptions2 & fsa_bits::kSo2VelkIo) != 0;
}

}  // namespace

FSA_STATUS velkIoStatus(uint32_t status, bool physical) {
  if (status == kVelkIoOk || (physical && status == kVelkIoOkPhysical)) return 1;
  if (status == kVelkIoNotFound) return fsa_status::kDeviceNotFound;
  if (status == kVelkIoNotSupported) return fsa_status::kGeneralFailure;
  return fsa_status::kBadContainerStatus;
}

FsaVelkIoPhyDevInfo::FsaVelkIoPhyDevInfo(common::ByteView r) {
  std::memcpy(record, r.data(), std::min(r.size(), sizeof record));
}
uint32_t FsaVelkIoPhyDevInfo::handle() const { return wordAt(record, sizeof record, 8); }

FsaVelkIoLogDevInfo::FsaVelkIoLogDevInfo(common::ByteView r) {
  std::memcpy(record, r.data(), std::min(r.size(), sizeof record));
}
uint32_t FsaVelkIoLogDevInfo::hLogDev() const { return wordAt(record, sizeof record, 16); }
uint32_t FsaVelkIoLogDevInfo::containerNum() const { return wordAt(record, sizeof record, 20); }
uint64_t FsaVelkIoLogDevInfo::uid() const {
  return common::ByteView(record, sizeof record).u64le(24).value_or(0);
}
uint32_t FsaVelkIoLogDevInfo::raidType() const { return wordAt(record, sizeof record, 48); }
int32_t FsaVelkIoLogDevInfo::hParentLogDev() const {
  return static_cast<int32_t>(wordAt(record, sizeof record, 52));
}
uint32_t FsaVelkIoLogDevInfo::numChildren() const { return wordAt(record, sizeof record, 56); }
void FsaVelkIoLogDevInfo::AppendSegment(std::unique_ptr<FsaVelkIoSegmentInfo> segment) {
  segments.push_back(std::move(segment));
}
void FsaVelkIoLogDevInfo::AddSecondLevel(FsaVelkIoLogDevInfo* child) {
  children.push_back(child);
  child->parent = this;
}

FsaVelkIoSegmentInfo::FsaVelkIoSegmentInfo(FsaVelkIoAdapterConfig& cache, FsaVelkIoLogDevInfo* owner,
                                           common::ByteView r)
    : logDev(owner) {
  std::memcpy(record, r.data(), std::min(r.size(), sizeof record));
  FindPhyDevInfo(cache);
}
uint32_t FsaVelkIoSegmentInfo::physicalHandle() const { return wordAt(record, sizeof record, 0); }
void FsaVelkIoSegmentInfo::FindPhyDevInfo(FsaVelkIoAdapterConfig& cache) {
  for (const auto& phy : cache.physical()) {
    if (phy->handle() == physicalHandle()) {
      phyDev = phy.get();
      phy->AppendSegment(this);
      return;
    }
  }
}

void FsaVelkIoAdapterConfig::DeleteAll() {
  topLevel_.clear();
  secondLevel_.clear();
  physical_.clear();
}

FSA_STATUS FsaVelkIoAdapterConfig::GetConfig() {
  DeleteAll();
  const FSA_STATUS physical = GetPhyDevInfo();
  const FSA_STATUS logical = GetLogDevInfo();
  return logical != 1 ? logical : physical;
}

FSA_STATUS FsaVelkIoAdapterConfig::readIdList(uint32_t* count) {
  std::vector<uint8_t> bytes(kIdListBytes, 0);
  const VelkIoAnswer a = velkIo(context_, kCtGetPhyDevList, 0, 0, bytes.data(), kIdListBytes);
  idList_.clear();
  *count = 0;
  const FSA_STATUS status = mapped(a);
  if (status != 1) return status;
  const common::ByteView view(bytes);
  const uint32_t n = std::min(view.u32le(0).value_or(0), kMaxPhysicalDevices);
  for (uint32_t i = 0; i < n; ++i) idList_.push_back(view.u32le(4 + 4 * i).value_or(0));
  *count = n;
  return 1;
}

FSA_STATUS FsaVelkIoAdapterConfig::GetPhyDevInfo() {
  uint32_t count = 0;
  const FSA_STATUS listed = readIdList(&count);
  if (listed != 1) return listed;
  FSA_STATUS result = 1;
  std::vector<uint8_t> io(kIoBufferBytes, 0);
  for (uint32_t handle : idList_) {
    std::fill(io.begin(), io.end(), 0);
    const VelkIoAnswer a = velkIo(context_, kCtGetPhyDevInfo, handle, 0, io.data(), kPhyDevInfoSize);
    const FSA_STATUS status = mapped(a, true);
    if (status == 1) {
      physical_.push_back(std::make_unique<FsaVelkIoPhyDevInfo>(common::ByteView(io.data(), kPhyDevInfoSize)));
    } else {
      result = status;  // a later success does not clear it
    }
  }
  return result;
}

void FsaVelkIoAdapterConfig::addLogical(std::unique_ptr<FsaVelkIoLogDevInfo> entry) {
  (entry->hParentLogDev() == -1 ? topLevel_ : secondLevel_).push_back(std::move(entry));
}

void FsaVelkIoAdapterConfig::traceMissingHandle(const FsaVelkIoLogDevInfo& e, const char* name) {
  FsaApiEntryExit trace("GetLogDevInfo");
  trace.logToSpecifiedFile("fsaerror.txt", "(*%s)->hLogDev = %d", name, e.hLogDev());
  trace.logToSpecifiedFile("fsaerror.txt", "(*%s)->containerNum = %d", name, e.containerNum());
  trace.logToSpecifiedFile("fsaerror.txt", "(*%s)->uid = %d", name, static_cast<int>(e.uid()));
  trace.logToSpecifiedFile("fsaerror.txt", "(*%s)->raidType = %d", name, e.raidType());
}

void FsaVelkIoAdapterConfig::linkAndReadSegments(FSA_STATUS* result) {
  for (auto& second : secondLevel_) {
    for (auto& top : topLevel_) {
      if (static_cast<uint32_t>(second->hParentLogDev()) == top->hLogDev()) {
        top->AddSecondLevel(second.get());
        break;
      }
    }
  }
  auto segmentsOf = [&](FsaVelkIoLogDevInfo& e, const char* name) {
    if (e.hLogDev() == 0) {
      traceMissingHandle(e, name);
      return;
    }
    const FSA_STATUS s = GetSegmentInfo(&e);
    if (s != 1) *result = s;
  };
  for (auto& top : topLevel_) segmentsOf(*top, "lit");
  for (auto& second : secondLevel_) {
    if (second->children.empty()) segmentsOf(*second, "slit");
  }
}

FSA_STATUS FsaVelkIoAdapterConfig::GetLogDevInfo() {
  const FSA_STATUS listed = CT_UpdateContainerLists(context_);
  if (listed != 1) return listed;
  FSA_STATUS result = 1;
  bool lastOk = true;
  std::vector<uint8_t> io(kIoBufferBytes, 0);
  std::vector<FsaVelkIoLogDevInfo*> fresh;
  for (uint32_t handle : onlineContainerList(*context_)) {
    std::fill(io.begin(), io.end(), 0);
    const FSA_STATUS status =
        mapped(velkIo(context_, kCtGetLogDevInfo, handle, 0, io.data(), kLogDevInfoSize));
    lastOk = status == 1;
    if (lastOk) {
      addLogical(std::make_unique<FsaVelkIoLogDevInfo>(common::ByteView(io.data(), kLogDevInfoSize)));
    } else {
      result = status;
    }
  }
  linkAndReadSegments(&result);
  if (lastOk) {
    for (const auto& record : offlineContainerRecords(*context_)) {
      addLogical(std::make_unique<FsaVelkIoLogDevInfo>(common::ByteView(record)));
    }
  }
  return result;
}

FSA_STATUS FsaVelkIoAdapterConfig::GetSegmentInfo(FsaVelkIoLogDevInfo* logDev) {
  const uint32_t wanted = logDev->numChildren();
  if (wanted > (1u << 20)) return 91;  // more than any buffer could hold
  std::vector<uint8_t> bytes(8 + 32 * static_cast<size_t>(wanted), 0);
  const FSA_STATUS status = mapped(velkIo(context_, kCtGetLogDevSegment64List, logDev->hLogDev(), 0,
                                          bytes.data(), static_cast<unsigned>(bytes.size())));
  if (status != 1) return status;
  const common::ByteView view(bytes);
  const uint32_t n = std::min(view.u32le(4).value_or(0), wanted);
  for (uint32_t i = 0; i < n; ++i) {
    logDev->AppendSegment(
        std::make_unique<FsaVelkIoSegmentInfo>(*this, logDev, view.within(8 + 32 * i, kSegmentInfoSize)));
  }
  return 1;
}

FSA_STATUS FsaVelkIoAdapterConfig::GetSinglePhyDevInfo(uint32_t handle, unsigned position) {
  std::vector<uint8_t> io(kIoBufferBytes, 0);
  const FSA_STATUS status =
      mapped(velkIo(context_, kCtGetPhyDevInfo, handle, 0, io.data(), kPhyDevInfoSize), true);
  if (status != 1) return status;
  if (position >= 1 && position <= physical_.size()) {
    auto entry = std::make_unique<FsaVelkIoPhyDevInfo>(common::ByteView(io.data(), kPhyDevInfoSize));
    // Segments that pointed at the old entry now point at the new one.
    for (FsaVelkIoSegmentInfo* s : physical_[position - 1]->segments) {
      s->phyDev = entry.get();
      entry->AppendSegment(s);
    }
    physical_[position - 1] = std::move(entry);
  }
  return 1;
}

FSA_STATUS FsaVelkIoAdapterConfig::GetSingleLogDevInfo(uint32_t handle) {
  std::vector<uint8_t> io(kIoBufferBytes, 0);
  const FSA_STATUS status =
      mapped(velkIo(context_, kCtGetLogDevInfo, handle, 0, io.data(), kLogDevInfoSize));
  auto replaceByUid = [&](std::unique_ptr<FsaVelkIoLogDevInfo> entry) {
    auto& list = entry->hParentLogDev() == -1 ? topLevel_ : secondLevel_;
    for (auto& old : list) {
      if (old->uid() == entry->uid()) {
        old = std::move(entry);
        return;
      }
    }
  };
  if (status == 1) {
    replaceByUid(std::make_unique<FsaVelkIoLogDevInfo>(common::ByteView(io.data(), kLogDevInfoSize)));
  }
  // The tree is rebuilt so that nothing refers to a replaced entry.
  for (auto& phy : physical_) phy->segments.clear();
  for (auto* list : {&topLevel_, &secondLevel_}) {
    for (auto& e : *list) {
      e->children.clear();
      e->parent = nullptr;
      e->segments.clear();
    }
  }
  FSA_STATUS ignored = 1;
  linkAndReadSegments(&ignored);
  if (status == 1) {
    for (const auto& record : offlineContainerRecords(*context_)) {
      replaceByUid(std::make_unique<FsaVelkIoLogDevInfo>(common::ByteView(record)));
    }
  }
  return status;
}

uint32_t FsaVelkIoAdapterConfig::GetPhysicalDeviceCount() {
  uint32_t count = 0;
  readIdList(&count);
  return count;
}

FsaVelkIoAdapterConfig* velkIoConfigOf(FSAAPI_CONTEXT* context) {
  FsaAdapterRecord* record = findAdapterRecord(*context);
  return record != nullptr ? record->velkIoConfig.get() : nullptr;
}

namespace {
FsaVelkIoAdapterConfig* cacheOf(FSAAPI_CONTEXT* context) {
  FsaAdapterRecord& record = fsaAdapterRecord(*context);
  if (!record.velkIoConfig) record.velkIoConfig = std::make_unique<FsaVelkIoAdapterConfig>(context);
  return record.velkIoConfig.get();
}
}  // namespace

namespace {

// The cache as the container and device layers read it: copies of the
// records, segments linked to their physical device.
class VelkIoCacheView : public ConfigCacheView {
 public:
  explicit VelkIoCacheView(const FsaVelkIoAdapterConfig& cache) {
    physical_.reserve(cache.physical().size());
    for (const auto& phy : cache.physical()) {
      CachedPhyDevView v;
      v.record.assign(phy->record, phy->record + kPhyDevInfoSize);
      v.deviceType = phy->record[kPhyDevTypeByte];
      physical_.push_back(std::move(v));
    }
    for (const auto& e : cache.topLevel()) topLevel_.push_back(logical(cache, *e));
    for (const auto& e : cache.secondLevel()) secondLevel_.push_back(logical(cache, *e));
  }
  std::vector<CachedPhyDevView>& physicalDevices() override { return physical_; }
  std::vector<CachedLogDevView>& topLevelLogicalDevices() override { return topLevel_; }
  std::vector<CachedLogDevView>& secondLevelLogicalDevices() override { return secondLevel_; }

 private:
  CachedLogDevView logical(const FsaVelkIoAdapterConfig& cache, const FsaVelkIoLogDevInfo& e) {
    CachedLogDevView v;
    v.record.assign(e.record, e.record + kLogDevInfoSize);
    for (const auto& s : e.segments) {
      const common::ByteView r(s->record, kSegmentInfoSize);
      CachedSegmentView seg;
      seg.hPhyDev = r.u32le(0).value_or(0xFFFFFFFF);
      seg.hLogDev = r.u32le(4).value_or(0xFFFFFFFF);
      seg.stripeOrder = r.u16le(10).value_or(0);
      seg.flags = r.u32le(12).value_or(0);
      seg.startBlock = r.u64le(16).value_or(0);
      seg.numBlocks = r.u64le(24).value_or(0);
      for (size_t i = 0; i < cache.physical().size(); ++i) {
        if (cache.physical()[i].get() == s->phyDev) seg.phyDev = &physical_[i];
      }
      v.segments.push_back(seg);
    }
    return v;
  }

  std::vector<CachedPhyDevView> physical_;
  std::vector<CachedLogDevView> topLevel_;
  std::vector<CachedLogDevView> secondLevel_;
};

// Lends a fresh view of the context's cache to its container state.
FSA_STATUS lend(FSAAPI_CONTEXT* context, FSA_STATUS status) {
  FsaAdapterRecord& record = fsaAdapterRecord(*context);
  FsaContainerState& state = FsaContainerStateOf(*context);
  state.configCache = nullptr;
  record.cacheView.reset();
  if (record.velkIoConfig) {
    record.cacheView = std::make_unique<VelkIoCacheView>(*record.velkIoConfig);
    state.configCache = record.cacheView.get();
  }
  return status;
}

}  // namespace

FSA_STATUS GetVelkIoConfig(FSAAPI_CONTEXT* context) {
  if (!supported(context)) return fsa_status::kNotSupported;
  return lend(context, cacheOf(context)->GetConfig());
}

FSA_STATUS GetSingleLogDevConfig(FSAAPI_CONTEXT* context, uint32_t handle) {
  if (!supported(context)) return fsa_status::kNotSupported;
  return lend(context, cacheOf(context)->GetSingleLogDevInfo(handle));
}

FSA_STATUS GetSinglePhyDevConfig(FSAAPI_CONTEXT* context, uint32_t handle, unsigned position) {
  if (!supported(context)) return fsa_status::kNotSupported;
  return lend(context, cacheOf(context)->GetSinglePhyDevInfo(handle, position));
}

uint32_t GetPhysicalDeviceCount(FSAAPI_CONTEXT* context) {
  if (!supported(context)) return 0;
  return cacheOf(context)->GetPhysicalDeviceCount();
}

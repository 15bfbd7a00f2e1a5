#include "velkor/fsa/containers/ContainerLists.h"

#include <bitset>
#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr FSA_STATUS kCtContainerNotFound = 11;
constexpr uint32_t kQuickstowCacheDevice = 0x400000;
constexpr size_t kLogDevContainerNum = 20;
constexpr size_t kLogDevFlags1 = 88;
using NumberSet = std::bitset<256>;

bool inSet(const NumberSet& set, uint32_t n) { return n < set.size() && set.test(n); }
void mark(NumberSet& set, uint32_t n) {
  if (n < set.size()) set.set(n);
}

uint32_t logicalDeviceCount(FSAAPI_CONTEXT* c) { return CT_GetLogicalDeviceSlots(c); }

uint32_t field32(const std::vector<uint8_t>& record, size_t offset) {
  return common::ByteView(record).u32le(offset).value_or(kNone);
}

void renumberOffline(FsaContainerState& state, NumberSet& used, const NumberSet& offline) {
  for (std::vector<uint8_t>& record : state.offlineRecords) {
    const uint32_t number = field32(record, kLogDevContainerNum);
    if (number == kNone || (field32(record, kLogDevFlags1) & kQuickstowCacheDevice) != 0) continue;
    if (!inSet(used, number)) {
      mark(used, number);
      continue;
    }
    for (uint32_t n = 0; n < used.size(); ++n) {
      if (!used.test(n) && !offline.test(n)) {
        std::memcpy(record.data() + kLogDevContainerNum, &n, 4);
        used.set(n);
        break;
      }
    }
  }
}

// Old firmware's 708-byte record in the 1160-byte layout.
void convertOldRecord(const uint8_t* old, uint8_t* out) {
  std::memcpy(out + 0, old + 0, 4);
  std::memcpy(out + 4, old + 4, 4);
  std::memset(out + 8, 0, 4);
  std::memcpy(out + 12, old + 8, 4);
  std::memcpy(out + 16, old + 140, 4);
  std::memcpy(out + 20, old + 12, 32 * 4);
  std::memset(out + 148, 0, 532 - 148);
  std::memcpy(out + 532, old + 144, kContainerRecordOldSize - 144);
}

bool exists(common::ByteView record, uint32_t status) {
  const uint32_t members = record.u32le(0).value_or(0);
  return members != 0 || status == 5 || status == 6;
}

}  // namespace

uint32_t CT_GetLogicalDeviceSlots(FSAAPI_CONTEXT* c) {
  if (c->containerCount == 0) c->containerCount = CT_GetContainerCount(c, nullptr, nullptr, nullptr, nullptr, 0);
  return c->containerCount;
}

uint32_t CT_GetContainerList(FSAAPI_CONTEXT* c, uint32_t listType) {
  if (listType != VELKIO_CMD_GET_LOGDEV_LIST && listType != VELKIO_CMD_GET_OFFLINE_LOGDEV_LIST) {
    FsaRaise(fsa_status::kBadParameter);
  }
  FsaContainerState& state = FsaContainerStateOf(*c);
  std::vector<uint32_t>& list = listType == 0 ? state.onlineList : state.offlineList;
  const uint32_t room = logicalDeviceCount(c);
  if (room == 0) {
    list.clear();
    return 0;
  }
  if ((c->supplementFeatureBits & kFsaFeatureLogicalDevices) == 0) return 0;
  std::vector<uint8_t> answer(static_cast<size_t>(room) * 4 + 8, 0);
  unsigned p1 = listType, p2 = 0, p3 = kCtStatusOk;
  FSA_STATUS status = CT_SendReceiveFIB(c, kCtGetContainerList, &p1, &p2, &p3, nullptr, 0, answer.data(),
                                        static_cast<unsigned>(answer.size()), 1);
  if (p3 == 219) {
    status = fsa_status::kDeviceNotFound;
  } else if (p3 == kCtResultNotSupported) {
    status = fsa_status::kGeneralFailure;
  } else if (p3 != kCtStatusOk) {
    status = fsa_status::kBadContainerStatus;
  }
  list.clear();
  if (status != 1) FsaRaise(status);
  const common::ByteView view(answer);
  (listType == 0 ? state.onlineAge : state.offlineAge) = view.u32le(0).value_or(0);
  uint32_t count = view.u32le(4).value_or(0);
  if (count > room) count = room;
  for (uint32_t i = 0; i < count; ++i) list.push_back(view.u32le(8 + size_t{i} * 4).value_or(kNone));
  return count;
}

FSA_STATUS CT_UpdateContainerLists(FSAAPI_CONTEXT* c) {
  try {
    if ((c->supplementFeatureBits & kFsaFeatureLogicalDevices) == 0) {
      logicalDeviceCount(c);
      return fsa_status::kNotSupported;
    }
    FsaContainerState& state = FsaContainerStateOf(*c);
    CT_GetContainerList(c, VELKIO_CMD_GET_LOGDEV_LIST);
    CT_GetContainerList(c, VELKIO_CMD_GET_OFFLINE_LOGDEV_LIST);

    NumberSet used, offline;
    state.onlineUids.assign(state.onlineList.size(), 0);
    for (size_t i = 0; i < state.onlineList.size(); ++i) {
      const uint32_t number = state.onlineList[i];
      if (number != kNone) mark(used, number);
      unsigned p1 = number, p2 = 0, p3 = 0;
      if (CT_SendReceiveFIB(c, kCtCidTo32BitsUid, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0) == 1) {
        state.onlineUids[i] = p2;
      }
    }

    state.offlineRecords.assign(state.offlineList.size(), std::vector<uint8_t>(kLogDevInfoSize, 0));
    for (size_t i = 0; i < state.offlineList.size(); ++i) {
      std::vector<uint8_t>& record = state.offlineRecords[i];
      unsigned p1 = state.offlineList[i], p2 = VELKIO_CMD_GET_OFFLINE_LOGDEV_LIST, p3 = kCtStatusOk;
      const FSA_STATUS status = CT_SendReceiveFIB(c, kCtGetLogDevInfo, &p1, &p2, &p3, nullptr, 0, record.data(),
                                                  kLogDevInfoSize, 0);
      const uint32_t number = field32(record, kLogDevContainerNum);
      if (status == 1 && p3 == kCtStatusOk && number != kNone) {
        mark(offline, number);
      } else if (status != 1 || p3 != kCtStatusOk) {
        std::fill(record.begin(), record.end(), 0xFF);
      }
    }
    renumberOffline(state, used, offline);
    return 1;
  } catch (const FsaRaised& raised) {
    return raised.status;
  }
}

const std::vector<uint32_t>& onlineContainerList(FSAAPI_CONTEXT& c) { return FsaContainerStateOf(c).onlineList; }

const std::vector<std::vector<uint8_t>>& offlineContainerRecords(FSAAPI_CONTEXT& c) {
  return FsaContainerStateOf(c).offlineRecords;
}

int CT_FindCtrNumFromHandle(FSAAPI_CONTEXT* c, uint32_t uid) {
  if (!c->containerState) return -1;
  const FsaContainerState& state = FsaContainerStateOf(*c);
  for (size_t i = 0; i < state.onlineUids.size() && i < state.onlineList.size(); ++i) {
    if (state.onlineUids[i] == uid) return static_cast<int>(state.onlineList[i]);
  }
  for (size_t i = 0; i < state.offlineList.size() && i < state.offlineRecords.size(); ++i) {
    if (state.offlineList[i] == uid) return static_cast<int>(field32(state.offlineRecords[i], kLogDevContainerNum));
  }
  return -1;
}

bool CT_GetContainer(FSAAPI_CONTEXT* c, uint32_t number, cttype* record, uint32_t* status) {
  unsigned p1 = number, p2 = 0, p3 = 0;
  FSA_STATUS sent = CT_SendReceiveFIB(c, kCtGetContainerInfo, &p1, &p2, &p3, nullptr, 0, record->bytes,
                                      kContainerRecordSize, 0);
  if (sent == 1) {
    if (status != nullptr) *status = p1;
    return exists(record->bytes, p1);
  }
  if ((c->supplementFeatureBits & kFsaFeatureGlobalSpares) != 0) return false;
  if (sent != fsa_status::kBadContainerStatus) FsaRaise(sent);
  uint8_t old[kContainerRecordOldSize] = {};
  p1 = number;
  p2 = p3 = 0;
  sent = CT_SendReceiveFIB(c, kCtGetContainerInfoOld, &p1, &p2, &p3, nullptr, 0, old, kContainerRecordOldSize, 0);
  if (sent == fsa_status::kBadContainerStatus) return false;
  if (sent != 1) FsaRaise(sent);
  convertOldRecord(old, record->bytes);
  if (status != nullptr) *status = p1;
  return exists(record->bytes, p1);
}

FSA_STATUS CT_GetContainerUIDFromPartition(FSAAPI_CONTEXT* c, const uint8_t* partition, uint32_t* uid,
                                           uint32_t level) {
  unsigned p1 = level, p2 = 0, p3 = 0;
  const FSA_STATUS status =
      CT_SendReceiveFIB(c, kCtParTo32BitsUid, &p1, &p2, &p3, partition, kPartitionRecordSize, nullptr, 0, 0);
  if (status == 1 && uid != nullptr) *uid = p2;
  return status;
}

FSA_STATUS CT_GetContainerSerialNumber(FsaHandle handle, uint32_t number, uint32_t* serial) {
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(handle);
  if (c == nullptr) return kCtContainerNotFound;
  unsigned p1 = number, p2 = 0, p3 = 0;
  const FSA_STATUS status = CT_SendReceiveFIB(c, kCtCidTo32BitsUid, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
  if (status != 1) return status;
  if (p1 == 12 || p1 == 194) return kCtContainerNotFound;
  if (serial != nullptr) *serial = p2;
  return 1;
}

void CT_GetGenerationId(FSAAPI_CONTEXT* c, tag_FSA_GENERATION* generation) {
  generation->age = CT_GetConfigAge(c);
}

bool CT_IsGenerationEqual(const tag_FSA_GENERATION& a, const tag_FSA_GENERATION& b) { return a.age == b.age; }

bool CT_IsGenerationCurrent(FSAAPI_CONTEXT* c, const tag_FSA_GENERATION& generation) {
  tag_FSA_GENERATION now;
  CT_GetGenerationId(c, &now);
  return CT_IsGenerationEqual(now, generation);
}

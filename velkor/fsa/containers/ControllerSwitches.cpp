#include "velkor/fsa/containers/ControllerSwitches.h"

#include <cstring>
#include <vector>

#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

constexpr uint32_t kOpt2PowerManagement = 0x4;
constexpr uint32_t kOpt2CachePool = 0x40;
constexpr uint32_t kOpt2DirtyData = 0x8000;
constexpr uint32_t kOpt2Quickstow7 = 0x20000;

enum PoolSub : unsigned {
  kPoolAdd = 1,
  kPoolRemove = 2,
  kItpOn = 3,
  kItpOff = 4,
  kWriteCacheOther = 8,
  kWriteCacheSetting1 = 9,
  kWriteCacheSetting3 = 10,
  kDirtyData = 11,
  kFeatures = 12,
  kContainerList = 13,
  kBgCheck = 14,
};

bool has(const FSAAPI_CONTEXT& c, uint32_t bit) { return (c.supplementOptions2 & bit) != 0; }

struct Sent {
  FSA_STATUS transport;
  uint32_t status;
};

Sent pool(FSAAPI_CONTEXT* c, unsigned sub, unsigned p2, unsigned p3, const void* data, unsigned length,
          void* answer, unsigned answerLength, int raise) {
  unsigned w1 = sub, w2 = p2, w3 = p3;
  const FSA_STATUS st =
      CT_SendReceiveFIB(c, kCtItpSupportRrcPool, &w1, &w2, &w3, data, length, answer, answerLength, raise);
  return {st, w1};
}

FSA_STATUS mapped(uint32_t status, std::initializer_list<std::pair<uint32_t, FSA_STATUS>> map, FSA_STATUS otherwise) {
  for (const auto& m : map)
    if (m.first == status) return m.second;
  return otherwise;
}

uint32_t packedLocalTime(uint32_t* yearSince1900) {
  FAOS_TIME_INFO t;
  faos_GetTime(0, &t);
  *yearSince1900 = static_cast<uint16_t>(t.year - 1900);
  return uint32_t{t.month} | uint32_t{t.day} << 4 | uint32_t{t.hour} << 10 | uint32_t{t.minute} << 16 |
         uint32_t{t.second} << 22;
}

FSA_STATUS poolList(FSAAPI_CONTEXT* c, unsigned sub, const uint32_t* slices, uint32_t count,
                    std::initializer_list<std::pair<uint32_t, FSA_STATUS>> map) {
  if (has(*c, kOpt2Quickstow7)) return fsa_status::kNotSupported;
  uint32_t year = 0, when = 0;
  if (sub == kPoolAdd) when = packedLocalTime(&year);
  if (!has(*c, kOpt2CachePool)) return fsa_status::kNotSupported;
  if (count > kPoolMaxDrives || (count != 0 && slices == nullptr)) return fsa_status::kBadParameter;
  std::vector<uint8_t> list(kPoolListSize, 0);
  std::memcpy(&list[4], &count, 4);
  if (count != 0) std::memcpy(&list[8], slices, 4 * size_t{count});
  const Sent s = pool(c, sub, when, year, list.data(), kPoolListSize, nullptr, 0, 0);
  if (s.transport != 1) return s.transport;
  return mapped(s.status, map, 1);
}

}  // namespace

void CT_GetAutoFailover(FSAAPI_CONTEXT* c, uint32_t* value) {
  if (value != nullptr) *value = 0;
  unsigned p1 = 0, p2 = 0, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtGetFailoverOption, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
  if (st != 1 || p1 != kCtStatusOk) FsaRaise(470);
  if (value != nullptr) *value = p2;
}

void CT_UseAutoFailover(FSAAPI_CONTEXT* c, uint32_t value) {
  unsigned p1 = value, p2 = 0, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtSetFailoverOption, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
  if (st != 1 || p1 != kCtStatusOk) FsaRaise(469);
}

FSA_STATUS CT_GetBadStripeInfo(FSAAPI_CONTEXT* c, uint32_t container, FSA_BAD_STRIPE_ENTRY* entry) {
  if (entry == nullptr) return fsa_status::kBadParameter;
  unsigned p1 = container, p2 = 0, p3 = 0;
  uint8_t answer[8] = {};
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtGetBstInfo, &p1, &p2, &p3, nullptr, 0, answer, 8, 0);
  if (st != 1) return st;
  std::memcpy(&entry->word0, answer, 4);
  std::memcpy(&entry->badStripes, answer + 4, 4);
  return p1 == 387 ? fsa_status::kBadParameter : 1;
}

FSA_STATUS CT_GetSSMapInfo(FSAAPI_CONTEXT* c, uint32_t container, uint8_t* map384) {
  unsigned p1 = container, p2 = 0, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtGetSsMapInfo, &p1, &p2, &p3, nullptr, 0, map384, kSnapshotMapSize, 1);
  if (st != 1) return st;
  return mapped(p1, {{378, 175}, {379, fsa_status::kBadParameter}}, 1);
}

FSA_STATUS CT_SetPowerManagement(FSAAPI_CONTEXT* c, uint32_t container, const uint8_t* config448) {
  if (!has(*c, kOpt2PowerManagement)) return fsa_status::kNotSupported;
  unsigned p1 = 2, p2 = container, p3 = 0;
  const FSA_STATUS st = CT_SendReceiveFIB(c, kCtPmConfiguration, &p1, &p2, &p3, config448, kPmConfigSize, nullptr, 0, 0);
  // A send that failed leaves the sub-code in the status word: 37.
  if (p1 == kCtStatusOk) return st;
  return mapped(p1, {{219, 92}, {12, 11}}, 37);
}

FSA_STATUS CT_UpdateITPCacheSettings(FSAAPI_CONTEXT* c, uint32_t container, int on) {
  if (!has(*c, kOpt2CachePool) && !has(*c, kOpt2Quickstow7)) return fsa_status::kNotSupported;
  const Sent s = pool(c, on != 0 ? kItpOn : kItpOff, container, 0, nullptr, 0, nullptr, 0, 1);
  if (s.transport != 1) return s.transport;
  return mapped(s.status, {{410, 624}, {412, 626}}, 1);
}

FSA_STATUS CT_UpdateQuickstowWriteCacheSettings(FSAAPI_CONTEXT* c, uint32_t container, uint32_t readCache,
                                                uint32_t writeCache) {
  const unsigned sub = readCache == 1 ? kWriteCacheSetting1 : readCache == 3 ? kWriteCacheSetting3 : kWriteCacheOther;
  const bool bit = has(*c, kOpt2DirtyData);
  bool admitted = false;
  if (container == kAllContainersWord) {
    admitted = bit && sub == kWriteCacheSetting1;
  } else if (writeCache != kAllContainersWord) {
    admitted = bit;
  } else {
    admitted = bit && (sub == kWriteCacheOther || sub == kWriteCacheSetting1);
  }
  if (!admitted) return fsa_status::kNotSupported;
  const Sent s = pool(c, sub, container, writeCache, nullptr, 0, nullptr, 0, 1);
  if (s.transport != 1) return s.transport;
  return mapped(s.status, {{416, 634}, {418, 635}, {414, 632}}, 1);
}

FSA_STATUS CT_AddDriveToCachePool(FSAAPI_CONTEXT* c, const uint32_t* slices, uint32_t count) {
  return poolList(c, kPoolAdd, slices, count, {{420, 628}, {426, 637}});
}

FSA_STATUS CT_RemoveDriveFromCachePool(FSAAPI_CONTEXT* c, const uint32_t* slices, uint32_t count) {
  return poolList(c, kPoolRemove, slices, count, {{422, 630}, {427, 638}});
}

FSA_STATUS CT_ClearQuickstowPool(FSAAPI_CONTEXT* c) {
  return poolList(c, kPoolRemove, nullptr, 0, {{422, 630}, {427, 639}});
}

FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* c) {
  if (has(*c, kOpt2Quickstow7) || !has(*c, kOpt2DirtyData)) return fsa_status::kNotSupported;
  const Sent s = pool(c, kDirtyData, 0, 0, nullptr, 0, nullptr, 0, 0);
  if (s.transport != 1) return s.transport;
  return mapped(s.status, {{428, 639}, {429, 640}}, 1);
}

FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* c, uint32_t container) {
  if (!has(*c, kOpt2DirtyData)) return fsa_status::kNotSupported;
  const Sent s = pool(c, kDirtyData, container, 0, nullptr, 0, nullptr, 0, 0);
  if (s.transport != 1) return s.transport;
  return mapped(s.status, {{428, 639}, {429, 640}, {219, 641}}, 1);
}

FSA_STATUS CT_GetQuickstowFeatures(FSAAPI_CONTEXT* c, QuickstowFeatures* features) {
  if (!has(*c, kOpt2Quickstow7)) return fsa_status::kNotSupported;
  if (features == nullptr) return 19;
  *features = QuickstowFeatures{};
  const Sent s = pool(c, kFeatures, 0, 0, nullptr, 0, features->bytes.data(), 16, 0);
  if (s.transport != 1) return s.transport;
  return s.status == kCtStatusOk ? 1 : 6;
}

// The length counts entries, so that the walk never reads past the list.
FSA_STATUS CT_GetQuickstowContainerList(FSAAPI_CONTEXT* c, int32_t* list, int32_t* length) {
  if (!has(*c, kOpt2Quickstow7)) return fsa_status::kNotSupported;
  if (list == nullptr || length == nullptr) return fsa_status::kBadParameter;
  const int32_t room = *length;
  const unsigned bytes = room > 0 ? static_cast<unsigned>(room) * 4 : 0;
  const Sent s = pool(c, kContainerList, 0, 0, nullptr, 0, list, bytes, 0);
  if (s.transport != 1) return s.transport;
  if (s.status != kCtStatusOk) return 6;
  if (room == 0) return 642;
  if (room < 0 || list[0] == 0) {
    *length = 0;
    return 642;
  }
  for (int32_t i = 1; i < room; ++i) {
    if (list[i] == 0) {
      *length = i;
      return 1;
    }
  }
  return 643;
}

// Here 218 is a failure: the check started answers 163.
FSA_STATUS CT_StartQuickstowBgCheck(FSAAPI_CONTEXT* c) {
  if (!has(*c, kOpt2Quickstow7)) return fsa_status::kNotSupported;
  const Sent s = pool(c, kBgCheck, kAllContainersWord, 0, nullptr, 0, nullptr, 0, 0);
  if (s.transport != 1) return s.transport;
  return mapped(s.status,
                {{163, 1}, {166, 650}, {167, 651}, {169, 652}, {176, 649}, {218, 647}, {219, 92}, {431, 666}}, 667);
}

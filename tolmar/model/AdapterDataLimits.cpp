// What the controller can do and what a new virtual drive gets by default:
// RAID levels, drives per span, span counts, strip sizes, creation policies
// and the limits of the on-disk configuration format.
#include <memory>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace limits {

// RAID-level codes.
enum : uint8_t {
  kRaid0 = 0,
  kRaid1 = 1,
  kRaid5 = 5,
  kRaid6 = 6,
  kPrl17 = 17,
  kRaid10 = 32,
  kRaid50 = 33,
  kRaid60 = 34,
  kLevel35 = 35,
  kRaid00 = 36,
};

// Controller information: per-level drive limits (low 4 bits minimum,
// upper 12 bits maximum), span limits and DDF limits.
constexpr size_t kLimitRaid0 = 1888;
constexpr size_t kLimitRaid1 = 1890;
constexpr size_t kLimitRaid5 = 1892;
constexpr size_t kLimitPrl17 = 1894;
constexpr size_t kLimitRaid6 = 1896;
constexpr size_t kLimitRaid10 = 1898;
constexpr size_t kLimitRaid50 = 1900;
constexpr size_t kLimitRaid60 = 1902;
constexpr size_t kLimit35 = 1904;
constexpr size_t kLimitRaid10Prl17 = 1906;
constexpr size_t kMaxDrivesPerSpan = 1340;
constexpr size_t kMaxSpans = 1341;
constexpr size_t kMaxLdPerArray = 1928;
constexpr size_t kPartitionsInDdf = 1929;
constexpr uint8_t kOemShortSpans = 2;

bool multiSpan(uint8_t level) {
  return level == kRaid10 || level == kRaid50 || level == kRaid60 || level == kRaid00;
}

// A new list of the given values for the caller; -1 when none can be made.
int32_t newList(ArrayList<uint8_t>** out, std::initializer_list<uint8_t> values) {
  if (out == nullptr) return -1;
  auto list = std::make_unique<ArrayList<uint8_t>>(4);
  for (uint8_t v : values) list->add(v);
  *out = list.release();
  return 0;
}

}  // namespace limits

int32_t AdapterDataKfx::isPRL11Supported(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::isPRL11Supported");
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = infoBit(1501, 2) || infoBit(1501, 3) ? 1 : 0;
  return st;
}

int32_t AdapterDataKfx::isSlicingSupportedWithSpanning(uint8_t* out) {
  if (out == nullptr) return -1;
  *out = 1;
  return 0;
}

int32_t AdapterDataKfx::doesControllerSupportPortNumInSmp() {
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  return infoBit(2124, 4) ? 1 : 0;
}

namespace limits {
// A manufacturing default mapped to the planner's code; -1 for a value the
// table does not know.
int32_t mapDefault(AdapterDataKfx* a, const char* name, size_t offset, uint8_t* out,
                   int (*rule)(uint8_t)) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = a->getMFCdata();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    int v = rule(a->mfcByte(offset));
    if (v < 0) {
      st = -1;
    } else {
      *out = static_cast<uint8_t>(v);
    }
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}
int writePolicy(uint8_t b) { return b == 0 ? 1 : b == 1 ? 0 : b == 2 ? 2 : -1; }
int cachePolicy(uint8_t b) { return b == 1 ? 0 : 1; }
int badBbuWriteCache(uint8_t b) { return b <= 1 ? b : -1; }
}  // namespace limits

int32_t AdapterDataKfx::getDefaultWrPolicy(uint8_t* out) {
  return limits::mapDefault(this, "getDefaultWrPolicy", 12, out, limits::writePolicy);
}

int32_t AdapterDataKfx::getDefaultCachePolicy(uint8_t* out) {
  return limits::mapDefault(this, "getDefaultCachePolicy", 15, out, limits::cachePolicy);
}

int32_t AdapterDataKfx::getDefaultWriteCacheBadBBU(uint8_t* out) {
  return limits::mapDefault(this, "getDefaultWriteCacheBadBBU", 14, out, limits::badBbuWriteCache);
}

// 0 reads ahead (2), 1 and 2 do not (0); any other value is handed back raw
// with -1.
int32_t AdapterDataKfx::getDefaultRdPolicy(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getDefaultRdPolicy");
  int32_t st = getMFCdata();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    uint8_t b = mfcByte(13);
    *out = b == 0 ? 2 : b <= 2 ? 0 : b;
    if (b > 2) st = -1;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getDefaultRdPolicy retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getDefaultDiskCachePolicy(uint8_t* out) {
  int32_t oem = 0;
  int32_t st = getOem(&oem);
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = oem == 6 || oem == 7 || oem == 9 ? 2 : 0;
  return st;
}

int32_t AdapterDataKfx::getValidStrpSzLst(ArrayList<uint8_t>** out) {
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  if (limits::newList(out, {}) != 0) return -1;
  for (unsigned code = infoByte(1512); code <= infoByte(1513); ++code)
    (*out)->add(static_cast<uint8_t>(code));
  return 0;
}

int32_t AdapterDataKfx::getSupportedRaidLevels(ArrayList<uint8_t>** out) {
  using namespace limits;
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  if (newList(out, {}) != 0) return -1;
  struct Offered {
    bool when;
    uint8_t level;
  };
  const Offered order[] = {
      {infoBit(1500, 0), kRaid0},  {infoBit(1500, 1), kRaid1},   {infoBit(1500, 2), kRaid5},
      {infoBit(1500, 4), kRaid6},  {!infoBit(1501, 1), kRaid00}, {infoBit(1500, 5), kRaid10},
      {infoBit(1500, 6), kRaid50}, {infoBit(1500, 7), kRaid60},
  };
  for (const Offered& o : order)
    if (o.when) (*out)->add(o.level);
  return 0;
}

int32_t AdapterDataKfx::getValidWrPolicyLst(ArrayList<uint8_t>** out) {
  return limits::newList(out, {1, 0});
}
int32_t AdapterDataKfx::getValidRdPolicyLst(ArrayList<uint8_t>** out) {
  return limits::newList(out, {2, 0});
}
int32_t AdapterDataKfx::getValidCachePolicy(ArrayList<uint8_t>** out) {
  return limits::newList(out, {1, 0});
}

int32_t AdapterDataKfx::isMultiSpanRaidLevel(uint8_t level) {
  return limits::multiSpan(level) ? 1 : 0;
}

int32_t AdapterDataKfx::getMinPdPerSpan(uint8_t* out, uint8_t level) {
  using namespace limits;
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  if (out == nullptr) return -1;
  size_t entry = 0;
  unsigned divisor = 1;
  switch (level) {
    case kRaid0:
    case kRaid00:
      entry = kLimitRaid0;
      break;
    case kRaid1:
      entry = kLimitRaid1;
      break;
    case kRaid5:
      entry = kLimitRaid5;
      break;
    case kPrl17:
      entry = kLimitPrl17;
      break;
    case kRaid6:
      entry = kLimitRaid6;
      break;
    case kRaid10:
      entry = kLimitRaid10;
      divisor = 2;
      break;
    case kRaid50:
      entry = kLimitRaid50;
      divisor = 2;
      break;
    case kRaid60:
      entry = kLimitRaid60;
      divisor = 2;
      break;
    case kLevel35:
      entry = kLimit35;
      break;
    default:
      return -1;
  }
  *out = static_cast<uint8_t>((bytes::get16(ctrlInfo_, entry) & 0xF) / divisor);
  if (level == kRaid6 || level == kRaid60) {
    int32_t oem = 0;
    if (getOem(&oem) == 0 && oem == kOemShortSpans) *out = 4;
  }
  return 0;
}

int32_t AdapterDataKfx::getMaxPdPerSpan(uint8_t* out, uint8_t level) {
  using namespace limits;
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  if (out == nullptr) return -1;
  uint8_t prl17 = 0;
  int32_t oem = 0;
  if (isPRL11Supported(&prl17) != 0) prl17 = 0;
  if (getOem(&oem) != 0) oem = 0;
  auto maxOf = [this](size_t entry) {
    return static_cast<uint8_t>(bytes::get16(ctrlInfo_, entry) >> 4);
  };
  switch (level) {
    case kRaid0:
    case kRaid00:
      *out = maxOf(kLimitRaid0);
      return 0;
    case kRaid1:
      *out = maxOf(prl17 != 0 ? kLimit35 : kLimitRaid1);
      return 0;
    case kRaid5:
      *out = maxOf(kLimitRaid5);
      return 0;
    case kPrl17:
      *out = maxOf(kLimitPrl17);
      return 0;
    case kRaid6:
      *out = maxOf(kLimitRaid6);
      return 0;
    case kLevel35:
      *out = maxOf(kLimit35);
      return 0;
    case kRaid10:
      if (prl17 != 0 && oem == kOemShortSpans) {
        // The drives of the whole drive group spread over the spans; a
        // controller that reports no spans gets the whole count.
        uint8_t spans = infoByte(kMaxSpans);
        *out = spans != 0 ? static_cast<uint8_t>(maxOf(kLimitRaid10Prl17) / spans)
                          : maxOf(kLimitRaid10Prl17);
      } else {
        *out = infoByte(kMaxDrivesPerSpan);
      }
      return 0;
    case kRaid50:
    case kRaid60:
      *out = infoByte(kMaxDrivesPerSpan);
      return 0;
    default:
      return -1;
  }
}

int32_t AdapterDataKfx::getMinSpanCount(uint8_t* out, uint8_t level) {
  if (out == nullptr) return -1;
  *out = limits::multiSpan(level) ? 2 : 1;
  return 0;
}

int32_t AdapterDataKfx::getMaxSpanCount(uint8_t* out, uint8_t level) {
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st != 0) return st;
  bool spanned = limits::multiSpan(level) || (level == limits::kRaid1 && infoBit(1958, 4));
  *out = spanned ? infoByte(limits::kMaxSpans) : 1;
  return 0;
}

int32_t AdapterDataKfx::getMaxLdPerArray(uint8_t* out) {
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    uint8_t v = infoByte(limits::kMaxLdPerArray);
    *out = v != 0 ? v : 16;
  }
  return st;
}

int32_t AdapterDataKfx::getPartitionsInDDF(uint8_t* out) {
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    uint8_t v = infoByte(limits::kPartitionsInDdf);
    *out = v != 0 ? v : infoByte(limits::kMaxLdPerArray);
  }
  return st;
}

}  // namespace tolmar

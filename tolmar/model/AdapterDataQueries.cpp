// Capability, count and state queries and single-field settings of the
// controller's cached records, generated from AdapterQueries.def, and the
// few of them with a rule of their own.
#include <cstdio>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"
#include "tolmar/model/AdapterQueryField.h"

namespace tolmar {

int32_t AdapterDataKfx::loadQueryRecord(const QueryField& f, std::vector<uint8_t>** record) {
  int32_t st = 0;
  switch (f.record) {
    case QueryRecord::Info:
      if (f.kind == kQNoLoad) {
        if (ctrlInfo_.empty()) return -1;
      } else {
        if (f.kind == kQFresh) ctrlInfo_.clear();
        st = getCtlrInfo();
        if (st == 0 && f.kind == kQWithProp) st = getQvCtlrProp();
      }
      *record = &ctrlInfo_;
      break;
    case QueryRecord::Prop:
      st = getQvCtlrProp();
      *record = &ctrlProp_;
      break;
    case QueryRecord::PropExt:
      st = getQvCtlrProp();
      // A controller without the extended record has no such field.
      if (st == 0 && ctrlPropExt_.empty()) st = -1;
      *record = &ctrlPropExt_;
      break;
    case QueryRecord::Mfc:
      st = getMFCdata();
      *record = &mfcData_;
      break;
    case QueryRecord::Bios:
      st = getBIOSData();
      *record = &biosData_;
      break;
  }
  if (st == 0 && (*record)->size() < size_t{f.offset} + f.width) st = -1;
  return st;
}

namespace {

uint64_t qRawField(const std::vector<uint8_t>& rec, const AdapterDataKfx::QueryField& f) {
  return common::ByteView(rec).uintLe(f.offset, f.width).value_or(0);
}

uint64_t qFieldValue(uint64_t raw, const AdapterDataKfx::QueryField& f) {
  uint64_t v = f.mask == 0 ? raw : (raw >> f.shift) & f.mask;
  switch (f.kind) {
    case kQInvert:
      return v == 0 ? 1 : 0;
    case kQNonZero:
      return v != 0 ? 1 : 0;
    case kQZeroIs16:
      return v == 0 ? 16 : v;
    default:
      return v;
  }
}

}  // namespace

void AdapterDataKfx::logQueryExit(const QueryField& f, uint64_t value) {
  if (f.log.exit == 1)
    logDebugMessage(3, "Exiting AdapterDataKfx::%s", f.name);
  else if (f.log.exit == 2)
    logDebugMessage(3, f.log.format, static_cast<int>(value));
}

int32_t AdapterDataKfx::readQueryField(const QueryField& f, uint64_t* value) {
  if (f.log.enter) logDebugMessage(3, "Entering AdapterDataKfx::%s", f.name);
  std::vector<uint8_t>* rec = nullptr;
  int32_t st = loadQueryRecord(f, &rec);
  if (st != 0) {
    if (f.log.exit == 1) logQueryExit(f, 0);
    return st;
  }
  *value = qFieldValue(qRawField(*rec, f), f);
  logQueryExit(f, *value);
  return 0;
}

int32_t AdapterDataKfx::answerQueryField(const QueryField& f) {
  if (f.log.enter) logDebugMessage(3, "Entering AdapterDataKfx::%s", f.name);
  std::vector<uint8_t>* rec = nullptr;
  int32_t st = loadQueryRecord(f, &rec);
  int32_t answer = 0;
  if (st != 0)
    answer = f.kind == kQFailStatus ? st : static_cast<int32_t>(f.fail);
  else
    answer = static_cast<int32_t>(qFieldValue(qRawField(*rec, f), f));
  logQueryExit(f, static_cast<uint64_t>(answer));
  return answer;
}

int32_t AdapterDataKfx::writeQueryField(const QueryField& f, uint64_t value) {
  if (f.log.enter) logDebugMessage(3, "Entering AdapterDataKfx::%s", f.name);
  std::vector<uint8_t>* rec = nullptr;
  int32_t st = loadQueryRecord(f, &rec);
  if (st != 0) {
    if (f.log.exit == 1) logQueryExit(f, 0);
    return st;
  }
  uint64_t raw = qRawField(*rec, f);
  if (f.mask == 0) {
    raw = value;
  } else {
    uint64_t bits = f.kind == kQInvert ? (value == 0 ? 1 : 0) : (value & f.mask);
    raw = (raw & ~(uint64_t{f.mask} << f.shift)) | (bits << f.shift);
  }
  if (f.width != 0) common::ByteWriter(*rec).uintLe(f.offset, f.width, raw);
  switch (f.record) {
    case QueryRecord::Prop:
      ctrlPropChanged_ = true;
      break;
    case QueryRecord::PropExt:
      ctrlPropExtChanged_ = true;
      break;
    case QueryRecord::Bios:
      biosDataChanged_ = true;
      break;
    default:
      break;
  }
  logQueryExit(f, qFieldValue(qRawField(*rec, f), f));
  return 0;
}

#define ADQ_GET(name, T, rec, off, width, shift, mask, kind, log)                                 \
  int32_t AdapterDataKfx::name(T* out) {                                                          \
    static constexpr QueryField kField{#name, QueryRecord::rec, off, width, shift, mask, kind, 0, \
                                       log};                                                      \
    uint64_t v = 0;                                                                               \
    int32_t st = readQueryField(kField, &v);                                                      \
    if (st == 0 && out != nullptr) *out = static_cast<T>(v);                                      \
    return st;                                                                                    \
  }
#define ADQ_IS(name, rec, off, shift, mask, kind, fail, log)                                     \
  int32_t AdapterDataKfx::name() {                                                               \
    static constexpr QueryField kField{#name, QueryRecord::rec, off, 1, shift, mask, kind, fail, \
                                       log};                                                     \
    return answerQueryField(kField);                                                             \
  }
#define ADQ_SET(name, T, rec, off, width, shift, mask, kind, log)                                 \
  int32_t AdapterDataKfx::name(T value) {                                                         \
    static constexpr QueryField kField{#name, QueryRecord::rec, off, width, shift, mask, kind, 0, \
                                       log};                                                      \
    return writeQueryField(kField, value);                                                        \
  }
#define ADQ_SETP(name, T, rec, off, width, shift, mask, kind, log)                                \
  int32_t AdapterDataKfx::name(T* value) {                                                        \
    static constexpr QueryField kField{#name, QueryRecord::rec, off, width, shift, mask, kind, 0, \
                                       log};                                                      \
    if (value == nullptr) return -1;                                                              \
    return writeQueryField(kField, *value);                                                       \
  }
#include "tolmar/model/AdapterQueries.def"

// ---- queries with a rule of their own ----

namespace {

// A support bit and a temperature byte of the controller information.
int32_t qSensorQuery(AdapterDataKfx* a, const char* name, int bit, size_t tempOffset,
                     uint8_t* supported, uint8_t* temperature) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = a->getCtlrInfo();
  if (st == 0) {
    if (supported != nullptr) *supported = a->infoBit(1457, bit) ? 1 : 0;
    if (temperature != nullptr) *temperature = a->infoByte(tempOffset);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::%s", name);
  return st;
}

}  // namespace

int32_t AdapterDataKfx::istempSensorCtrlSpt(uint8_t* supported, uint8_t* temperature) {
  return qSensorQuery(this, "istempSensorCtrlSpt", 3, 1994, supported, temperature);
}

int32_t AdapterDataKfx::istempSensorRocSpt(uint8_t* supported, uint8_t* temperature) {
  return qSensorQuery(this, "istempSensorRocSpt", 2, 1993, supported, temperature);
}

// The controller information keeps a copy of the properties record from
// byte 1536; its tuner pairs start at 1584.
int32_t AdapterDataKfx::getPerfTunerValue(uint8_t index, uint8_t* first, uint8_t* second) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPerfTunerValue");
  // Only four pairs exist; a larger index would read other settings.
  if (index > 3) return -1;
  int32_t st = getCtlrInfo();
  if (st == 0) {
    if (first != nullptr) *first = infoByte(1584 + 2 * index);
    if (second != nullptr) *second = infoByte(1585 + 2 * index);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getPerfTunerValue");
  return st;
}

int32_t AdapterDataKfx::setPerfTunerValue(uint8_t index, uint8_t first, uint8_t second) {
  logDebugMessage(3, "Entering AdapterDataKfx::setPerfTunerValue");
  if (index > 3) return -1;
  int32_t st = getQvCtlrProp();
  if (st != 0) return st;
  ctrlProp_[48 + 2 * index] = first;
  ctrlProp_[49 + 2 * index] = second;
  ctrlPropChanged_ = true;
  logDebugMessage(3, "Exiting AdapterDataKfx::setPerfTunerValue");
  return 0;
}

// Copyback on (non-zero) clears the disable bit and turns both SMART
// copybacks on; off does the reverse.
int32_t AdapterDataKfx::setAllCopyback(uint32_t* value) {
  logDebugMessage(3, "Entering AdapterDataKfx::setAllCopyback");
  if (value == nullptr) return -1;
  int32_t st = getQvCtlrProp();
  if (st != 0) return st;
  uint8_t b = ctrlProp_[32] & static_cast<uint8_t>(~0x23);
  b |= *value == 0 ? 0x01 : 0x22;
  ctrlProp_[32] = b;
  ctrlPropChanged_ = true;
  logDebugMessage(3, "Exiting AdapterDataKfx::setAllCopyback");
  return 0;
}

namespace {
int32_t qPropLoadOnly(AdapterDataKfx* a, const char* name) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = a->getQvCtlrProp();
  logDebugMessage(3, "Exiting AdapterDataKfx::%s", name);
  return st;
}
}  // namespace

int32_t AdapterDataKfx::isAutoSnapshotSupported(uint8_t*) {
  return qPropLoadOnly(this, "isAutoSnapshotSupported");
}
int32_t AdapterDataKfx::isAutoDeleteLastSnapshotSupported(uint8_t*) {
  return qPropLoadOnly(this, "isAutoDeleteLastSnapshotSupported");
}
int32_t AdapterDataKfx::setAutoSnapshotSupport(uint8_t) {
  int32_t st = qPropLoadOnly(this, "setAutoSnapshotSupport");
  if (st == 0) ctrlPropChanged_ = true;
  return st;
}
int32_t AdapterDataKfx::setAutoDeleteLastSnapshotSupport(uint8_t) {
  int32_t st = qPropLoadOnly(this, "setAutoDeleteLastSnapshotSupport");
  if (st == 0) ctrlPropChanged_ = true;
  return st;
}

int32_t AdapterDataKfx::getDomainId(std::string* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getDomainId");
  int32_t st = getCtlrInfo();
  if (st == 0 && out != nullptr) {
    std::string text;
    char hex[3];
    for (size_t i = 0; i < 16; ++i) {
      std::snprintf(hex, sizeof hex, "%02x", infoByte(2004 + i));
      text += hex;
    }
    *out = text;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getDomainId");
  return st;
}

int32_t AdapterDataKfx::isCtrlASD() {
  logDebugMessage(3, "Entering AdapterDataKfx::isCtrlASD");
  int32_t answer = getCtlrInfo() == 0 && (infoBit(1457, 4) || infoBit(1510, 2)) ? 1 : 0;
  logDebugMessage(3, "Exiting AdapterDataKfx::isCtrlASD");
  return answer;
}

int32_t AdapterDataKfx::isSupportQvArrayExt() {
  logDebugMessage(3, "Entering AdapterDataKfx::isSupportQvArrayExt");
  int32_t answer = 1;
  if (getCtlrInfo() == 0) answer = infoBit(2044, 0) && infoBit(2120, 0) ? 1 : 0;
  logDebugMessage(3, "Exiting AdapterDataKfx::isSupportQvArrayExt");
  return answer;
}

int32_t AdapterDataKfx::getSupportedRaidLevelsForBV(uint8_t level) {
  logDebugMessage(3, "Entering AdapterDataKfx::getSupportedRaidLevelsForBV");
  int32_t answer = 0;
  if (getCtlrInfo() == 0) {
    switch (level) {
      case 0:
        answer = !infoBit(1501, 4) && infoBit(1500, 0);
        break;
      case 1:
        answer = infoBit(1501, 5) && infoBit(1500, 1);
        break;
      case 5:
        answer = infoBit(1501, 6) && infoBit(1500, 2);
        break;
      case 35:
        answer = infoBit(1501, 7) && infoBit(1500, 3);
        break;
      default:
        break;
    }
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getSupportedRaidLevelsForBV");
  return answer;
}

}  // namespace tolmar

#include "tolmar/model/ExtEnclList.h"

#include <algorithm>
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

constexpr size_t kEnclCtrlInfoSize = 2488;
// Every field the records take from an extended entry lies in its first 30 bytes.
constexpr size_t kExtEntryFields = 30;
constexpr size_t kExtHeader = 8;

int32_t enclDcmd(Controller* c, uint32_t mbox0, void* buf, uint32_t len) {
  if (c == nullptr) return -1;
  DcmdKfxDpParams p(encl::kOpEnclList, mbox0, 0u, 0u, buf, len, 0, 0);
  return c->processCommand(&p);
}

EnclRecord zeroEnclRecord() {
  EnclRecord r;
  std::memset(&r, 0, sizeof r);
  return r;
}

EnclRecord fromBasicEntry(common::ByteView e) {
  EnclRecord r = zeroEnclRecord();
  r.deviceId = b::get16(e, 0);
  r.slotCount = bytes::get8(e, 3);
  r.psCount = bytes::get8(e, 4);
  r.fanCount = bytes::get8(e, 5);
  r.tempSensorCount = bytes::get8(e, 6);
  r.alarmCount = bytes::get8(e, 7);
  r.simCount = bytes::get8(e, 8);
  r.isFaulty = bytes::get8(e, 9);
  r.enclType = bytes::get8(e, 10);
  r.further = bytes::get8(e, 11);
  r.position = bytes::get8(e, 12);
  r.connectorIndex = bytes::get8(e, 13);
  r.pdCount = bytes::get8(e, 15);
  return r;
}

EnclRecord fromExtEntry(common::ByteView e) {
  EnclRecord r = zeroEnclRecord();
  r.deviceId = b::get16(e, 6);
  r.slotCount = b::get16(e, 8);
  r.psCount = bytes::get8(e, 11);
  r.fanCount = bytes::get8(e, 12);
  r.tempSensorCount = bytes::get8(e, 13);
  r.alarmCount = bytes::get8(e, 14);
  r.simCount = bytes::get8(e, 15);
  r.isFaulty = bytes::get8(e, 16);
  r.enclType = bytes::get8(e, 17);
  r.further = bytes::get8(e, 18);
  r.position = bytes::get8(e, 19);
  r.connectorIndex = bytes::get8(e, 20);
  r.enclSubtype = bytes::get8(e, 21);
  r.pdCount = b::get16(e, 28);
  return r;
}

// At most 255 records: the lists are walked with 8-bit indexes.
uint8_t enclCountOf(uint32_t count) { return static_cast<uint8_t>(std::min<uint32_t>(count, 255)); }

// The entries of a basic list (at most the 32 it has room for).
std::vector<EnclRecord> basicEntries(const std::vector<uint8_t>& list) {
  uint32_t count = std::min<uint32_t>(enclCountOf(b::get32(list, 0)), encl::kBasicEntries);
  std::vector<EnclRecord> out;
  for (uint32_t i = 0; i < count; ++i)
    out.push_back(
        fromBasicEntry(b::entry(list, 8 + encl::kBasicEntrySize * i, encl::kBasicEntrySize)));
  return out;
}

// The entries of an extended list, each starting its predecessor's length
// further on. An entry too short for its fields or reaching past the data
// makes the whole list unreadable (-1).
int32_t extEntries(const std::vector<uint8_t>& list, std::vector<EnclRecord>* out) {
  if (list.size() < kExtHeader) return -1;
  uint32_t count = enclCountOf(b::get32(list, 4));
  size_t offset = kExtHeader;
  out->clear();
  for (uint32_t i = 0; i < count; ++i) {
    if (offset + kExtEntryFields > list.size()) {
      logDebugMessage(1, "ExtEnclList: enclosure entry %u lies beyond the list (%zu bytes)", i,
                      list.size());
      return -1;
    }
    uint32_t length = b::get32(list, offset);
    if (length < kExtEntryFields) {
      logDebugMessage(1, "ExtEnclList: enclosure entry %u has the length %u", i, length);
      return -1;
    }
    out->push_back(fromExtEntry(b::entry(list, offset, length)));
    offset += length;
  }
  return 0;
}

// The enclosure capabilities of the controller, read through its manager's
// adapter: 0, or -1 when there is no manager or adapter or the read fails.
int32_t controllerEnclosureCapabilities(Controller* controller, EnclosureCapabilities* caps) {
  VuruZivager* manager = controller != nullptr ? VuruZivager::getInstance(controller) : nullptr;
  if (manager == nullptr) return -1;
  Adapter* adapter = nullptr;
  if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) return -1;
  return readEnclosureCapabilities(adapter, caps) != 0 ? -1 : 0;
}

// Removes one enclosure of each partner pair (mode 1 keeps them), reading
// every valid enclosure's drive-information record for its partner id.
int32_t removePartners(Controller* controller, std::vector<EnclRecord>* records, uint8_t mode,
                       bool partnerSupported, bool extended) {
  std::vector<uint8_t> info;
  for (size_t i = 0; i < records->size(); ++i) {
    EnclRecord& r = (*records)[i];
    if (r.deviceId == kNoEnclDevice) continue;
    if (extended)
      logDebugMessage(4, "extractExtEnclosureList processing eDevID=%d connIdx=%d pos=%d",
                      r.deviceId, r.connectorIndex, r.position);
    int32_t st = readEnclPDInfo(controller, r.deviceId, &info);
    if (st != 0) return st;
    uint16_t partner = b::get16(info, encl::kPartnerOffset);
    if (mode == 1 || partner == kNoEnclDevice || !partnerSupported) continue;
    for (size_t j = i + 1; j < records->size(); ++j) {
      EnclRecord& other = (*records)[j];
      if (other.deviceId != partner) continue;
      bool dropThis = r.connectorIndex != other.connectorIndex
                          ? r.connectorIndex > other.connectorIndex
                          : r.deviceId > other.deviceId;
      (dropThis ? r : other).deviceId = kNoEnclDevice;
      break;
    }
  }
  return 0;
}

std::vector<EnclRecord> survivors(std::vector<EnclRecord> records) {
  records.erase(std::remove_if(records.begin(), records.end(),
                               [](const EnclRecord& r) { return r.deviceId == kNoEnclDevice; }),
                records.end());
  return records;
}

}  // namespace

int32_t readEnclosureCapabilities(Adapter* adapter, EnclosureCapabilities* out) {
  if (adapter == nullptr) return -1;
  std::vector<uint8_t> ci(kEnclCtrlInfoSize, 0);
  int32_t st = adapter->getControllerInfo(ci.data());
  if (st != 0) return st;
  out->extendedList = (ci[1959] >> 4) & 1;
  out->enumeration = (ci[1506] >> 5) & 1;
  out->partnerDevId = ci[1507] & 1;
  out->moreThan8Phys = (ci[1506] >> 2) & 1;
  out->moreThan16Phys = (ci[2027] >> 2) & 1;
  out->expanderPresent = (ci[1456] >> 7) & 1;
  return 0;
}

int32_t readEnclListInfo(Controller* controller, std::vector<uint8_t>* list) {
  list->assign(encl::kBasicListSize, 0);
  int32_t st = enclDcmd(controller, 0, list->data(), 0);
  if (st != 0) std::fill(list->begin(), list->end(), 0);
  return st;
}

int32_t readQvExtEnclList(Controller* controller, std::vector<uint8_t>* list) {
  list->assign(encl::kExtProbeSize, 0);
  int32_t st = enclDcmd(controller, 1, list->data(), encl::kExtProbeSize);
  if (st == 0) {
    // The whole length, kept in 16 bits as the command carries it.
    uint16_t length = static_cast<uint16_t>(b::get32(*list, 0) + kExtHeader);
    list->assign(std::max<size_t>(length, kExtHeader), 0);
    st = enclDcmd(controller, 1, list->data(), static_cast<uint32_t>(list->size()));
  }
  logDebugMessage(3, "Exiting RmDataKfx::getQvExtEnclList retCode = %d", st);
  if (st != 0) list->clear();
  return st;
}

int32_t readEnclPDInfo(Controller* controller, uint16_t deviceId, std::vector<uint8_t>* info) {
  info->assign(encl::kPdInfoSize, 0);
  if (controller == nullptr) return -1;
  DcmdKfxDpParams p(encl::kOpPdInfo, deviceId, 0u, 0u, info->data(), encl::kPdInfoSize, 0, 0);
  int32_t st = controller->processCommand(&p);
  logDebugMessage(3, "Exiting RmDataKfx::getEnclPDInfo");
  if (st != 0) std::fill(info->begin(), info->end(), 0);
  return st;
}

ExtEnclList* ExtEnclList::getInstance(Controller*) {
  static ExtEnclList list;
  return &list;
}

// A failed filling leaves the array it fills empty, so that no caller ever
// takes the enclosures of the controller filled before for this one's.
void ExtEnclList::setFull(int32_t status, std::vector<EnclRecord> records) {
  full_ = status == 0 ? std::move(records) : std::vector<EnclRecord>();
  fullCount_ = static_cast<uint8_t>(full_.size());
}

void ExtEnclList::setExtracted(int32_t status, std::vector<EnclRecord> records) {
  extracted_ = status == 0 ? std::move(records) : std::vector<EnclRecord>();
  extractedCount_ = static_cast<uint8_t>(extracted_.size());
}

int32_t ExtEnclList::getEnclosureList(Controller* controller) {
  EnclosureCapabilities caps;
  if (controllerEnclosureCapabilities(controller, &caps) != 0) {
    setFull(-1, {});
    return -1;
  }
  extended_ = caps.extendedList ? 1 : 0;
  if (extended_) return ExtEnclosureCompleteList(controller);
  std::vector<uint8_t> list;
  // A failed read is reported as the failure it is, not as a controller
  // without enclosures.
  int32_t st = readEnclListInfo(controller, &list);
  setFull(st, basicEntries(list));
  return st;
}

int32_t ExtEnclList::ExtEnclosureCompleteList(Controller* controller) {
  if (controller == nullptr || VuruZivager::getInstance(controller) == nullptr) {
    setFull(-1, {});
    return -1;
  }
  std::vector<uint8_t> list;
  int32_t st = readQvExtEnclList(controller, &list);
  logDebugMessage(4, "ExtEnclList::ExtEnclosureCompleteList getQvExtEnclList retCode:%d", st);
  std::vector<EnclRecord> records;
  if (st == 0 && extEntries(list, &records) != 0) st = -1;
  setFull(st, std::move(records));
  return st;
}

int32_t ExtEnclList::extractEnclosureList(Controller* controller, uint8_t mode) {
  EnclosureCapabilities caps;
  if (controllerEnclosureCapabilities(controller, &caps) != 0) {
    setExtracted(-1, {});
    return -1;
  }
  extended_ = caps.extendedList ? 1 : 0;
  if (extended_) return extractExtEnclosureList(controller, mode);
  std::vector<uint8_t> list;
  std::vector<EnclRecord> records;
  int32_t st = readEnclListInfo(controller, &list);
  if (st == 0) {
    records = basicEntries(list);
    st = removePartners(controller, &records, mode, caps.partnerDevId, false);
  }
  setExtracted(st, survivors(std::move(records)));
  return st;
}

int32_t ExtEnclList::extractExtEnclosureList(Controller* controller, uint8_t mode) {
  EnclosureCapabilities caps;
  if (controllerEnclosureCapabilities(controller, &caps) != 0) {
    setExtracted(-1, {});
    return -1;
  }
  std::vector<uint8_t> list;
  std::vector<EnclRecord> records;
  int32_t st = readQvExtEnclList(controller, &list);
  if (st == 0 && extEntries(list, &records) != 0) st = -1;
  if (st == 0) st = removePartners(controller, &records, mode, caps.partnerDevId, true);
  setExtracted(st, survivors(std::move(records)));
  return st;
}

int32_t ExtEnclList::getEnclDevId(uint8_t index, uint16_t* deviceId) const {
  if (index >= fullCount_ || index >= full_.size()) return -1;
  *deviceId = full_[index].deviceId;
  return 0;
}

int32_t ExtEnclList::getEnclEntry(uint8_t index, const EnclRecord** record) const {
  if (index >= fullCount_ || index >= full_.size()) return -1;
  *record = &full_[index];
  return 0;
}

int32_t ExtEnclList::getExtEnclDevId(uint8_t index, uint16_t* deviceId) const {
  if (index >= extractedCount_ || index >= extracted_.size()) return -1;
  *deviceId = extracted_[index].deviceId;
  return 0;
}

int32_t ExtEnclList::getExtEnclEntry(uint8_t index, const EnclRecord** record) const {
  if (index >= extractedCount_ || index >= extracted_.size()) return -1;
  *record = &extracted_[index];
  return 0;
}

}  // namespace tolmar

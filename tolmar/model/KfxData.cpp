#include "tolmar/model/KfxData.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/LinExpLd.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

constexpr size_t kPdInfoSize = 512;
constexpr size_t kCfgFirstRead = 872;
constexpr size_t kVdEntrySize = 256;
constexpr size_t kSpareEntrySize = 40;
constexpr uint16_t kMaxDrives = 256;

int32_t dcmd(Controller* c, uint32_t opcode, uint32_t mbox0, void* buf, uint32_t len) {
  if (c == nullptr) return -1;
  DcmdKfxDpParams p(opcode, mbox0, 0u, 0u, buf, len, 0, 0);
  return c->processCommand(&p);
}

}  // namespace

bool PdIdKfx::isSameAs(const RaidElementId* other) const {
  auto* pd = dynamic_cast<const PdIdKfx*>(other);
  return pd != nullptr && pd->getNumber() == getNumber();
}

// ---- drives ----

PdDataKfx::PdDataKfx(Controller* controller, uint16_t deviceId)
    : PdData(controller, new PdIdKfx(deviceId)), deviceId_(deviceId) {}

int32_t PdDataKfx::getQvPdInfo() {
  if (!info_.empty()) return 0;
  info_.assign(kPdInfoSize, 0);
  int32_t st = dcmd(getController(), 0x02020000, deviceId_, info_.data(), 0);
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::getQvPdInfo) retCode=%d", deviceId_, st);
  if (st != 0) info_.clear();
  return st;
}

#define PD_READ(expr)              \
  int32_t st = getQvPdInfo();      \
  if (st != 0) return st;          \
  const common::ByteView i(info_); \
  (void)i;                         \
  expr;                            \
  return 0

int32_t PdDataKfx::getDeviceId(uint16_t* out) { PD_READ(*out = b::get16(i, 0)); }
int32_t PdDataKfx::getEnclDeviceId(uint16_t* out) { PD_READ(*out = b::get16(i, 256)); }
int32_t PdDataKfx::getSlotNumber(uint8_t* out) { PD_READ(*out = bytes::get8(i, 259)); }
int32_t PdDataKfx::getFwState(uint16_t* out) { PD_READ(*out = b::get16(i, 184)); }
int32_t PdDataKfx::getDeviceType(uint8_t* out) { PD_READ(*out = bytes::get8(i, 165)); }
int32_t PdDataKfx::getDeviceInterface(uint8_t* out) {
  PD_READ(*out = static_cast<uint8_t>(bytes::get8(i, 189) >> 4));
}
int32_t PdDataKfx::getPhyDeviceType(uint8_t* out) { PD_READ(*out = bytes::get8(i, 370)); }
int32_t PdDataKfx::getBlockSize(uint16_t* out) {
  PD_READ(*out = b::get16(i, 404) == 0 ? 512 : b::get16(i, 404));
}
int32_t PdDataKfx::getCoercedSize(uint64_t* out) { PD_READ(*out = b::get64(i, 248)); }
int32_t PdDataKfx::isPDPIEligibile(uint16_t* out) {
  PD_READ(*out = (bytes::get8(i, 408) >> 4) & 1);
}
int32_t PdDataKfx::isPdEpd(uint8_t* out) { PD_READ(*out = (bytes::get8(i, 409) >> 7) & 1); }
int32_t PdDataKfx::isCopyBackAllowedToStart(uint8_t* out) {
  PD_READ(*out = (bytes::get8(i, 361) >> 6) & 1);
}
int32_t PdDataKfx::getPDPowerState(uint16_t* out) { PD_READ(*out = bytes::get8(i, 358)); }

int32_t PdDataKfx::isPdMissing(uint8_t* out) {
  *out = getQvPdInfo() != 0 ? 1 : 0;
  return 0;
}

int32_t PdDataKfx::isConfigurable(uint8_t* out) {
  // A supported disk, unconfigured good, in no virtual drive, no spare, not foreign.
  PD_READ(*out = (bytes::get8(i, 164) == 0 && bytes::get8(i, 165) == 0 &&
                  b::get16(i, 184) == kPdUnconfiguredGood && (bytes::get8(i, 188) & 0x1E) == 0)
                     ? 1
                     : 0);
}

int32_t PdDataKfx::doesPdContainFrnCfg(uint8_t* out) {
  PD_READ(*out = (bytes::get8(i, 188) >> 4) & 1);
}

int32_t PdDataKfx::isPDdisabledForRemoval() {
  int32_t st = getQvPdInfo();
  return st != 0 ? st : info_[186];
}

int32_t PdDataKfx::getProgress(uint8_t* record) {
  std::memset(record, 0, 32);
  return dcmd(getController(), 0x02060000, deviceId_, record, 32);
}

#undef PD_READ

// ---- virtual drives ----

VdDataKfx::VdDataKfx(Controller* controller, VdIdKfx* id, std::vector<uint8_t> entry)
    : VdData(controller, id), entry_(std::move(entry)) {}

VdDataKfx::~VdDataKfx() {
  if (spans_ != nullptr)
    for (uint16_t i = 0; i < spans_->getCount(); ++i) delete spans_->get(i);
  delete spans_;
}

void VdDataKfx::addSpan(Span* span) {
  if (spans_ == nullptr) spans_ = new ArrayList<Span*>(4);
  spans_->add(span);
}

int32_t VdDataKfx::getState(uint8_t* out) {
  *out = entry_[38];
  return 0;
}
int32_t VdDataKfx::getPrl(uint8_t* out) {
  *out = entry_[32] == 17 ? 1 : entry_[32];
  return 0;
}
int32_t VdDataKfx::getSrl(uint8_t* out) {
  *out = entry_[34];
  return 0;
}
int32_t VdDataKfx::getNumDrivesPerSpan(uint8_t* out) {
  *out = entry_[36];
  return 0;
}
int32_t VdDataKfx::getSpanDepth(uint8_t* out) {
  *out = entry_[37];
  return 0;
}
bool VdDataKfx::isVolumeEPD() { return (entry_[52] & 0x04) != 0; }
bool VdDataKfx::isVdSSCD() { return entry_[47] == 1 || entry_[47] == 2; }

int32_t VdDataKfx::getDsblPIInfo(uint8_t* out) {
  *out = entry_[49];
  return 0;
}
int32_t VdDataKfx::getEncryptionType(uint8_t* out) {
  *out = entry_[42];
  return 0;
}
int32_t VdDataKfx::getPowerPolicy(uint8_t* out) {
  *out = entry_[26];
  return 0;
}
int32_t VdDataKfx::getDefaultCachePolicy(uint8_t* out) {
  *out = entry_[22];
  return 0;
}
int32_t VdDataKfx::getCurrentAccessPolicy(uint8_t* out) {
  *out = entry_[51];
  return 0;
}

int32_t VdDataKfx::getVdProgress(uint8_t* record) {
  std::memset(record, 0, 36);
  return dcmd(getController(), 0x03080000, entry_[0], record, 36);
}

int32_t VdDataKfx::getFirstSpanStartBlock(uint64_t* out) {
  if (entry_[37] == 0) return kRmNotThere;
  *out = b::get64(entry_, 64);
  return 0;
}

int32_t VdDataKfx::getSpanList(ArrayList<Span*>** out) {
  *out = spans_;
  return 0;
}

int32_t VdDataKfx::getVdDataCapacity(uint64_t* out) {
  uint8_t level = entry_[32];
  uint64_t total = 0;
  for (uint8_t s = 0; s < entry_[37] && s < 8; ++s) {
    uint64_t blocks = b::get64(entry_, 64 + 24u * s + 8);
    uint64_t drives = entry_[36];
    // A mirror over more than two drives counts the drives of the span's array.
    if (level == 17 && spans_ != nullptr && s < spans_->getCount()) {
      Array* a = nullptr;
      ArrayList<PhysicalDevice*>* pds = nullptr;
      if (spans_->get(s)->getArray(&a) == 0 && a != nullptr && a->getPdList(&pds) == 0)
        drives = pds->getCount();
    }
    switch (level) {
      case 0:
        total += blocks * drives;
        break;
      case 1:
      case 17:
        total += (blocks * drives) / 2;
        break;
      case 5:
        total += drives >= 1 ? blocks * (drives - 1) : 0;
        break;
      case 6:
        total += drives >= 2 ? blocks * (drives - 2) : 0;
        break;
      default:
        return kRmNotThere;
    }
  }
  *out = total;
  return 0;
}

// ---- arrays ----

ArrayDataKfx::ArrayDataKfx(Controller* controller, std::vector<uint8_t> entry, bool extended)
    : ArrayData(controller, nullptr), entry_(std::move(entry)), extended_(extended) {}

uint16_t ArrayDataKfx::ref() const { return b::get16(entry_, extended_ ? 12 : 10); }

std::vector<uint16_t> ArrayDataKfx::memberIds() const {
  size_t n = extended_ ? b::get16(entry_, 8) : entry_[8];
  size_t stride = extended_ ? 16 : 8;
  std::vector<uint16_t> ids;
  for (size_t i = 0; i < n && i < 32; ++i) ids.push_back(b::get16(entry_, 32 + stride * i));
  return ids;
}

int32_t ArrayDataKfx::getSize(uint64_t* out) {
  *out = b::get64(entry_, 0);
  return 0;
}
int32_t ArrayDataKfx::getArrayRef(uint16_t* out) {
  *out = ref();
  return 0;
}
int32_t ArrayDataKfx::getMaxLdPerArray(uint8_t* out) {
  // The controller data answers from its cached information record.
  VuruZivager* rm = VuruZivager::getInstance(getController());
  Adapter* adapter = nullptr;
  if (rm == nullptr || rm->getAdapter(&adapter) != 0 || adapter == nullptr) return kRmNotThere;
  return adapter->getMaxLdPerArray(out);
}
int32_t ArrayDataKfx::isArrayMissing(uint8_t* out) {
  *out = entry_.empty() ? 1 : 0;
  return 0;
}
int32_t ArrayDataKfx::setSize(uint64_t size) {
  if (entry_.empty()) return kRmNotThere;
  b::put64(entry_, 0, size);
  return dcmd(getController(), 0x04060000, 0, entry_.data(), static_cast<uint32_t>(entry_.size()));
}

// ---- the configuration root ----

RmDataKfx::~RmDataKfx() { dropDrives(); }

void RmDataKfx::dropDrives() {
  cfgRecord_.clear();
  for (PhysicalDevice* pd : drives_) delete pd;
  drives_.clear();
  for (PhysicalDevice* pd : missing_) delete pd;
  missing_.clear();
  drivesRead_ = false;
}

int32_t RmDataKfx::initialize() {
  // Nothing sent since the last snapshot could have changed the drives or
  // the configuration: the next snapshot is built from what is held.
  const uint64_t changes = getController() != nullptr ? getController()->getChangeCount() : 0;
  if (drivesRead_ && drivesChangeCount_ == changes) return 0;
  dropDrives();
  std::vector<uint16_t> ids;
  return readDeviceIds(&ids);
}

int32_t RmDataKfx::readDeviceIds(std::vector<uint16_t>* ids) {
  // The drive list is read once per snapshot (initialize reads it anew).
  if (drivesRead_) {
    *ids = deviceIds_;
    return 0;
  }
  drivesChangeCount_ = getController() != nullptr ? getController()->getChangeCount() : 0;
  uint8_t head[32] = {};
  int32_t st = dcmd(getController(), 0x02010000, 0, head, 0);
  if (st != 0) return st;
  uint32_t k = std::min<uint32_t>(b::get32(head, 4), kMaxDrives);
  std::vector<uint8_t> list(8 + 24 * static_cast<size_t>(k), 0);
  if (k != 0) {
    st = dcmd(getController(), 0x02010000, 0, list.data(), static_cast<uint32_t>(list.size()));
    if (st != 0) return st;
    k = std::min<uint32_t>(k, b::get32(list, 4));
  }
  ids->clear();
  for (uint32_t i = 0; i < k; ++i) ids->push_back(b::get16(list, 8 + 24 * i));
  for (uint16_t id : *ids)
    drives_.push_back(new PhysicalDevice(new PdDataKfx(getController(), id), getController()));
  deviceIds_ = *ids;
  drivesRead_ = true;
  return 0;
}

PhysicalDevice* RmDataKfx::getPd(uint16_t deviceId) {
  if (!drivesRead_) {
    std::vector<uint16_t> ids;
    if (readDeviceIds(&ids) != 0) return nullptr;
  }
  for (PhysicalDevice* pd : drives_) {
    uint16_t id = 0xFFFF;
    pd->getDeviceId(&id);
    if (id == deviceId) return pd;
  }
  // A device the list does not name (an enclosure, a member that is gone):
  // an element of its own, made once and kept out of the drive tables.
  for (PhysicalDevice* pd : missing_) {
    const RaidElementId* eid = pd->getId();
    if (eid != nullptr && eid->getNumber() == deviceId) return pd;
  }
  auto* pd = new PhysicalDevice(new PdDataKfx(getController(), deviceId), getController());
  missing_.push_back(pd);
  return pd;
}

PhysicalDevice* RmDataKfx::getPd(const EnclSlotId* address) {
  if (address == nullptr) return nullptr;
  if (!drivesRead_) {
    std::vector<uint16_t> ids;
    if (readDeviceIds(&ids) != 0) return nullptr;
  }
  for (PhysicalDevice* pd : drives_) {
    uint16_t encl = 0;
    uint8_t slot = 0;
    if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0) continue;
    if (encl == address->getEnclDeviceId() && slot == address->getSlotNumber()) return pd;
  }
  return nullptr;
}

int32_t RmDataKfx::getPdCount(uint16_t* out) {
  std::vector<uint16_t> ids;
  int32_t st = readDeviceIds(&ids);
  if (st == 0) *out = static_cast<uint16_t>(ids.size());
  return st;
}

int32_t RmDataKfx::filteredList(ArrayList<PhysicalDevice*>** out, bool (*keep)(uint16_t)) {
  std::vector<uint16_t> ids;
  int32_t st = readDeviceIds(&ids);
  if (st != 0) return st;
  auto* list = new ArrayList<PhysicalDevice*>(4);
  for (PhysicalDevice* pd : drives_) {
    uint16_t state = 0xFFFF;
    if (pd->getFwState(&state) == 0 && keep(state)) list->add(pd);
  }
  *out = list;
  return 0;
}

int32_t RmDataKfx::getPdList(ArrayList<PhysicalDevice*>** out) {
  return filteredList(out, [](uint16_t) { return true; });
}
int32_t RmDataKfx::getUncfgPdList(ArrayList<PhysicalDevice*>** out) {
  return filteredList(
      out, [](uint16_t s) { return s == kPdUnconfiguredGood || s == kPdUnconfiguredBad; });
}
int32_t RmDataKfx::getSystemPdList(ArrayList<PhysicalDevice*>** out) {
  return filteredList(out, [](uint16_t s) { return s == kPdSystem; });
}

int32_t RmDataKfx::createAdapter(Adapter** out) {
  auto* data = new AdapterDataKfx(getController(), nullptr, sharedCtrlInfo_);
  *out = new Adapter(data, getController());
  return 0;
}

int32_t RmDataKfx::getQvCfgData(std::vector<uint8_t>* out) {
  const std::vector<uint8_t>* rec = nullptr;
  int32_t st = cfgRecord(&rec);
  if (st == 0) *out = *rec;
  return st;
}

int32_t RmDataKfx::cfgRecord(const std::vector<uint8_t>** out) {
  // Read once per snapshot (initialize reads it anew), and again after a
  // command that may have changed the controller.
  uint64_t changes = getController() != nullptr ? getController()->getChangeCount() : 0;
  if (cfgRecord_.empty() || cfgRecordChangeCount_ != changes) {
    std::vector<uint8_t> rec;
    int32_t st = readQvCfgData(&rec);
    if (st != 0) return st;
    cfgRecord_ = std::move(rec);
    cfgRecordChangeCount_ = changes;
  }
  *out = &cfgRecord_;
  return 0;
}

int32_t RmDataKfx::readQvCfgData(std::vector<uint8_t>* out) {
  std::vector<uint8_t> first(kCfgFirstRead, 0);
  int32_t st = dcmd(getController(), 0x04010000, 0, first.data(), 0);
  if (st != 0) return st;  // never an empty configuration in place of a failed read
  uint16_t arrays = b::get16(first, 4), arraySize = b::get16(first, 6);
  uint16_t vds = b::get16(first, 8), vdSize = b::get16(first, 10);
  uint16_t spares = b::get16(first, 12), spareSize = b::get16(first, 14);
  size_t size = 32 + size_t{arrays} * arraySize + size_t{vds} * vdSize + size_t{spares} * spareSize;
  if (size > (size_t{4} << 20)) return kRmNotThere;  // far beyond any real configuration
  if (size <= kCfgFirstRead) {
    *out = std::move(first);
    return 0;
  }
  std::vector<uint8_t> whole(size, 0);
  st = dcmd(getController(), 0x04010000, 0, whole.data(), static_cast<uint32_t>(size));
  if (st != 0) return st;
  *out = std::move(whole);
  return 0;
}

int32_t RmDataKfx::getRmCfg(RmCfg** out) {
  std::vector<uint8_t> rec;
  int32_t st = getQvCfgData(&rec);
  if (st != 0) return st;
  return createRmCfg(std::move(rec), out, false);
}

int32_t RmDataKfx::createRmCfg(std::vector<uint8_t> rec, RmCfg** out, bool foreign) {
  if (rec.size() < 32) return kRmNotThere;
  const common::ByteView r(rec);
  uint16_t nArrays = b::get16(r, 4), arraySize = b::get16(r, 6);
  uint16_t nVds = b::get16(r, 8), vdSize = b::get16(r, 10);
  uint16_t nSpares = b::get16(r, 12), spareSize = b::get16(r, 14);
  bool extended = arraySize == 544;
  if ((nArrays != 0 && arraySize != 288 && arraySize != 544) ||
      (nVds != 0 && vdSize < kVdEntrySize) || (nSpares != 0 && spareSize < kSpareEntrySize))
    return kRmNotThere;
  size_t need =
      32 + size_t{nArrays} * arraySize + size_t{nVds} * vdSize + size_t{nSpares} * spareSize;
  if (need > rec.size()) return kRmNotThere;  // a record cut short is not believed
  Controller* c = getController();
  auto cfg = std::make_unique<RmCfg>();

  // Arrays and their drives.
  std::map<uint16_t, Array*> byRef;
  std::vector<ArrayDataKfx*> arrayData;
  for (uint16_t i = 0; i < nArrays; ++i) {
    const common::ByteView e = bytes::from(r, 32 + size_t{i} * arraySize);
    auto* data = new ArrayDataKfx(c, bytes::copy(e, 0, arraySize), extended);
    Array* array = ArrayHmg::create(data, c);
    cfg->addArray(array);
    // Two arrays under one reference would link spans and spares to the wrong one.
    if (!byRef.emplace(data->ref(), array).second) return kRmNotThere;
    for (uint16_t id : data->memberIds()) {
      PhysicalDevice* pd = getPd(id);
      if (pd == nullptr) {
        // A member the controller no longer lists: kept in its row as missing.
        pd = new PhysicalDevice(new PdDataKfx(c, id), c);
        missing_.push_back(pd);
      }
      array->addPd(pd);
      // The drive's own links describe the controller's configuration, not a
      // foreign one that the caller may free at any time.
      if (!foreign) pd->setArray(array);
    }
  }
  // Virtual drives and their spans; the arrays under one virtual drive form one group.
  std::map<Array*, Array*> parent;
  std::function<Array*(Array*)> root = [&](Array* a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  };
  for (auto& [ref, a] : byRef) parent[a] = a;
  const common::ByteView vdTable = bytes::from(r, 32 + size_t{nArrays} * arraySize);
  for (uint16_t i = 0; i < nVds; ++i) {
    const common::ByteView e = bytes::from(vdTable, size_t{i} * vdSize);
    auto* data =
        new VdDataKfx(c, new VdIdKfx(i, bytes::get8(e, 0)), bytes::copy(e, 0, kVdEntrySize));
    VirtualDisk* vd = VirtualDisk::create(data, c);
    cfg->addVd(vd);
    Array* first = nullptr;
    for (uint8_t s = 0; s < bytes::get8(e, 37) && s < 8; ++s) {
      const common::ByteView span = bytes::from(e, 64 + 24 * s);
      Span* sp = Span::create(new SpanDataKfx(c, b::get64(span, 0), b::get64(span, 8)), c);
      data->addSpan(sp);
      auto it = byRef.find(b::get16(span, 16));
      if (it == byRef.end()) continue;
      sp->setArray(it->second);
      it->second->addVd(vd);
      if (first == nullptr)
        first = it->second;
      else
        parent[root(it->second)] = root(first);
    }
  }
  std::map<Array*, DiskGroup*> groups;
  for (uint16_t i = 0; cfg->getArrayList() != nullptr && i < cfg->getArrayList()->getCount(); ++i) {
    Array* a = cfg->getArrayList()->get(i);
    Array* top = root(a);
    DiskGroup*& g = groups[top];
    if (g == nullptr) {
      g = DiskGroup::create(nullptr, c);
      cfg->addDiskGroup(g);
    }
    g->addArray(a);
    a->setDiskGroup(g);
  }
  // Spares: global ones in the record's list, dedicated ones with their arrays.
  const common::ByteView spareTable = bytes::from(vdTable, size_t{nVds} * vdSize);
  for (uint16_t i = 0; i < nSpares; ++i) {
    const common::ByteView e = bytes::from(spareTable, size_t{i} * spareSize);
    Spare* spare = Spare::create(new SpareDataKfx(c, bytes::get8(e, 4)), c);
    cfg->adoptSpare(spare);
    PhysicalDevice* pd = getPd(b::get16(e, 0));
    if (pd != nullptr) {
      spare->setPd(pd);
      if (!foreign) pd->setSpare(spare);
    }
    if ((bytes::get8(e, 4) & 1) == 0) {
      if (cfg->getSpareList() == nullptr) cfg->setSpareList(new ArrayList<Spare*>(4));
      cfg->getSpareList()->add(spare);
      continue;
    }
    for (uint8_t k = 0; k < bytes::get8(e, 7) && k < 16; ++k) {
      auto it = byRef.find(b::get16(e, 8 + 2u * k));
      if (it == byRef.end()) continue;
      it->second->addSpare(spare);
      spare->addArray(it->second);
    }
  }
  if (foreign) {
    cfg->setForeign(1);
    numberForeignVds(cfg.get());
  }
  cfg->setCfgData(std::move(rec));
  *out = cfg.release();
  return 0;
}

int32_t RmDataKfx::getVdCount(uint8_t* out) {
  const std::vector<uint8_t>* rec = nullptr;
  int32_t st = cfgRecord(&rec);
  if (st == 0) *out = static_cast<uint8_t>(b::get16(*rec, 8));
  return st;
}

int32_t RmDataKfx::getVd(VdId* id, VirtualDisk** out, uint8_t known) {
  if (known != 1 || id == nullptr || out == nullptr || *out == nullptr) return kRmNotThere;
  auto* kfx = dynamic_cast<VdIdKfx*>(id);
  auto* have = dynamic_cast<VdIdKfx*>((*out)->getId());
  if (kfx != nullptr && have != nullptr) kfx->setTargetId(have->getTargetId());
  return 0;
}

int32_t RmDataKfx::deleteVd(VirtualDisk* vd, uint8_t skipOsUpdate, uint8_t byte4, uint8_t byte6) {
  auto* id = vd != nullptr ? dynamic_cast<VdIdKfx*>(vd->getId()) : nullptr;
  if (id == nullptr) return kRmNotThere;
  uint8_t mbox[12] = {};
  mbox[4] = byte4;
  mbox[6] = byte6;
  std::vector<uint8_t> list(4104, 0);
  int32_t st = dcmd(getController(), 0x03010000, 0, list.data(), 0);
  if (st != 0) return st;
  uint32_t n = std::min<uint32_t>(b::get32(list, 0), 256);
  bool found = false;
  for (uint32_t i = 0; i < n && !found; ++i) {
    const common::ByteView e = bytes::from(list, 8 + 16 * i);
    if (bytes::get8(e, 0) != id->getTargetId()) continue;
    for (size_t k = 0; k < 4; ++k) mbox[k] = bytes::get8(e, k);
    found = true;
  }
  if (!found) return kRmNotThere;
  // The operating system lets go of the drive before the controller deletes it.
  int32_t osView = 0;
  if (!skipOsUpdate &&
      LinExpLd::getInstance()->updateOsDevices(getController(), mbox[0], kOsRemoveOne) != 0)
    osView = -2;
  DcmdKfxDpParams p(0x03090000, b::get32(mbox, 0), b::get32(mbox, 4), b::get32(mbox, 8), nullptr, 0,
                    0, 0);
  st = getController()->processCommand(&p);
  if (st != 0) return st;
  logDebugMessage(3, "Exiting RmDataKfx::deleteVd");
  return osView;
}

int32_t RmDataKfx::getFrnCfgCount(uint8_t* status) {
  std::vector<uint8_t> scan(196, 0);
  int32_t st = dcmd(getController(), 0x04060100, 0, scan.data(), 196);
  uint8_t low = static_cast<uint8_t>(st);
  if (status != nullptr) *status = low;
  if (low != 0) return -1;
  logDebugMessage(3, "Exiting RmDataKfx::getFrnCfgCount");
  return scan[0];
}

int32_t RmDataKfx::sortVdList(ArrayList<VirtualDisk*>* list) {
  if (list == nullptr) return kRmNotThere;
  list->sort([](const void* a, const void* b2) {
    auto* va = dynamic_cast<VdIdKfx*>((*static_cast<VirtualDisk* const*>(a))->getId());
    auto* vb = dynamic_cast<VdIdKfx*>((*static_cast<VirtualDisk* const*>(b2))->getId());
    int ta = va != nullptr ? va->getTargetId() : 0xFFFF;
    int tb = vb != nullptr ? vb->getTargetId() : 0xFFFF;
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
  });
  return 0;
}

int32_t RmDataKfx::getControllerStatus() {
  std::vector<uint8_t> info(kCtrlInfoSize, 0);
  int32_t st = dcmd(getController(), 0x01010000, 0, info.data(), 0);
  if (st != 0) return st;
  if (info[0x5F9] & 0x04) return 2;  // booted into safe mode
  if (info[0x94D] & 0x02) return 3;  // certificate provision mode
  // A virtual drive that is not optimal needs attention.
  // The status follows the firmware as it is now, not the snapshot: a
  // virtual drive may have degraded since.
  std::vector<uint8_t> rec;
  if (readQvCfgData(&rec) == 0) {
    const common::ByteView r(rec);
    size_t vdTable = 32 + size_t{b::get16(r, 4)} * b::get16(r, 6);
    uint16_t nVds = b::get16(r, 8), vdSize = b::get16(r, 10);
    for (uint16_t i = 0; i < nVds; ++i) {
      size_t off = vdTable + size_t{i} * vdSize + 38;
      if (off < rec.size() && rec[off] != 3) return 1;
    }
  }
  return 0;
}

void registerKfxDataCreators() {
  static bool done = false;
  if (done) return;
  done = true;
  RmDataFactory::getInstance()->registerCreator(
      [](Controller* c) -> RmData* { return new RmDataKfx(c); });
}

}  // namespace tolmar

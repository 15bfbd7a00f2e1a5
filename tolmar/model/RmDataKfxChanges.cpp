// Configuration changes of RmDataKfx that reach beyond the snapshot: foreign
// configurations (read, import, clear), spinning up drives before a
// configuration change, and virtual drives looked up by position.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/LinExpLd.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"
#include "tolmar/model/KfxData.h"

namespace tolmar {

namespace {

namespace bx = tolmar::bytes;

constexpr uint32_t kOpCtrlInfo = 0x01010000;
constexpr uint32_t kOpPdSpinUp = 0x020D0200;
constexpr uint32_t kOpLdList = 0x03010000;
constexpr uint32_t kOpCfgRead = 0x04010000;
constexpr uint32_t kOpForeignRead = 0x04060200;
constexpr uint32_t kOpForeignPreview = 0x04060300;
constexpr uint32_t kOpForeignImport = 0x04060400;
constexpr uint32_t kOpForeignClear = 0x04060500;

constexpr size_t kCfgHeadRead = 872;
constexpr size_t kLdListSize = 4104;
constexpr size_t kVdEntry = 256;
// Far above any real configuration; a reply asking for more is not believed.
constexpr size_t kMaxCfgRecord = size_t{4} << 20;
// Byte of the controller information that says drives must spin up before a
// configuration change (bit 1).
constexpr size_t kSpinUpForCfgByte = 0x5ED;
constexpr unsigned kSpinUpSettleSeconds = 5;

int32_t sendDcmd(Controller* c, uint32_t opcode, uint32_t mbox0, void* buf, uint32_t len) {
  if (c == nullptr) return kRmNotThere;
  DcmdKfxDpParams p(opcode, mbox0, 0u, 0u, buf, len, 0, 0);
  return c->processCommand(&p);
}

size_t recordSize(common::ByteView head) {
  return 32 + size_t{bx::get16(head, 4)} * bx::get16(head, 6) +
         size_t{bx::get16(head, 8)} * bx::get16(head, 10) +
         size_t{bx::get16(head, 12)} * bx::get16(head, 14);
}

}  // namespace

int32_t RmDataKfx::readCfgRecord(uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>* out) {
  std::vector<uint8_t> head(kCfgHeadRead, 0);
  int32_t st = sendDcmd(getController(), opcode, mbox0, head.data(), 0);
  if (st != 0) return st;
  size_t size = recordSize(head);
  if (size > kMaxCfgRecord) return kRmNotThere;
  std::vector<uint8_t> whole(size, 0);
  st = sendDcmd(getController(), opcode, mbox0, whole.data(), static_cast<uint32_t>(size));
  if (st != 0) return st;
  *out = std::move(whole);
  return 0;
}

// ---- foreign configurations ----

int32_t RmDataKfx::getFrnRmCfg(RmCfg** out, uint8_t index, uint8_t merged) {
  if (out == nullptr) return kRmNotThere;
  std::vector<uint8_t> rec;
  int32_t st = readCfgRecord(merged ? kOpForeignPreview : kOpForeignRead, index, &rec);
  if (st != 0) return st;
  st = createRmCfg(std::move(rec), out, true);
  logDebugMessage(3, "Exiting RmDataKfx::getFrnRmCfg");
  return st;
}

int32_t RmDataKfx::importFrnCfg(uint8_t index) {
  int32_t st = sendDcmd(getController(), kOpForeignImport, index, nullptr, 0);
  if (st != 0) return st;
  // The imported virtual drives become disks of the operating system.
  int32_t result = 0;
  if (LinExpLd::getInstance()->updateOsDevices(getController(), 0, kOsAddNew) != 0) result = -2;
  logDebugMessage(3, "Exiting RmDataKfx::importFrnCfg");
  return result;
}

int32_t RmDataKfx::clearFrnCfg(uint8_t index) {
  // One configuration the controller has, or all of them (255).
  if (index != 255 && static_cast<int32_t>(index) >= getFrnCfgCount(nullptr)) return kRmNotThere;
  return sendDcmd(getController(), kOpForeignClear, index, nullptr, 0);
}

// ---- spin-up before a configuration change ----

int32_t RmDataKfx::SpinUpPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans, uint32_t* spunUp,
                             uint32_t* found) {
  if (pendingSpinUp_.empty()) {
    std::vector<uint8_t> info(kCtrlInfoSize, 0);
    int32_t st = sendDcmd(getController(), kOpCtrlInfo, 0, info.data(), 0);
    if (st != 0) return st;
    if ((info[kSpinUpForCfgByte] & 0x02) == 0) return 0;
    std::vector<uint16_t> down;
    for (uint16_t s = 0; spans != nullptr && s < spans->getCount(); ++s) {
      ArrayList<PhysicalDevice*>* pds = spans->get(s);
      for (uint16_t i = 0; pds != nullptr && i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        if (pd == nullptr) return kRmNotThere;
        uint16_t power = 0, id = 0;
        st = pd->getPDPowerState(&power);
        if (st != 0) return st;
        if (power == 0) continue;
        st = pd->getDeviceId(&id);
        if (st != 0) return st;
        // The whole id: its low byte alone may name another drive. The
        // request holds at most 255 drives.
        if (down.size() < 255) down.push_back(id);
      }
    }
    pendingSpinUp_ = std::move(down);
    if (found != nullptr) *found = static_cast<uint32_t>(pendingSpinUp_.size());
  }
  if (pendingSpinUp_.empty()) return 0;

  size_t n = pendingSpinUp_.size();
  std::vector<uint8_t> req(10 + 2 * n, 0);
  bx::put32(req, 0, static_cast<uint32_t>(req.size()));
  bx::put32(req, 4, static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) bx::put16(req, 10 + 2 * i, pendingSpinUp_[i]);
  int32_t st =
      sendDcmd(getController(), kOpPdSpinUp, 0, req.data(), static_cast<uint32_t>(req.size()));
  // The drives need time to come up, whatever the controller answered.
  platform::os().sleep(kSpinUpSettleSeconds);
  if (st == 0) {
    if (spunUp != nullptr) *spunUp = bx::get32(req, 4);
    pendingSpinUp_.clear();
  }
  logDebugMessage(3, "Exiting RmDataKfx::SpinUpPds");
  return st;
}

// ---- a virtual drive outside the snapshot ----

int32_t RmDataKfx::getVd(VdId* id, VirtualDisk** out) {
  if (id == nullptr || out == nullptr || id->getVdNum() == 255) return kRmNotThere;
  std::vector<uint8_t> list(kLdListSize, 0);
  int32_t st = sendDcmd(getController(), kOpLdList, 0, list.data(), 0);
  if (st != 0) return st;
  uint32_t count = std::min<uint32_t>(bx::get32(list, 0), 256);
  uint8_t n = id->getVdNum();
  if (n >= count) return kRmNotThere;
  uint8_t target = list[8 + 16 * size_t{n}];
  auto* kfx = dynamic_cast<VdIdKfx*>(id);
  if (kfx != nullptr && kfx->getTargetId() == 0xFFFF) kfx->setTargetId(target);

  // The element answers from the virtual drive's entry of the configuration.
  std::vector<uint8_t> rec;
  st = readQvCfgData(&rec);  // the drive may be newer than the snapshot
  if (st != 0) return st;
  const common::ByteView r(rec);
  size_t vdTable = 32 + size_t{bx::get16(r, 4)} * bx::get16(r, 6);
  uint16_t nVds = bx::get16(r, 8), vdSize = bx::get16(r, 10);
  if (vdSize < kVdEntry) return kRmNotThere;
  for (uint16_t i = 0; i < nVds; ++i) {
    size_t off = vdTable + size_t{i} * vdSize;
    if (off + kVdEntry > rec.size()) break;
    const common::ByteView e = bytes::from(r, off);
    if (bytes::get8(e, 0) != target) continue;
    Controller* c = getController();
    auto* data = new VdDataKfx(c, new VdIdKfx(n, target), bytes::copy(e, 0, kVdEntry));
    for (uint8_t s = 0; s < bytes::get8(e, 37) && s < 8; ++s) {
      const common::ByteView span = bytes::from(e, 64 + 24 * s);
      data->addSpan(Span::create(new SpanDataKfx(c, bx::get64(span, 0), bx::get64(span, 8)), c));
    }
    *out = VirtualDisk::create(data, c);
    return 0;
  }
  return kRmNotThere;
}

}  // namespace tolmar

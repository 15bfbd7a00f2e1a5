// Single firmware commands of the controller data: preserved cache, error
// counter capture, drive performance monitoring, lock-key rekey, downgrade,
// target and pattern lists, flash erase, SAS address and identity reads.
#include <cstring>
#include <string>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

// Twelve mailbox bytes from three words.
struct Mailbox {
  uint8_t bytes[12] = {};
  Mailbox() = default;
  Mailbox(uint32_t w0, uint32_t w1 = 0, uint32_t w2 = 0) {
    b::put32(bytes, 0, w0);
    b::put32(bytes, 4, w1);
    b::put32(bytes, 8, w2);
  }
};

// Lists the firmware sizes from a count are believed up to this size.
constexpr uint64_t kMaxListBytes = 1u << 20;

}  // namespace

int32_t AdapterDataKfx::sendFrame(uint32_t opcode, const uint8_t (&mbox)[12], void* buffer,
                                  uint32_t length, uint8_t (*mboxOut)[12]) {
  if (getController() == nullptr) return -1;
  DcmdKfxDpParams p(opcode, b::get32(mbox, 0), b::get32(mbox, 4), b::get32(mbox, 8), buffer, length,
                    0, 0);
  int32_t st = getController()->processCommand(&p);
  if (mboxOut != nullptr) {
    b::put32(*mboxOut, 0, p.getMbox0());
    b::put32(*mboxOut, 4, p.getMbox1());
    b::put32(*mboxOut, 8, p.getMbox2());
  }
  return st;
}

int32_t AdapterDataKfx::readCountedList(const char* name, uint32_t opcode,
                                        const uint8_t (&mbox)[12], uint32_t firstLength,
                                        uint32_t header, uint32_t entry,
                                        std::vector<uint8_t>* out) {
  std::vector<uint8_t> head(firstLength, 0);
  int32_t st = sendFrame(opcode, mbox, head.data(), firstLength);
  if (st != 0) return st;
  uint32_t count = b::get32(head, 4);
  if (count == 0) {
    if (out != nullptr) *out = std::move(head);
    return 0;
  }
  uint64_t length = uint64_t{header} + uint64_t{entry} * count;
  if (length > kMaxListBytes) {
    // A count no controller reports: nothing is read with it.
    logDebugMessage(2, "AdapterDataKfx::%s list of %u entries refused", name, count);
    return -1;
  }
  std::vector<uint8_t> list(static_cast<size_t>(length), 0);
  st = sendFrame(opcode, mbox, list.data(), static_cast<uint32_t>(length));
  if (st == 0 && out != nullptr) *out = std::move(list);
  return st;
}

// ---- preserved cache ----

int32_t AdapterDataKfx::getPreservedCacheVDBits(uint8_t* bitmap8) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPreservedCacheVDBits");
  if (bitmap8 == nullptr) return -1;
  return sendFrame(0x030D0000, Mailbox(1).bytes, bitmap8, 8);
}

int32_t AdapterDataKfx::getPreservedCacheVDBitsExt(uint8_t* bitmap32) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPreservedCacheVDBitsExt");
  if (bitmap32 == nullptr) return -1;
  return sendFrame(0x030D0000, Mailbox(1).bytes, bitmap32, 32);
}

int32_t AdapterDataKfx::clearPreservedCacheData(uint8_t targetId) {
  logDebugMessage(3, "Entering AdapterDataKfx::clearPreservedCacheData");
  Mailbox m(uint32_t{targetId} | 0x00010100u);
  return sendFrame(0x030D0100, m.bytes, nullptr, 0);
}

// ---- error counter capture ----

namespace {
enum : uint32_t { kAecDisable = 0, kAecStop = 1, kAecStart = 2, kAecMode = 3 };
enum : uint32_t { kAecFilter = 4, kAecClear = 5 };
}  // namespace

int32_t AdapterDataKfx::disableAEC() {
  logDebugMessage(3, "Entering AdapterDataKfx::disableAEC");
  return sendFrame(0x01180100, Mailbox(kAecDisable).bytes, nullptr, 0);
}

int32_t AdapterDataKfx::stopAEC() {
  logDebugMessage(3, "Entering AdapterDataKfx::stopAEC");
  return sendFrame(0x01180100, Mailbox(kAecStop).bytes, nullptr, 0);
}

int32_t AdapterDataKfx::startAEC(uint32_t argument) {
  logDebugMessage(3, "Entering AdapterDataKfx::startAEC");
  return sendFrame(0x01180100, Mailbox(kAecStart, argument).bytes, nullptr, 0);
}

int32_t AdapterDataKfx::setAECCaptureMode(uint8_t mode) {
  logDebugMessage(3, "Entering AdapterDataKfx::setAECCaptureMode");
  return sendFrame(0x01180100, Mailbox(kAecMode, mode).bytes, nullptr, 0);
}

namespace {
// The firmware confirms a mask command by handing the mask back in word 2.
int32_t confirmedMask(int32_t st, const uint8_t (&back)[12], uint32_t mask) {
  if (st != 0) return st;
  return b::get32(back, 8) == mask ? 0 : -1;
}
}  // namespace

int32_t AdapterDataKfx::filterAECMask(uint32_t mask, uint8_t selector) {
  logDebugMessage(3, "Entering AdapterDataKfx::filterAECMask");
  uint8_t back[12] = {};
  int32_t st = sendFrame(0x01180100, Mailbox(kAecFilter, selector, mask).bytes, nullptr, 0, &back);
  st = confirmedMask(st, back, mask);
  logDebugMessage(3, "Exiting AdapterDataKfx::filterAECMask retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::clearAECMask(uint32_t mask, uint8_t selector) {
  logDebugMessage(3, "Entering AdapterDataKfx::clearAECMask");
  uint8_t back[12] = {};
  int32_t st = sendFrame(0x01180100, Mailbox(kAecClear, selector, mask).bytes, nullptr, 0, &back);
  st = confirmedMask(st, back, mask);
  logDebugMessage(3, "Exiting AdapterDataKfx::clearAECMask retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getAEC(uint8_t* buffer32k, uint8_t selector, uint32_t* count) {
  logDebugMessage(3, "Entering AdapterDataKfx::getAEC");
  if (buffer32k == nullptr) return -1;
  uint8_t back[12] = {};
  int32_t st = sendFrame(0x01180200, Mailbox(selector).bytes, buffer32k, 32768, &back);
  if (st != 3 && count != nullptr) *count = b::get32(back, 4);
  logDebugMessage(3, "Exiting AdapterDataKfx::getAEC retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::showAECSettings(uint8_t* buffer40) {
  logDebugMessage(3, "Entering AdapterDataKfx::showAECSettings");
  if (buffer40 == nullptr) return -1;
  std::memset(buffer40, 0, 40);
  return sendFrame(0x01180300, Mailbox().bytes, buffer40, 40);
}

// ---- drive performance monitoring ----

int32_t AdapterDataKfx::getDPMCfg(uint8_t* state, uint8_t* record864) {
  std::vector<uint8_t> rec(864, 0);
  Mailbox m(0, 0, 1);
  int32_t st = sendFrame(0x0A010000, m.bytes, rec.data(), 864);
  if (st != 0) rec[0] = 0;
  if (state != nullptr) *state = rec[0];
  if (st == 0 && record864 != nullptr) std::memcpy(record864, rec.data(), rec.size());
  logDebugMessage(3, "AdapterDataKfx::getDPMCfg retCode= %d, dPMState = %d", st, rec[0]);
  return st;
}

int32_t AdapterDataKfx::setDPMState(uint8_t state, uint8_t type) {
  logDebugMessage(3, "Entering AdapterDataKfx::setDPMState dPMState = %d, type = %d ", state, type);
  // The type travels only with state 2.
  Mailbox m(state, state == 2 ? type : 0, 1);
  int32_t st = sendFrame(0x0A030000, m.bytes, nullptr, 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::setDPMState retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::RekeyLockKeyinEKMS() {
  logDebugMessage(3, "Entering AdapterDataKfx::RekeyLockKeyinEKMS");
  uint8_t request[104] = {};
  return sendFrame(0x01150700, Mailbox().bytes, request, sizeof request);
}

int32_t AdapterDataKfx::downgrade() {
  logDebugMessage(3, "Entering AdapterDataKfx::downgrade");
  return sendFrame(0x01190000, Mailbox().bytes, nullptr, 0);
}

// ---- target and pattern lists ----

int32_t AdapterDataKfx::getSscdTargetIds(std::vector<uint8_t>* list, uint8_t targetId) {
  logDebugMessage(3, "Entering AdapterDataKfx::getSscdTargetIds");
  Mailbox m(targetId, 1);
  int32_t st = readCountedList("getSscdTargetIds", 0x03100200, m.bytes, 16, 0, 16, list);
  logDebugMessage(3, "Exiting AdapterDataKfx::getSscdTargetIds retCode = %d", st);
  return st;
}

// The caller's list carries its own size in its first word; that size must
// lie within the list.
int32_t AdapterDataKfx::setSscdTargetIds(const std::vector<uint8_t>& list) {
  logDebugMessage(3, "Entering AdapterDataKfx::setSscdTargetIds");
  if (list.size() < 4) return -1;
  uint32_t size = b::get32(list, 0);
  if (size == 0 || size > list.size()) return -1;
  std::vector<uint8_t> copy(list.begin(), list.begin() + size);
  int32_t st = sendFrame(0x03100100, Mailbox(0xFF).bytes, copy.data(), size);
  return st & 0xFF;
}

int32_t AdapterDataKfx::getLDSpanList(std::vector<uint8_t>* buffer) {
  logDebugMessage(3, "Entering AdapterDataKfx::getLDSpanList");
  if (buffer == nullptr || buffer->size() < 4) return -1;
  uint32_t size = b::get32(*buffer, 0);
  if (size == 0 || size > buffer->size()) return -1;
  return sendFrame(0x03020200, Mailbox().bytes, buffer->data(), size);
}

int32_t AdapterDataKfx::getMemScrubPatterns(std::vector<uint8_t>* list) {
  logDebugMessage(3, "Entering AdapterDataKfx::getMemScrubPatterns");
  return readCountedList("getMemScrubPatterns", 0x01120400, Mailbox().bytes, 72, 8, 64, list);
}

int32_t AdapterDataKfx::setMemScrubPattern(uint32_t index, uint8_t value) {
  logDebugMessage(3, "Entering AdapterDataKfx::setMemScrubPattern");
  // One bit of mailbox word 1 names the pattern.
  if (index > 31) return -1;
  return sendFrame(0x01120500, Mailbox(value, 1u << index).bytes, nullptr, 0);
}

// ---- maintenance ----

int32_t AdapterDataKfx::adpFlashErase(uint64_t* badBlocks, uint8_t erase, uint64_t* flashSize) {
  logDebugMessage(3, "Entering AdapterDataKfx::adpFlashErase");
  uint8_t rec[24] = {};
  int32_t st = sendFrame(0x010F0600, Mailbox(erase ? 0 : 1).bytes, rec, sizeof rec);
  if (st == 0) {
    if (badBlocks != nullptr) *badBlocks = b::get64(rec, 8);
    if (flashSize != nullptr) *flashSize = b::get64(rec, 0);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::adpFlashErase retCode = %d blocksize=%d", st,
                  rec[16]);
  return st;
}

int32_t AdapterDataKfx::adpSetSASAdd(uint64_t* address, uint8_t secondGeneration) {
  logDebugMessage(3, "Entering AdapterDataKfx::adpSetSASAdd");
  if (address == nullptr) return -1;
  if (secondGeneration) {
    logDebugMessage(3, "AdapterDataKfx::adpSetSASAdd - isGen2Adapter");
    Mailbox m(static_cast<uint32_t>(*address >> 32), static_cast<uint32_t>(*address));
    int32_t st = sendFrame(0x010E0204, m.bytes, nullptr, 0);
    logDebugMessage(3, "Exiting AdapterDataKfx::adpSetSASAdd, retCode = %d", st);
    return st;
  }
  int32_t st = getMFCdata();
  if (st != 0) return st;
  b::put64(mfcData_, 0, *address);
  st = sendFrame(0x010E0202, Mailbox().bytes, mfcData_.data(), 80);
  // What the controller refused must not stay in the cache: read it again next time.
  if (st != 0) mfcData_.clear();
  logDebugMessage(3, "Exiting AdapterDataKfx::adpSetSASAdd retCode = %d", st);
  return st;
}

// ---- identity reads ----

int32_t AdapterDataKfx::getCtrlManfactureSno(std::string* serial, uint8_t selector) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCtrlManfactureSno");
  uint8_t rec[32] = {};
  int32_t st = sendFrame(0x010E0301, Mailbox(selector).bytes, rec, sizeof rec);
  if (serial != nullptr) {
    serial->clear();
    if (st == 0) {
      *serial = b::text(rec, 2, 30);
    }
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getCtrlManfactureSno retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getCtrlTime(uint8_t* clock8) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCtrlTime");
  if (clock8 == nullptr) return -1;
  int32_t st = sendFrame(0x01080101, Mailbox().bytes, clock8, 8);
  logDebugMessage(3, "Exiting AdapterDataKfx::getCtrlTime retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::GetExpanderNumPhy(uint64_t* sasAddress, uint8_t* phys) {
  logDebugMessage(3, "Entering AdapterDataKfx::GetExpanderNumPhy");
  if (sasAddress == nullptr || getController() == nullptr) return -1;
  uint8_t request[4] = {0x40, 0x00, 0x00, 0x00};
  std::vector<uint8_t> response(1032, 0);
  SMPKfxDpParams p(7, *sasAddress, 3, request, response.data(), sizeof request,
                   static_cast<uint32_t>(response.size()), 0, 0x40, 0, 0, 0, 0, 0);
  int32_t st = getController()->processCommand(&p);
  if (phys != nullptr) *phys = response[9];
  logDebugMessage(3, "Exiting AdapterDataKfx::GetExpanderNumPhy retCode = %d", st);
  return st;
}

}  // namespace tolmar

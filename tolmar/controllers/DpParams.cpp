#include "tolmar/controllers/DpParams.h"

#include <algorithm>
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/DcmdOpcodeTable.h"

namespace tolmar {

namespace {
// Room for a 256-byte aligned frame; elements of the packet copy may reach
// past byte 64, never the frame itself.
constexpr size_t kFrameAllocation = 512;

uint16_t directionBits(uint8_t direction) { return static_cast<uint16_t>((direction & 3u) << 3); }
}  // namespace

KfxFrame::KfxFrame() : raw_(new uint8_t[kFrameAllocation]) {
  uintptr_t base = reinterpret_cast<uintptr_t>(raw_.get());
  uintptr_t aligned = (base + 255u) & ~uintptr_t{255u};
  frame_ = reinterpret_cast<uint8_t*>(aligned);
  std::memset(frame_, 0, kFrameSize);
}

void KfxFrame::setByte(uint8_t offset, uint8_t value) {
  if (offset < kFrameSize) frame_[offset] = value;
}
void KfxFrame::setWord(uint8_t offset, uint16_t value) {
  if (offset < kFrameSize && offset % 2 == 0) bytes::put16(writer(), offset, value);
}
void KfxFrame::setDword(uint8_t offset, uint32_t value) {
  if (offset < kFrameSize && offset % 4 == 0) bytes::put32(writer(), offset, value);
}
void KfxFrame::setQword(uint8_t offset, uint64_t value) {
  if (offset < kFrameSize && offset % 8 == 0) bytes::put64(writer(), offset, value);
}

KfxDpParams::KfxDpParams(uint32_t frameCommand, void* buffer)
    : DpParams(buffer), frameCommand_(frameCommand), frame_(std::make_unique<KfxFrame>()) {}

void KfxDpParams::writeHeader(uint8_t status, uint8_t sgeCount, uint16_t flags, uint16_t timeout,
                              uint32_t length) {
  KfxFrame* f = frame_.get();
  f->setByte(0, static_cast<uint8_t>(frameCommand_));
  f->setByte(2, status);
  if (sgeCount != 0) f->setByte(7, sgeCount);
  uint64_t self = bytes::addressOf(f);
  f->setDword(8, static_cast<uint32_t>(self));
  f->setDword(12, static_cast<uint32_t>(self >> 32));
  f->setWord(16, flags);
  f->setWord(18, timeout);
  f->setDword(20, length);
}

// ---- direct commands ----

DcmdKfxDpParams::DcmdKfxDpParams(int, uint32_t opcode, uint32_t mbox0, uint32_t mbox1,
                                 uint32_t mbox2, void* buffer, uint32_t dataLength,
                                 uint16_t timeout, uint32_t controlCode)
    : KfxDpParams(5, buffer),
      opcode_(opcode),
      mbox_{mbox0, mbox1, mbox2},
      dataLength_(dataLength),
      timeout_(timeout),
      controlCode_(controlCode) {}

DcmdKfxDpParams::DcmdKfxDpParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                 void* buffer, uint32_t dataLength, uint16_t timeout,
                                 uint32_t controlCode)
    : DcmdKfxDpParams(0, opcode, mbox0, mbox1, mbox2, buffer, dataLength, timeout, controlCode) {
  DcmdKfxDpParams::adjustMailbox();
  DcmdKfxDpParams::buildFrame();
}

DcmdKfxDpParams::DcmdKfxDpParams(uint32_t opcode, uint64_t mbox01, uint32_t mbox2, void* buffer,
                                 uint32_t dataLength, uint16_t timeout, uint32_t controlCode)
    : DcmdKfxDpParams(opcode, static_cast<uint32_t>(mbox01), static_cast<uint32_t>(mbox01 >> 32),
                      mbox2, buffer, dataLength, timeout, controlCode) {}

uint32_t DcmdKfxDpParams::tableDataLength() const { return dcmdDataLength(opcode_, dataLength_); }
uint16_t DcmdKfxDpParams::tableDirectionFlags() const {
  return static_cast<uint16_t>(0x0007 | dcmdDirection(opcode_));
}
uint32_t DcmdKfxDpParams::getDataLength() const { return tableDataLength(); }
uint16_t DcmdKfxDpParams::getDirectionFlags() const { return tableDirectionFlags(); }

void DcmdKfxDpParams::adjustMailbox() {
  const DcmdOpcodeRule* rule = findDcmdRule(opcode_);
  if (rule == nullptr || rule->forcedMailboxByte < 0) return;
  int byte = rule->forcedMailboxByte;
  uint32_t& word = mbox_[byte / 4];
  int shift = (byte % 4) * 8;
  word = (word & ~(uint32_t{0xFF} << shift)) | (uint32_t{1} << shift);
}

void DcmdKfxDpParams::buildFrame() {
  // The frame keeps the opcode table's view even in derived kinds.
  uint32_t length = tableDataLength();
  writeHeader(0xFF, 1, tableDirectionFlags(), 0, length);
  KfxFrame* f = getFrame();
  f->setDword(24, opcode_);
  f->setDword(28, mbox_[0]);
  f->setDword(32, mbox_[1]);
  f->setDword(36, mbox_[2]);
  uint64_t buf = bytes::addressOf(getBuffer());
  f->setDword(40, static_cast<uint32_t>(buf));
  f->setDword(44, static_cast<uint32_t>(buf >> 32));
  f->setDword(48, length);
}

void DcmdKfxDpParams::takeReply(common::ByteView frame) {
  mbox_[0] = bytes::get32(frame, 28);
  mbox_[1] = bytes::get32(frame, 32);
  mbox_[2] = bytes::get32(frame, 36);
}

// ---- direct commands with their own tables ----

namespace {
struct PrvRule {
  uint32_t opcode;
  int length;  // -1 the given length
  uint16_t direction;
};
constexpr PrvRule kPrvRules[] = {
    {0x010E8481, 24, kFrameFlagRead},
    {0x010E8482, 24, kFrameFlagWrite},
    {0x010E8483, 24, kFrameFlagRead},
    {0x010E0382, 32, kFrameFlagWrite},
    {0x010E0383, 32, kFrameFlagWrite},
    {0x010E0182, 8, kFrameFlagWrite},
    {0x010E0482, -1, kFrameFlagWrite},
    {0x010E8486, -1, kFrameFlagWrite},
    {0x010EE100, -1, kFrameFlagRead},
    {0x010EE101, -1, kFrameFlagWrite},
    {0x010EE300, -1, kFrameFlagRead},
    {0x01120600, -1, kFrameFlagRead},
    {0x010DE100, 0, 0},
    {0x011E0401, 0, kFrameFlagWrite},
    {0x011E0402, 0, kFrameFlagWrite},
    {0x0200E100, 0, 0},
    {0x0305E100, 0, 0},
    {0x0C041000, 0, 0},
};
const PrvRule* findPrvRule(uint32_t opcode) {
  for (const PrvRule& r : kPrvRules)
    if (r.opcode == opcode) return &r;
  return nullptr;
}
}  // namespace

DcmdKfxDpPrvParams::DcmdKfxDpPrvParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1,
                                       uint32_t mbox2, void* buffer, uint32_t dataLength,
                                       uint16_t timeout, uint32_t controlCode)
    : DcmdKfxDpParams(opcode, mbox0, mbox1, mbox2, buffer, dataLength, timeout, controlCode) {
  overwriteLengths();
}

DcmdKfxDpPrvParams::DcmdKfxDpPrvParams(uint32_t opcode, uint64_t mbox01, uint32_t mbox2,
                                       void* buffer, uint32_t dataLength, uint16_t timeout,
                                       uint32_t controlCode)
    : DcmdKfxDpParams(opcode, mbox01, mbox2, buffer, dataLength, timeout, controlCode) {
  overwriteLengths();
}

void DcmdKfxDpPrvParams::overwriteLengths() {
  uint32_t length = getDataLength();
  getFrame()->setDword(20, length);
  getFrame()->setDword(48, length);
}

uint32_t DcmdKfxDpPrvParams::getDataLength() const {
  const PrvRule* r = findPrvRule(getOpcode());
  // An opcode outside the table transfers the caller's length.
  if (r == nullptr || r->length < 0) return givenLength();
  return static_cast<uint32_t>(r->length);
}

uint16_t DcmdKfxDpPrvParams::getDirectionFlags() const {
  const PrvRule* r = findPrvRule(getOpcode());
  return static_cast<uint16_t>(0x0001 | (r == nullptr ? uint16_t{kFrameFlagRead} : r->direction));
}

// ---- driver commands ----

DriverKfxDPParams::DriverKfxDPParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1,
                                     uint32_t mbox2, void* buffer, uint32_t dataLength,
                                     uint16_t timeout, uint32_t controlCode)
    : DcmdKfxDpParams(0, opcode, mbox0, mbox1, mbox2, buffer, dataLength, timeout, controlCode) {
  DriverKfxDPParams::buildFrame();
}

DriverKfxDPParams::DriverKfxDPParams(uint32_t opcode, uint64_t mbox01, uint32_t mbox2, void* buffer,
                                     uint32_t dataLength, uint16_t timeout, uint32_t controlCode)
    : DriverKfxDPParams(opcode, static_cast<uint32_t>(mbox01), static_cast<uint32_t>(mbox01 >> 32),
                        mbox2, buffer, dataLength, timeout, controlCode) {}

uint32_t DriverKfxDPParams::getDataLength() const {
  uint32_t given = givenLength();
  switch (getOpcode()) {
    case 0xF0010100:
    case 0xF0010200:
      return 112;
    case 0xF0010300:
      return 1536;
    case 0xF0020100:
      return 0;
    case 0xF0020200:
    case 0xF0020300:
      return 4;
    case 0xF0040200:
      return 64;
    case 0xF0020B00:
      return given != 0 ? given : 12;
    case 0xF0020C00:
      return given != 0 ? given : 20;
    default:
      return given;  // never a blind 64 KiB into a caller's buffer
  }
}

uint16_t DriverKfxDPParams::getDirectionFlags() const {
  switch (getOpcode()) {
    case 0xF0010100:
    case 0xF0010200:
    case 0xF0010300:
    case 0xF0020100:
    case 0xF0020300:
    case 0xF0040500:
      return 0x0007 | kFrameFlagRead;
    case 0xF0020B00:
    case 0xF0020C00:
      return 0x0007 | kFrameFlagRead | kFrameFlagWrite;
    default:
      return 0x0007;
  }
}

void DriverKfxDPParams::buildFrame() {
  uint32_t length = getDataLength();
  writeHeader(0xFF, 0, getDirectionFlags(), 0, length);
  KfxFrame* f = getFrame();
  f->setDword(24, getOpcode());
  f->setDword(28, getMbox0());
  f->setDword(32, getMbox1());
  f->setDword(36, getMbox2());
  uint64_t buf = bytes::addressOf(getBuffer());
  f->setDword(40, static_cast<uint32_t>(buf));
  f->setDword(44, static_cast<uint32_t>(buf >> 32));
  f->setDword(48, length);
}

// ---- SCSI command blocks ----

DcdbKfxDpParams::DcdbKfxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun,
                                 uint8_t cdbLength, const uint8_t* cdb, uint32_t dataLength,
                                 void* buffer, uint8_t direction, uint8_t senseLength,
                                 uint64_t senseAddress, uint16_t timeout, uint32_t controlCode)
    : KfxDpParams(frameCommand, buffer),
      targetId_(targetId),
      lun_(lun),
      senseLength_(senseLength),
      senseAddress_(senseAddress),
      dataLength_(dataLength),
      flags_(static_cast<uint16_t>(0x0007 | directionBits(direction))),
      cdbLength_(std::min<uint8_t>(cdbLength, 16)),
      timeout_(timeout),
      controlCode_(controlCode) {
  if (cdb != nullptr) std::memcpy(cdb_, cdb, cdbLength_);
  DcdbKfxDpParams::buildFrame();
}

void DcdbKfxDpParams::buildFrame() {
  KfxFrame* f = getFrame();
  writeHeader(0xFF, 1, flags_, 30, dataLength_);
  f->setByte(1, senseLength_);
  f->setByte(4, targetId_);
  f->setByte(5, lun_);
  f->setByte(6, cdbLength_);
  f->setDword(24, static_cast<uint32_t>(senseAddress_));
  f->setDword(28, static_cast<uint32_t>(senseAddress_ >> 32));
  for (uint8_t i = 0; i < 16; ++i) f->setByte(static_cast<uint8_t>(32 + i), cdb_[i]);
  uint64_t buf = bytes::addressOf(getBuffer());
  f->setDword(48, static_cast<uint32_t>(buf));
  f->setDword(52, static_cast<uint32_t>(buf >> 32));
  f->setDword(56, dataLength_);
}

// ---- SATA pass-through ----

StpKfxDpParams::StpKfxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t extra1,
                               const uint8_t* fis, uint32_t fisLength, uint64_t responseBuffer,
                               uint32_t dataLength, void* buffer, uint8_t direction,
                               uint32_t stpFlags, uint8_t extra2, uint64_t extra3, uint16_t timeout,
                               uint32_t controlCode)
    : KfxDpParams(frameCommand, buffer),
      targetId_(targetId),
      extra1_(extra1),
      extra2_(extra2),
      extra3_(extra3),
      dataLength_(dataLength),
      flags_(static_cast<uint16_t>(0x0007 | directionBits(direction))),
      fisLength_(std::min<uint32_t>(fisLength, 20)),
      responseBuffer_(responseBuffer),
      timeout_(timeout),
      controlCode_(controlCode),
      stpFlags_(stpFlags) {
  if (fis != nullptr) std::memcpy(fis_, fis, fisLength_);
  StpKfxDpParams::buildFrame();
}

void StpKfxDpParams::buildFrame() {
  KfxFrame* f = getFrame();
  writeHeader(0xFF, 2, flags_, 30, dataLength_);
  f->setByte(4, targetId_);
  for (uint8_t i = 0; i < 20; ++i) f->setByte(static_cast<uint8_t>(24 + i), fis_[i]);
  f->setDword(44, stpFlags_);
  f->setDword(48, static_cast<uint32_t>(responseBuffer_));
  f->setDword(52, static_cast<uint32_t>(responseBuffer_ >> 32));
  f->setDword(56, fisLength_);
  uint64_t buf = bytes::addressOf(getBuffer());
  f->setDword(60, static_cast<uint32_t>(buf));
  f->setDword(64, static_cast<uint32_t>(buf >> 32));  // beyond the frame: ignored
  f->setDword(68, dataLength_);                       // beyond the frame: ignored
}

// ---- SAS management protocol ----

SMPKfxDpParams::SMPKfxDpParams(uint32_t frameCommand, uint64_t sasAddress, uint8_t direction,
                               void* requestBuffer, void* responseBuffer, uint32_t requestLength,
                               uint32_t responseLength, uint8_t function, uint8_t frameType,
                               uint8_t extra, uint16_t timeout, uint32_t controlCode,
                               uint8_t phyNumber, uint8_t phyValid)
    : KfxDpParams(frameCommand, requestBuffer),
      timeout_(timeout),
      sasAddress_(sasAddress),
      requestLength_(requestLength),
      responseLength_(responseLength),
      responseBuffer_(responseBuffer),
      controlCode_(controlCode),
      function_(function),
      frameType_(frameType),
      extra_(extra),
      phyNumber_(phyNumber),
      phyValid_(phyValid),
      flags_(static_cast<uint16_t>(0x0006 | directionBits(direction))) {
  SMPKfxDpParams::buildFrame();
}

void SMPKfxDpParams::buildFrame() {
  KfxFrame* f = getFrame();
  writeHeader(0, 2, flags_, getTimeout(), responseLength_);
  uint8_t phy =
      phyValid_ == 0 ? 0 : static_cast<uint8_t>((phyValid_ & 1) | ((phyNumber_ & 0x7F) << 1));
  f->setByte(4, phy);
  f->setQword(24, sasAddress_);
  uint64_t rsp = bytes::addressOf(responseBuffer_);
  f->setDword(32, static_cast<uint32_t>(rsp));
  f->setDword(36, static_cast<uint32_t>(rsp >> 32));
  f->setDword(40, responseLength_);
  uint64_t req = bytes::addressOf(getBuffer());
  f->setDword(44, static_cast<uint32_t>(req));
  f->setDword(48, static_cast<uint32_t>(req >> 32));
  f->setDword(52, requestLength_);
}

// ---- NVMe pass-through ----

NvmeKfxDpParams::NvmeKfxDpParams(uint32_t frameCommand, uint8_t deviceId, uint8_t commandLength,
                                 const void* commandBuffer, uint32_t dataLength, void* buffer,
                                 uint8_t direction, uint16_t value16, uint8_t extra1,
                                 uint64_t extra2, uint16_t timeout, uint32_t controlCode)
    : KfxDpParams(frameCommand, buffer),
      deviceId_(deviceId),
      extra1_(extra1),
      extra2_(extra2),
      commandLength_(commandLength),
      dataLength_(dataLength),
      value16_(value16),
      flags_(static_cast<uint16_t>(0x0006 | directionBits(direction))),
      commandBuffer_(commandBuffer),
      timeout_(timeout),
      controlCode_(controlCode) {
  NvmeKfxDpParams::buildFrame();
}

void NvmeKfxDpParams::buildFrame() {
  KfxFrame* f = getFrame();
  writeHeader(0, 2, flags_, 30, 0);
  f->setWord(4, deviceId_);
  f->setWord(20, value16_);
  f->setWord(22, 0);
  f->setDword(24, dataLength_);
  uint64_t cmd = bytes::addressOf(commandBuffer_);
  f->setDword(28, static_cast<uint32_t>(cmd));
  f->setDword(32, static_cast<uint32_t>(cmd >> 32));
  uint64_t buf = bytes::addressOf(getBuffer());
  f->setDword(40, static_cast<uint32_t>(buf));
  f->setDword(44, static_cast<uint32_t>(buf >> 32));
  f->setDword(48, dataLength_);
}

// ---- HBA library request ----

uint32_t DravlibRequest::ctrlId() const { return bytes::get32(raw, 4); }
uint32_t DravlibRequest::dataSize() const { return bytes::get32(raw, 28); }
void* DravlibRequest::data() const { return bytes::pointerAt(bytes::get64(raw, 32)); }
void DravlibRequest::setCtrlId(uint32_t id) { bytes::put32(raw, 4, id); }
void DravlibRequest::setData(void* data, uint32_t size) {
  bytes::put32(raw, 28, size);
  bytes::put64(raw, 32, bytes::addressOf(data));
}

}  // namespace tolmar

#include "velkor/support/SCSICommand.h"

#include <strings.h>

#include <cstring>

#include "common/ByteView.h"

namespace {

void wipe(Buffer& b) {
  if (b.getData() != nullptr) explicit_bzero(b.getData(), b.getLength());
}

}  // namespace

SCSICommand::SCSICommand(const SCSICommand& other)
    : direction_(other.direction_),
      cdb_(other.cdb_),
      readData_(other.readData_),
      writeData_(other.writeData_),
      senseData_(other.senseData_) {}

SCSICommand::~SCSICommand() { wipe(writeData_); }

void SCSICommand::setWriteData(const Buffer& b) {
  if (writeData_.getLength() != b.getLength()) wipe(writeData_);
  writeData_ = b;
}

uint64_t SCSICommand::getMaxTransferLength() const {
  switch (direction_) {
    case DIRECTION_IN:
    case DIRECTION_IN_DATA:
      return readData_.getLength();
    case DIRECTION_BOTH:
      return readData_.getLength() > writeData_.getLength() ? readData_.getLength()
                                                            : writeData_.getLength();
    case DIRECTION_OUT:
    case DIRECTION_OUT_DATA:
      return writeData_.getLength();
    default:
      return 0;
  }
}

unsigned char* SCSICommand::newCdb(size_t length) {
  cdb_ = Buffer();
  cdb_.Alloc(length, false);
  return cdb_.Clear();
}

void SCSICommand::expectDataIn(uint64_t dataSize, uint64_t senseSize) {
  direction_ = DIRECTION_IN_DATA;
  zeroed(readData_, dataSize);
  zeroed(senseData_, senseSize);
}

void SCSICommand::zeroed(Buffer& b, uint64_t size) {
  if (&b == &writeData_) wipe(writeData_);
  b.Alloc(size, false);
  b.Clear();
}

void SCSICommand::initInquiry(uint8_t page) {
  unsigned char* cdb = newCdb(6);
  cdb[0] = 0x12;
  if (page != 0) {
    cdb[1] = 1;
    cdb[2] = page;
  }
  cdb[4] = 255;
  expectDataIn(255, 255);
}

void SCSICommand::initInquiry(uint8_t page, uint16_t length, bool vitalProductData) {
  unsigned char* cdb = newCdb(6);
  cdb[0] = 0x12;
  cdb[1] = vitalProductData ? 1 : 0;
  if (page != 0) cdb[2] = page;
  common::ByteWriter(cdb, 6).u16be(3, length);
  expectDataIn(length, length);
}

void SCSICommand::initTestUnitReady() {
  newCdb(6);
  direction_ = DIRECTION_NONE;
  zeroed(senseData_, 255);
}

void SCSICommand::initModeSense(uint8_t page) {
  unsigned char* cdb = newCdb(6);
  cdb[0] = 0x1A;
  cdb[1] = 0x08;
  cdb[2] = page;
  cdb[4] = 252;
  expectDataIn(252, 252);
}

void SCSICommand::initModeSelect(uint8_t length, const unsigned char* bytes) {
  unsigned char* cdb = newCdb(6);
  cdb[0] = 0x15;
  cdb[1] = 0x11;
  cdb[4] = length;
  direction_ = DIRECTION_OUT_DATA;
  zeroed(writeData_, length);
  if (bytes != nullptr && length != 0) memcpy(writeData_.getData(), bytes, length);
  zeroed(senseData_, 255);
}

namespace {

bool fitsReadWrite10(uint64_t lba, uint16_t count) {
  return lba <= 0xFFFFFFFFull && (count == 0 || lba + count - 1 <= 0xFFFFFFFFull);
}

}  // namespace

bool SCSICommand::initRead(uint64_t lba, uint16_t count, bool forceUnitAccess, uint32_t blockSize) {
  if (!fitsReadWrite10(lba, count) || blockSize == 0) return false;
  unsigned char* cdb = newCdb(10);
  cdb[0] = 0x28;
  if (forceUnitAccess) cdb[1] = 0x08;
  common::ByteWriter fields(cdb, 10);
  fields.u32be(2, static_cast<uint32_t>(lba));
  fields.u16be(7, count);
  expectDataIn(static_cast<uint64_t>(count) * blockSize, 255);
  return true;
}

bool SCSICommand::initWrite(uint64_t lba, uint16_t count, const unsigned char* bytes,
                            bool forceUnitAccess, uint32_t blockSize) {
  if (!fitsReadWrite10(lba, count) || blockSize == 0) return false;
  unsigned char* cdb = newCdb(10);
  cdb[0] = 0x2A;
  if (forceUnitAccess) cdb[1] = 0x08;
  common::ByteWriter fields(cdb, 10);
  fields.u32be(2, static_cast<uint32_t>(lba));
  fields.u16be(7, count);
  direction_ = DIRECTION_OUT_DATA;
  const uint64_t size = static_cast<uint64_t>(count) * blockSize;
  zeroed(writeData_, size);
  if (bytes != nullptr && size != 0) memcpy(writeData_.getData(), bytes, size);
  zeroed(senseData_, 255);
  return true;
}

void SCSICommand::initReadSES(uint8_t page, uint16_t length) {
  unsigned char* cdb = newCdb(6);
  cdb[0] = 0x1C;
  cdb[1] = 0x01;
  cdb[2] = page;
  common::ByteWriter(cdb, 6).u16be(3, length);
  expectDataIn(length, 255);
}

void SCSICommand::initWriteBuffer(uint8_t mode, uint32_t length) {
  unsigned char* cdb = newCdb(10);
  cdb[0] = 0x3B;
  cdb[1] = mode;
  common::ByteWriter(cdb, 10).u24be(6, length);
  direction_ = DIRECTION_OUT_DATA;
  zeroed(senseData_, 255);
}

void SCSICommand::initSESDownloadMicrocode(uint32_t length, uint8_t mode) {
  initWriteBuffer(mode, length);
}

void SCSICommand::initLogSenseCommand(uint8_t page) {
  unsigned char* cdb = newCdb(10);
  cdb[0] = 0x4D;
  cdb[2] = static_cast<unsigned char>(0x40 | (page & 0x3F));
  cdb[7] = 0x02;
  cdb[8] = 0x00;
  expectDataIn(512, 512);
}

void SCSICommand::initReadDefectData10() {
  unsigned char* cdb = newCdb(10);
  cdb[0] = 0x37;
  cdb[2] = 0x0C;
  cdb[8] = 0x04;
  expectDataIn(4, 512);
}

void SCSICommand::initReadDefectData12() {
  unsigned char* cdb = newCdb(12);
  cdb[0] = 0xB7;
  cdb[1] = 0x0C;
  cdb[9] = 0x08;
  expectDataIn(8, 512);
}

void SCSICommand::initReadCapacity10() {
  unsigned char* cdb = newCdb(10);
  cdb[0] = 0x25;
  expectDataIn(8, 512);
}

void SCSICommand::initReadCapacity16() {
  unsigned char* cdb = newCdb(16);
  cdb[0] = 0x9E;
  cdb[1] = 0x10;
  cdb[13] = 0x20;
  expectDataIn(32, 512);
}

void SCSICommand::reportLuns12(uint8_t selectReport) {
  unsigned char* cdb = newCdb(12);
  cdb[0] = 0xA0;
  cdb[2] = selectReport;
  cdb[9] = 0x20;
  expectDataIn(32, 512);
}

void SCSICommand::initAtaPassthrough12IdentifyDevice() {
  const unsigned char bytes[12] = {0xA1, 0x08, 0x0E, 0, 1, 0, 0, 0, 0, 0xEC, 0, 0};
  memcpy(newCdb(12), bytes, sizeof bytes);
  expectDataIn(512, 255);
}

void SCSICommand::initATAReadLogExt() {
  const unsigned char bytes[12] = {0xA1, 0x08, 0x0A, 0, 1, 0x11, 0, 0, 0, 0x2F, 0, 0};
  memcpy(newCdb(12), bytes, sizeof bytes);
  expectDataIn(512, 255);
}

void SCSICommand::initRead(uint8_t feature, uint8_t command, EnumDirection direction) {
  const unsigned char bytes[12] = {0xA1, 0x08, 0x0E, feature, 1, 0, 0x4F, 0xC2, 0, command, 0, 0};
  memcpy(newCdb(12), bytes, sizeof bytes);
  direction_ = direction;
  zeroed(readData_, 512);
  if (direction == DIRECTION_IN_DATA) zeroed(senseData_, 255);
}

void SCSICommand::initAtaPassthrough12DownloadMicrocode(uint8_t subcommand, uint16_t blockCount) {
  const unsigned char bytes[12] = {0xA1,
                                   0x0A,
                                   0x06,
                                   subcommand,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0x92,
                                   0,
                                   0};
  unsigned char* cdb = newCdb(12);
  memcpy(cdb, bytes, sizeof bytes);
  common::ByteWriter(cdb, 12).u16le(4, blockCount);
  direction_ = DIRECTION_OUT_DATA;
  zeroed(senseData_, 255);
}

void SCSICommand::initPasswordCommand(uint8_t ataCommand, const char* password) {
  unsigned char* cdb = newCdb(16);
  cdb[0] = 0x85;
  cdb[1] = 0x0A;
  cdb[2] = 0x02;
  cdb[6] = 0x02;
  cdb[14] = ataCommand;
  direction_ = DIRECTION_OUT_DATA;
  zeroed(writeData_, 512);
  // Word 0 is the control word (user password, high security: all zero);
  // the password field is words 1-16, bytes 2-33.
  if (password != nullptr) {
    memcpy(writeData_.getData() + 2, password, strnlen(password, kAtaPasswordSize));
  }
  zeroed(senseData_, 255);
}

void SCSICommand::initAtaPassthroughSetPassword(const char* password) {
  initPasswordCommand(0xF1, password);
}

void SCSICommand::initAtaPassthroughDisablePassword(const char* password) {
  initPasswordCommand(0xF6, password);
}

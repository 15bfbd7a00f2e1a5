// One SCSI command to be passed through a controller to a device: the CDB,
// the data going out or the room for data coming in, room for sense data and
// the statuses of the run. Builders fill it for the commands the program uses.
#pragma once

#include <cstdint>

#include "velkor/support/Buffer.h"

enum EnumDirection : int32_t {
  DIRECTION_IN = 0,
  DIRECTION_OUT = 1,
  DIRECTION_BOTH = 2,
  DIRECTION_OUT_DATA = 3,
  DIRECTION_IN_DATA = 4,
  DIRECTION_NONE = 5,
};

class SCSICommand {
 public:
  static constexpr uint32_t kBlockSize = 512;
  // Characters of an ATA security password (bytes 2-33 of the data block).
  static constexpr size_t kAtaPasswordSize = 32;

  SCSICommand() = default;
  SCSICommand(const Buffer& cdb, EnumDirection direction) : direction_(direction), cdb_(cdb) {}
  SCSICommand(const SCSICommand& other);
  SCSICommand& operator=(const SCSICommand& other) = delete;
  // The data may hold a password: it is wiped before it is freed.
  ~SCSICommand();

  EnumDirection getDirection() const { return direction_; }
  const Buffer& getCdb() const { return cdb_; }
  const Buffer& getReadData() const { return readData_; }
  const Buffer& getWriteData() const { return writeData_; }
  Buffer& getReadData() { return readData_; }
  Buffer& getWriteData() { return writeData_; }
  const Buffer& getSenseData() const { return senseData_; }
  Buffer& getSenseData() { return senseData_; }
  void setReadData(const Buffer& b) { readData_ = b; }
  void setWriteData(const Buffer& b);
  void setSenseData(const Buffer& b) { senseData_ = b; }
  uint32_t getScsiStatus() const { return scsiStatus_; }
  uint32_t getSrbStatus() const { return srbStatus_; }
  void setScsiStatus(uint32_t s) { scsiStatus_ = s; }
  void setSrbStatus(uint32_t s) { srbStatus_ = s; }
  uint64_t getMaxTransferLength() const;

  void initInquiry(uint8_t page);
  void initInquiry(uint8_t page, uint16_t length, bool vitalProductData);
  void initTestUnitReady();
  void initModeSense(uint8_t page);
  void initModeSelect(uint8_t length, const unsigned char* bytes);
  // READ(10) and WRITE(10) address 32-bit LBAs: a larger LBA, or a transfer
  // that would end beyond that range, is refused (false, command unchanged).
  bool initRead(uint64_t lba, uint16_t count, bool forceUnitAccess,
                uint32_t blockSize = kBlockSize);
  bool initWrite(uint64_t lba, uint16_t count, const unsigned char* bytes, bool forceUnitAccess,
                 uint32_t blockSize = kBlockSize);
  void initReadSES(uint8_t page, uint16_t length);
  void initWriteBuffer(uint8_t mode, uint32_t length);
  void initSESDownloadMicrocode(uint32_t length, uint8_t mode);
  void initLogSenseCommand(uint8_t page);
  void initReadDefectData10();
  void initReadDefectData12();
  void initReadCapacity10();
  void initReadCapacity16();
  void reportLuns12(uint8_t selectReport);

  void initAtaPassthrough12IdentifyDevice();
  void initATAReadLogExt();
  // SMART through ATA PASS-THROUGH(12).
  void initRead(uint8_t feature, uint8_t command, EnumDirection direction);
  void initAtaPassthrough12DownloadMicrocode(uint8_t subcommand, uint16_t blockCount);
  void initAtaPassthroughSetPassword(const char* password);
  void initAtaPassthroughDisablePassword(const char* password);

 private:
  unsigned char* newCdb(size_t length);
  void zeroed(Buffer& b, uint64_t size);
  // A command that reads data: direction in, data and sense buffers zeroed.
  void expectDataIn(uint64_t dataSize, uint64_t senseSize);
  void initPasswordCommand(uint8_t ataCommand, const char* password);

  EnumDirection direction_ = DIRECTION_IN;
  Buffer cdb_;
  Buffer readData_;
  Buffer writeData_;
  Buffer senseData_;
  uint32_t scsiStatus_ = 0;
  uint32_t srbStatus_ = 0;
};

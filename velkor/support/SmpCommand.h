// One Serial Management Protocol request frame for a SAS expander and the
// room for its response.
#pragma once

#include <cstdint>

#include "velkor/support/Buffer.h"

class SmpCommand {
 public:
  static constexpr uint32_t kMaxFrame = 1024;

  SmpCommand() = default;

  void initSMPCommand(uint8_t function, uint32_t requestSize);
  void setphyID(uint8_t id);
  void createSMPCommand(uint32_t requestLength, uint32_t responseLength,
                        const unsigned char* requestBytes);

  const Buffer& getSMPCommand() const { return request_; }
  const Buffer& getResponseData() const { return response_; }
  Buffer& getResponseData() { return response_; }
  void setSMPCommandBuffer(const Buffer& b) { request_ = b; }
  void setSMPResponseBuffer(const Buffer& b) { response_ = b; }

 private:
  Buffer request_;
  Buffer response_;
  Buffer unused_;
};

struct _ATARegistersNonExtended {
  uint8_t features;
  uint8_t sectorCount;
  uint8_t lbaLow;
  uint8_t lbaMid;
  uint8_t lbaHigh;
  uint8_t device;
  uint8_t command;
  uint8_t reserved;
};

struct _ATARegistersExtended {
  _ATARegistersNonExtended current;
  uint8_t previous[4];
  uint8_t previousExtra;
};

// One ATA command as a register set with its data and sense buffers.
class SATACommand {
 public:
  static constexpr uint32_t kBlockSize = 512;
  // DOWNLOAD MICROCODE counts 512-byte blocks in 16 bits.
  static constexpr uint64_t kMaxMicrocodeBytes = 65535ull * kBlockSize;

  SATACommand() = default;
  explicit SATACommand(const _ATARegistersNonExtended& regs);
  explicit SATACommand(const _ATARegistersExtended& regs);
  // Copies the registers and the settings; the copy's buffers are empty.
  SATACommand(const SATACommand& other);
  SATACommand& operator=(const SATACommand&) = delete;
  virtual ~SATACommand() = default;

  void setATARegs(const _ATARegistersNonExtended& regs);
  void setATARegs(const _ATARegistersNonExtended* regs) {
    if (regs != nullptr) setATARegs(*regs);
  }
  void setATAExtRegs(const _ATARegistersExtended& regs);
  void setATAExtRegs(const _ATARegistersExtended* regs) {
    if (regs != nullptr) setATAExtRegs(*regs);
  }
  void setWriteData(const Buffer& b) { writeData_ = b; }
  void setSenseData(const Buffer& b) { senseData_ = b; }
  const Buffer& getSenseData() const { return senseData_; }
  const Buffer& getWriteData() const { return writeData_; }
  const Buffer& getReadData() const { return readData_; }

  // Sets up DOWNLOAD MICROCODE for the write data. Data of more than 65,535
  // blocks cannot be counted in the register set: the block count then stays 0.
  void initDownloadMicroCode(uint8_t subcommand);

  const _ATARegistersNonExtended& taskFile() const { return taskFile_; }
  bool isExtended() const { return extended_ != 0; }
  int32_t getProtocol() const { return protocol_; }
  int32_t getDirection() const { return direction_; }
  int32_t getTransferLengthLocation() const { return transferLengthLocation_; }

 private:
  _ATARegistersNonExtended taskFile_ = {};
  uint8_t previous_[4] = {};
  uint8_t previousExtra_ = 0;
  uint8_t extended_ = 0;
  Buffer readData_;
  Buffer writeData_;
  Buffer senseData_;
  int32_t protocol_ = 3;
  int32_t direction_ = 5;
  int32_t transferLengthLocation_ = 0;
};

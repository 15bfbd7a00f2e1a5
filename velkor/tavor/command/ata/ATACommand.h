// ATA commands carried inside SAT ATA PASS-THROUGH (16): the command object,
// the device that accepts it, and the commands the library sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/sys/CommandStatus.h"
#include "velkor/tavor/sys/Requests.h"

class ATACommand;

class ATADevice {
 public:
  virtual bool sendATACommand(ATACommand& command) const = 0;
  virtual ~ATADevice() = default;
};

class ConcreteATADevice : public ATADevice {
 public:
  explicit ConcreteATADevice(const std::string& handle) : handle_(handle) {}
  std::string Handle() const { return handle_; }
  void UpdateHandle(const std::string& handle) { handle_ = handle; }
  bool sendATACommand(ATACommand& command) const override;

 private:
  std::string handle_;
};

// Positions of the registers in the request's register block.
namespace ata_register {
enum : unsigned {
  FEATURES_HIGH = 0, COUNT_HIGH = 1, LBA_31_24 = 2, LBA_39_32 = 3, LBA_47_40 = 4,
  FEATURES_LOW = 8, COUNT_LOW = 9, LBA_7_0 = 10, LBA_15_8 = 11, LBA_23_16 = 12, DEVICE = 13,
  COMMAND = 14,
  // returned, from 16: ERROR, COUNT(15:8), COUNT(7:0), LBA(31:24), LBA(7:0),
  // LBA(39:32), LBA(15:8), LBA(47:40), LBA(23:16), DEVICE, STATUS, sense code
  RETURNED = 16,
};
}  // namespace ata_register

class ATACommand : public CommandStatus {
 public:
  static constexpr std::size_t kReturnedRegisters = 11;

  ATACommand();
  ~ATACommand() override = default;

  int32_t i32LowLevelStatus() const override { return static_cast<int32_t>(request_.lowLevelStatus); }
  uint16_t wCommandStatus() const override { return 0; }
  uint16_t wProtocolStatus() const override { return 0; }
  bool hasStatusDescription() const override { return false; }
  const char* statusDescription() const override { return ""; }

  void NoCache(const bool& value) { noCache_ = value; }
  bool NoCache() const { return noCache_; }
  void PassThrough(const bool& value) { passThrough_ = value; }
  bool PassThrough() const { return passThrough_; }
  void SetTimeout(const uint32_t& seconds) { timeout_ = seconds; }
  Interface::SysMod::Command::ATARequest& Request() { return request_; }

  bool operator()(ATADevice& device);
  // The 11 returned registers of the last run: two hex digits each, one blank between.
  std::string ResultRegisters() const;

 protected:
  virtual void PostProcessCommand() {}
  virtual bool sendCommand(ATADevice& device) { return device.sendATACommand(*this); }
  uint8_t returned(unsigned index) const { return returned_[index]; }
  void setRegister(unsigned at, uint8_t value) { request_.registers[at] = value; }
  void setFeatures(uint16_t v);
  void setCount(uint16_t v);
  void setLba(uint64_t v);  // 48 bits

  uint8_t returned_[kReturnedRegisters] = {};
  Interface::SysMod::Command::ATARequest request_;
  bool noCache_ = false;
  bool passThrough_ = false;
  uint32_t timeout_ = 0;
};

// Exchanges the two bytes of every whole 16-bit word.
void SwapBytes(uint8_t* buffer, std::size_t length);

class ATAIdentify : public ATACommand {
 public:
  ATAIdentify();
  const uint8_t* data() const { return buffer_.data(); }
  std::size_t size() const { return buffer_.size(); }

 protected:
  void PostProcessCommand() override;

 private:
  std::vector<uint8_t> buffer_;
};

class ATAReadLogExt : public ATACommand {
 public:
  ATAReadLogExt(uint8_t logAddress, uint8_t page, uint8_t pageCount, uint8_t* buffer,
                const uint16_t& length);
};

// Commands answered in registers only: the ERROR register's ABRT bit.
class ATANonDataCommand : public ATACommand {
 public:
  bool isCommandAborted() const { return (returned(0) & 0x04) != 0; }

 protected:
  ATANonDataCommand(uint8_t command, uint16_t features, uint16_t count, uint64_t lba);
};

class ATARequestSense : public ATANonDataCommand {
 public:
  ATARequestSense() : ATANonDataCommand(0x0B, 0, 0, 0) {}
};

class ATAGetSanitizeStatus : public ATANonDataCommand {
 public:
  ATAGetSanitizeStatus();
  bool isFixedFormat() const;
  uint16_t GetCount() const { return static_cast<uint16_t>(returned(1) << 8 | returned(2)); }
  uint16_t GetLBA() const { return static_cast<uint16_t>(returned(6) << 8 | returned(4)); }
  bool GetUpperCount() const { return (returned(7) & 0x40) != 0; }

 private:
  uint8_t senseCode() const { return request_.registers[ata_register::RETURNED + 11]; }
};

class ATAClearFailedSanitize : public ATANonDataCommand {
 public:
  ATAClearFailedSanitize();
};

class ATASanitizeBlockErase : public ATANonDataCommand {
 public:
  explicit ATASanitizeBlockErase(bool failureMode)
      : ATANonDataCommand(0xB4, 0x0012, failureMode ? 0x0010 : 0, 0x426B4572u), failureMode_(failureMode) {}

 private:
  bool failureMode_;
};

class ATASanitizeCryptoScramble : public ATANonDataCommand {
 public:
  explicit ATASanitizeCryptoScramble(bool failureMode)
      : ATANonDataCommand(0xB4, 0x0011, failureMode ? 0x0010 : 0, 0x43727970u), failureMode_(failureMode) {}

 private:
  bool failureMode_;
};

class ATASanitizeOverwrite : public ATANonDataCommand {
 public:
  explicit ATASanitizeOverwrite(bool failureMode)
      : ATANonDataCommand(0xB4, 0x0014, failureMode ? 0x0011 : 0x0001, 0x4F57ull << 32),
        failureMode_(failureMode) {}

 private:
  bool failureMode_;
};

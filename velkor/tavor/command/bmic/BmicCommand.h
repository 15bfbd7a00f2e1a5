// One BMIC request of the controllers' own command set, with its status
// record, cache flags, timeout and retry budget; the interface of anything
// that accepts BMIC commands; and its implementation bound to one controller.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "velkor/tavor/command/cache/Profiling.h"
#include "velkor/tavor/command/scsi/SCSIStatus.h"
#include "velkor/tavor/sys/BMICRequest.h"

class BmicCommand;

class BMICDevice {
 public:
  virtual uint16_t maxLogicalUnits() const = 0;
  virtual uint16_t maxPhysicalUnits() const = 0;
  // One transfer; true when it reached the controller and the SCSI status is GOOD.
  virtual bool sendBMICCommand(BmicCommand& command) const = 0;
  // The buffer size remembered for the opcode, 0 when none was.
  virtual uint32_t readSizeFromCacheFor(const uint8_t& opcode) = 0;
  virtual void WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) = 0;
  virtual ~BMICDevice() = default;
};

class BmicCommand : public SCSIStatus {
 public:
  // Pause after a transient CHECK CONDITION, in milliseconds.
  static constexpr unsigned kRetryPauseMs = 2000;
  static constexpr uint8_t kDefaultRetries = 60;

  BmicCommand();
  ~BmicCommand() override = default;

  void NoCache(const bool& value) { noCache_ = value; }
  bool NoCache() const { return noCache_; }
  void PassThrough(const bool& value) { passThrough_ = value; }
  bool PassThrough() const { return passThrough_; }
  void SetTimeout(const uint32_t& seconds) { timeout_ = seconds; }
  void SetNumMaxRetries(const uint8_t& retries) { maxRetries_ = retries; }
  uint8_t NumMaxRetries() const { return maxRetries_; }
  Interface::SysMod::Command::BMICRequest& Request() { return request_; }
  const Interface::SysMod::Command::BMICRequest& Request() const { return request_; }

  // Runs the command: pre-processing, the send (again while the controller
  // answers a transient condition), post-processing, then the outcome.
  bool operator()(BMICDevice& device);

 protected:
  virtual void PreProcessCommand() {}
  virtual bool sendCommand(BMICDevice& device) { return device.sendBMICCommand(*this); }
  virtual void PostProcessCommand() {}

  Interface::SysMod::Command::BMICRequest request_;
  bool noCache_ = false;
  bool passThrough_ = false;
  uint32_t timeout_ = 0;
  uint8_t maxRetries_ = kDefaultRetries;

 private:
  // True when the last answer was a CHECK CONDITION worth sending again.
  bool transientCondition(const uint8_t* sense) const;
};

class ConcreteBMICDevice : public BMICDevice {
 public:
  ConcreteBMICDevice(const std::string& handle, const uint16_t& maxLogicalUnits,
                     const uint16_t& maxPhysicalUnits);

  std::string handle() const { return handle_; }
  uint16_t maxLogicalUnits() const override { return maxLogicalUnits_; }
  uint16_t maxPhysicalUnits() const override { return maxPhysicalUnits_; }
  bool sendBMICCommand(BmicCommand& command) const override;
  uint32_t readSizeFromCacheFor(const uint8_t& opcode) override;
  void WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) override;

 private:
  std::string handle_;
  uint16_t maxLogicalUnits_;
  uint16_t maxPhysicalUnits_;
  std::map<uint8_t, uint32_t> sizes_;
};

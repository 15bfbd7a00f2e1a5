// NVMe admin commands through the Linux admin pass-through, and the one CSMI
// request of the library: pausing or resuming a device's background activity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/sys/CommandStatus.h"
#include "velkor/tavor/sys/Requests.h"

class NVMECommand;

class NVMEDevice {
 public:
  virtual bool sendNVMECommand(NVMECommand& command) const = 0;
  virtual ~NVMEDevice() = default;
};

class ConcreteNVMEDevice : public NVMEDevice {
 public:
  explicit ConcreteNVMEDevice(const std::string& handle) : handle_(handle) {}
  std::string Handle() const { return handle_; }
  void UpdateHandle(const std::string& handle) { handle_ = handle; }
  bool sendNVMECommand(NVMECommand& command) const override;

 private:
  std::string handle_;
};

class NVMECommand : public CommandStatus {
 public:
  NVMECommand();
  ~NVMECommand() override = default;

  int32_t i32LowLevelStatus() const override { return static_cast<int32_t>(request_.lowLevelStatus); }
  uint16_t wCommandStatus() const override { return request_.completionStatus; }
  uint16_t wProtocolStatus() const override { return request_.completionStatus; }
  bool hasStatusDescription() const override { return false; }
  const char* statusDescription() const override { return ""; }

  void SetTimeout(const uint32_t& seconds) { timeout_ = seconds; }
  Interface::SysMod::Command::NVMERequest& Request() { return request_; }
  bool operator()(NVMEDevice& device);

 protected:
  virtual void PostProcessCommand() {}
  virtual bool sendCommand(NVMEDevice& device) { return device.sendNVMECommand(*this); }

  Interface::SysMod::Command::NVMERequest request_;
  uint32_t timeout_ = 0;
};

// IDENTIFY into an own 4096-byte buffer, filled with 55h beforehand.
class NVMEIdentify : public NVMECommand {
 public:
  static constexpr uint32_t kSize = 4096;
  const uint8_t* data() const { return buffer_.data(); }

 protected:
  NVMEIdentify(uint32_t namespaceId, uint32_t cns);

 private:
  std::vector<uint8_t> buffer_;
};

class NVMEIdentifyController : public NVMEIdentify {
 public:
  NVMEIdentifyController() : NVMEIdentify(0, 1) {}
};

class NVMEIdentifyNamespace : public NVMEIdentify {
 public:
  NVMEIdentifyNamespace() : NVMEIdentify(1, 0) {}
};

class CSMIDevice {
 public:
  virtual bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const = 0;
  virtual ~CSMIDevice() = default;
};

class ConcreteCSMIDevice : public CSMIDevice {
 public:
  explicit ConcreteCSMIDevice(const std::string& handle) : handle_(handle) {}
  std::string CSMIHandle() const { return handle_; }
  bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const override;

 private:
  std::string handle_;
};

class CSMICommand : public CommandStatus {
 public:
  int32_t i32LowLevelStatus() const override { return 0; }
  uint16_t wCommandStatus() const override { return 0; }
  uint16_t wProtocolStatus() const override { return 0; }
  bool hasStatusDescription() const override { return false; }
  const char* statusDescription() const override { return ""; }
  bool operator()(CSMIDevice& device);

 protected:
  virtual bool sendCommand(CSMIDevice& device, Interface::SysMod::Command::CSMIRequest& request) = 0;
};

class CSMIPauseResumeActivity : public CSMICommand {
 public:
  explicit CSMIPauseResumeActivity(bool pause) : pause_(pause) {}

 protected:
  bool sendCommand(CSMIDevice& device, Interface::SysMod::Command::CSMIRequest& request) override;

 private:
  bool pause_;
};

// Logical-block I/O on a volume and SMP exchanges with an expander: two
// commands outside the SCSI family whose only status is a status word.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/sys/Requests.h"

class LogicalIOCommand;

class LogicalIODevice {
 public:
  virtual bool sendLogicalIOCommand(LogicalIOCommand& command) const = 0;
  virtual ~LogicalIODevice() = default;
};

class ConcreteLogicalIODevice : public LogicalIODevice {
 public:
  explicit ConcreteLogicalIODevice(const std::string& handle) : handle_(handle) {}
  std::string handle() const { return handle_; }
  bool sendLogicalIOCommand(LogicalIOCommand& command) const override;

 private:
  std::string handle_;
};

class LogicalIOCommand {
 public:
  // write: write the buffer, else read into it; length in bytes.
  LogicalIOCommand(bool write, unsigned char* buffer, unsigned int length, unsigned short blockSize,
                   unsigned long long lba);
  virtual ~LogicalIOCommand() = default;
  bool operator()(LogicalIODevice& device);
  virtual bool sendCommand(LogicalIODevice& device);
  Interface::SysMod::Command::LogicalIORequest* Request() { return &request_; }

 private:
  Interface::SysMod::Command::LogicalIORequest request_;
};

class SMPCommand {
 public:
  SMPCommand();
  virtual ~SMPCommand() = default;
  bool operator()(SCSIDevice& device);
  virtual bool sendCommand(SCSIDevice& device);
  Interface::SysMod::Command::SMPRequest* Request() { return &request_; }

 private:
  Interface::SysMod::Command::SMPRequest request_;
};

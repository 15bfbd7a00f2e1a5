// The outcome of a device command, whatever its protocol.
#pragma once

#include <cstdint>

class CommandStatus {
 public:
  virtual int32_t i32LowLevelStatus() const = 0;
  virtual uint16_t wCommandStatus() const = 0;
  virtual uint16_t wProtocolStatus() const = 0;
  virtual bool hasStatusDescription() const = 0;
  // Never null.
  virtual const char* statusDescription() const = 0;
  virtual ~CommandStatus() = default;
};

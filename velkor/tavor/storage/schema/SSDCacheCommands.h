// SSD-cache configuration commands: C0h with the sub-operation and the
// cache logical drive in the request address, and 01h in the LUN byte.
#pragma once

#include <cstdint>

#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

class SetSSDCacheConfigBase : public SetControllerCommand<SetSSDCacheLUNTrait> {
 public:
  SetSSDCacheConfigBase(const void* buffer, std::size_t length, uint32_t subOperation,
                        uint16_t cacheLun)
      : SetControllerCommand<SetSSDCacheLUNTrait>(buffer, length),
        subOperation_(subOperation),
        cacheLun_(cacheLun) {}

 protected:
  uint8_t lunByte() const override { return 1; }
  bool sendCommand(BMICDevice& device) override {
    address_ = (subOperation_ & 0xFFFF) << 16 | cacheLun_;
    return SetControllerCommand<SetSSDCacheLUNTrait>::sendCommand(device);
  }

 private:
  uint32_t subOperation_;
  uint16_t cacheLun_;
};

// Dissolves the caching of one cache logical drive: sub-operation 2 or 3.
class SetSSDCacheDestroy : public SetSSDCacheConfigBase {
 public:
  SetSSDCacheDestroy(uint32_t subOperation, uint16_t cacheLun)
      : SetSSDCacheConfigBase(kZero, sizeof kZero, subOperation, cacheLun) {}

 private:
  static constexpr uint8_t kZero[512] = {};
};

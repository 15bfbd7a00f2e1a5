// The SSD-cache LUN senses (BMIC C1h with LUN byte 1): the command parameter
// carries the subcommand in its high word and the logical drive's number in
// its low word.
#pragma once

#include <cstdint>

#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

class SenseControllerCacheConfigStatusBase : public SenseControllerCommand<SenseSSDCacheLUNTrait> {
 public:
  SenseControllerCacheConfigStatusBase(uint16_t subcommand, uint16_t logicalDrive) {
    this->address_ = static_cast<uint32_t>(subcommand) << 16 | logicalDrive;
  }

 protected:
  uint8_t lunByte() const override { return 1; }
};

// Subcommand 1: cache state, dirty lines.
class SenseControllerCacheConfigStatistics : public SenseControllerCacheConfigStatusBase {
 public:
  explicit SenseControllerCacheConfigStatistics(uint16_t logicalDrive)
      : SenseControllerCacheConfigStatusBase(1, logicalDrive) {}
};

// Subcommand 0: requested write policy and the reason for the one in force.
class SenseControllerCacheConfigSettings : public SenseControllerCacheConfigStatusBase {
 public:
  explicit SenseControllerCacheConfigSettings(uint16_t logicalDrive)
      : SenseControllerCacheConfigStatusBase(0, logicalDrive) {}
};

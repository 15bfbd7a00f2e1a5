// What the system overview asks of a RAID controller beyond its model
// lists: the controller data queries of one row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tolmar {

class Adapter;

class RaidOverviewQueries {
 public:
  virtual ~RaidOverviewQueries() = default;
  // Each returns 0 or the failing query's status.
  virtual int32_t getProductName(std::string* out) = 0;
  virtual int32_t getPortCount(uint8_t* out) = 0;
  virtual int32_t getVdCount(uint16_t* out) = 0;
  virtual int32_t getBatteryState(uint32_t* out) = 0;
  // 0 with *present set, or a status (34: no battery unit fitted).
  virtual int32_t isBBUPresent(uint8_t* present) = 0;
  // The 64-byte battery status record, read afresh.
  virtual int32_t getBbuStatus(uint8_t* record64) = 0;
  // The patrol-read mode byte (2: disabled).
  virtual int32_t getPrMode(uint8_t* mode) = 0;
  virtual int32_t getEnableSpinDnUnconfState(uint32_t* out) = 0;
  virtual int32_t getDisableSpinDnHSState(uint32_t* out) = 0;
  virtual int32_t isPsSupportedOnVDs(bool* out) = 0;
  virtual int32_t isSupportEmergencySpares(bool* out) = 0;
};

// The queries of a controller through its facade.
std::unique_ptr<RaidOverviewQueries> makeAdapterOverviewQueries(Adapter* adapter);

}  // namespace tolmar

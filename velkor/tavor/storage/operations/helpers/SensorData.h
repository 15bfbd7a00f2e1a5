// A controller's sensor records, read with one SENSE SENSOR INFO when
// constructed and handed out by index. A controller that does not answer,
// or reports more records than the reply holds, gives no sensors; callers
// that must tell "no sensors" from "no answer" ask `answered`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/OperationReturn.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class SensorData {
 public:
  // One record, 47 bytes as the controller sent it.
  struct SensorInfo {
    static constexpr std::size_t kSize = 47;
    std::array<uint8_t, kSize> bytes{};
    uint32_t currentReading() const;
    uint8_t location() const { return bytes[10]; }
    // Whether the reading also goes onto the controller's own temperature
    // attributes.
    bool alsoOnController() const;
    uint32_t maximumSincePowerOn() const;
  };

  explicit SensorData(Common::shared_ptr<Core::Device> device);
  explicit SensorData(Schema::ArrayController& controller);
  virtual ~SensorData() = default;

  uint32_t GetCount() const { return static_cast<uint32_t>(records_.size()); }
  // The record of the index; null past the last one.
  const SensorInfo* GetInfo(uint32_t index) const;
  // The outcome of the read, as the command return folded it.
  bool answered() const { return static_cast<bool>(result_); }
  const Core::OperationReturn& result() const { return result_; }

  // The location code as its attribute value.
  static std::string DecodeLocation(unsigned char code);

 private:
  void read(Schema::ArrayController& controller);

  std::vector<SensorInfo> records_;
  Core::OperationReturn result_;
};

}  // namespace Operations

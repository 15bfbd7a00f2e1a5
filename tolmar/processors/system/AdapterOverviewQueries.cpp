// The overview queries through the controller facade.
#include "tolmar/model/Adapter.h"
#include "tolmar/model/AdapterDataKfx.h"
#include "tolmar/processors/system/RaidOverviewQueries.h"

namespace tolmar {

namespace {

class AdapterOverviewQueries : public RaidOverviewQueries {
 public:
  explicit AdapterOverviewQueries(Adapter* adapter) : adapter_(adapter) {}

  int32_t getProductName(std::string* out) override { return adapter_->getProductName(out); }
  int32_t getPortCount(uint8_t* out) override { return adapter_->getPortCount(out); }
  int32_t getVdCount(uint16_t* out) override { return adapter_->getVdCount(out); }
  int32_t getBatteryState(uint32_t* out) override { return adapter_->getBatteryState(out); }
  int32_t isBBUPresent(uint8_t* present) override { return adapter_->isBBUPresent(present); }
  int32_t getBbuStatus(uint8_t* record64) override { return adapter_->getBbuStatus(record64); }
  int32_t getPrMode(uint8_t* mode) override {
    // The mode getter answers 0 ("on") when the patrol-read properties cannot
    // be read; read them first so that a failure is reported as one.
    if (auto* data = dynamic_cast<AdapterDataKfx*>(adapter_->getAdapterData())) {
      int32_t status = data->getPrProperties();
      if (status != 0) return status;
    }
    *mode = adapter_->getPrMode();
    return 0;
  }
  int32_t getEnableSpinDnUnconfState(uint32_t* out) override {
    return adapter_->getEnableSpinDnUnconfState(out);
  }
  int32_t getDisableSpinDnHSState(uint32_t* out) override {
    return adapter_->getDisableSpinDnHSState(out);
  }
  int32_t isPsSupportedOnVDs(bool* out) override { return flag(&Adapter::isPsSupportedOnVDs, out); }
  int32_t isSupportEmergencySpares(bool* out) override {
    return flag(&Adapter::isSupportEmergencySpares, out);
  }

 private:
  int32_t flag(int32_t (Adapter::*query)(uint8_t*), bool* out) {
    uint8_t value = 0;
    int32_t status = (adapter_->*query)(&value);
    if (status == 0) *out = value != 0;
    return status;
  }

  Adapter* adapter_;
};

}  // namespace

std::unique_ptr<RaidOverviewQueries> makeAdapterOverviewQueries(Adapter* adapter) {
  return std::make_unique<AdapterOverviewQueries>(adapter);
}

}  // namespace tolmar

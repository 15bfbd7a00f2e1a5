// The overview queries through the controller facade.
#include "tolmar/model/Adapter.h"
#include "tolmar/processors/system/RaidOverviewQueries.h"

namespace tolmar {

namespace {

// Queries whose controller-data operation this build does not have yet
// answer -1: the row is then left out and the status says so, rather than
// showing a value nobody read.
constexpr int32_t kNotAvailable = -1;

class AdapterOverviewQueries : public RaidOverviewQueries {
 public:
  explicit AdapterOverviewQueries(Adapter* adapter) : adapter_(adapter) {}

  int32_t getProductName(std::string*) override { return kNotAvailable; }
  int32_t getPortCount(uint8_t*) override { return kNotAvailable; }
  int32_t getVdCount(uint16_t*) override { return kNotAvailable; }
  int32_t getBatteryState(uint32_t*) override { return kNotAvailable; }
  int32_t isBBUPresent(uint8_t*) override { return kNotAvailable; }
  int32_t getBbuStatus(uint8_t*) override { return kNotAvailable; }
  int32_t getPrMode(uint8_t*) override { return kNotAvailable; }
  int32_t getEnableSpinDnUnconfState(uint32_t*) override { return kNotAvailable; }
  int32_t getDisableSpinDnHSState(uint32_t*) override { return kNotAvailable; }
  int32_t isPsSupportedOnVDs(bool*) override { return kNotAvailable; }
  int32_t isSupportEmergencySpares(bool*) override { return kNotAvailable; }

 private:
  [[maybe_unused]] Adapter* adapter_;
};

}  // namespace

std::unique_ptr<RaidOverviewQueries> makeAdapterOverviewQueries(Adapter* adapter) {
  return std::make_unique<AdapterOverviewQueries>(adapter);
}

}  // namespace tolmar

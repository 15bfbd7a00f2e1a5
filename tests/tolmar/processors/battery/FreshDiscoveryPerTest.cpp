// Every test of this program starts from the discovery state of a fresh
// process, as it does when the tests run one process each.
#include <gtest/gtest.h>

#include "tolmar/controllers/DiscoveryState.h"

namespace fresh_discovery_battery {

class FreshDiscovery : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { tolmar::resetDiscoveryState(); }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDiscovery);
  return true;
}();

}  // namespace fresh_discovery_battery

#include <gtest/gtest.h>

#include "velkor/cli/base/ControllerClass.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/SASConnector.h"

#include <memory>

namespace velkor::cli {
namespace {

class OneModeAdapter : public Adapter {
 public:
  explicit OneModeAdapter(bool oneMode) { connectorHasOneMode_ = oneMode; }
};

TEST(ConnectorMode, BothRaidModesSetTheFlagAndOneModeClearsIt) {
  struct Case {
    uint8_t supported;  // bit 0 mode 2, bit 1 HBA, bit 2 mode 3 (0: every mode)
    bool oneMode;
    bool before;
    bool after;
  } cases[] = {
      {0x05, false, false, true}, {0x00, false, false, true}, {0x01, false, false, false},
      {0x01, false, true, true},  {0x05, true, false, false}, {0x04, false, true, true},
  };
  for (const Case& c : cases) {
    resetGlobals();
    isConnectorModeModifySupported = c.before;
    OneModeAdapter a(c.oneMode);
    auto* connector = new SASConnector();
    connector->supportedBitmap = c.supported;
    a.addChild(connector);
    getConnectorModeSupportedInfo(&a);
    EXPECT_EQ(isConnectorModeModifySupported, c.after) << int(c.supported) << c.oneMode;
    a.deleteAllChildren();
  }
  resetGlobals();
}

}  // namespace
}  // namespace velkor::cli

#include "velkor/model/HardDrive.h"

namespace velkor::cli {
namespace {

class StateDrive : public HardDrive {
 public:
  StateDrive(int state, uint32_t connector) {
    state_ = static_cast<EnumPhysicalDeviceState>(state);
    connectorIds_ = {connector};
  }
};

// A controller with configuration limit 21 (drives usable in HBA mode) of 3.
class LimitAdapter : public Adapter {
 public:
  LimitAdapter() {
    setFeatures(std::make_unique<AdapterFeatures>());
    extendedLimitVersion_ = 1;
    extendedLimits_[21 - kLimitFirstExtended] = 3;
  }
};

TEST(DriveHelpers, HbaInitializeLimitAndTransitMode) {
  LimitAdapter a;
  auto* transit = new SASConnector();
  transit->connectorID = 1;
  transit->bTransitMode = true;
  a.addChild(transit);
  for (int state : {0, 1, 2, 10}) a.addChild(new StateDrive(state, 1));
  EXPECT_TRUE(initializeInVantleHBAEnable(&a)) << "2 usable drives, limit 3";
  a.addChild(new StateDrive(0, 0));
  EXPECT_FALSE(initializeInVantleHBAEnable(&a)) << "3 usable drives, limit 3";
  StateDrive onTransit(0, 1);
  StateDrive elsewhere(0, 0);
  EXPECT_FALSE(isDriveInTransistMode(&a, &onTransit)) << "needs HBA support";
  a.setFeature(featVantleHBASupport, 1);
  EXPECT_TRUE(isDriveInTransistMode(&a, &onTransit));
  EXPECT_FALSE(isDriveInTransistMode(&a, &elsewhere));
  a.deleteAllChildren();
}

}  // namespace
}  // namespace velkor::cli

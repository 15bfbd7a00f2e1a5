#include <gtest/gtest.h>

#include "velkor/cli/base/ControllerClass.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/SASConnector.h"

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

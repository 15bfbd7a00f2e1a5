// The debug-log lines of the controller properties: a failed load, a retry,
// a setter and the write-back, each operation naming itself.
#include <sstream>

#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/DebugLog.h"

namespace ctlrlog_test {

using namespace ctlrdata_test;
using tolmar::DebugLog;
using tolmar::debugLogSettings;

// The log's lines of the controller data, without their time stamps.
std::string dataLines(const std::string& log) {
  std::istringstream in(log);
  std::string line, out;
  while (std::getline(in, line)) {
    size_t at = line.find(" : ");
    if (at == std::string::npos || line.find("AdapterDataKfx::") == std::string::npos) continue;
    out += line.substr(at + 3) + "\n";
  }
  return out;
}

TEST_F(ControllerData, PropertyOperationsLogTheirSteps) {
  load({{"statuses", {{"0x01020100", 4}}}});
  DebugLog::shutdown();
  tolmar::DebugLogSettings saved = debugLogSettings();
  debugLogSettings() = tolmar::DebugLogSettings();
  debugLogSettings().logFileName = "/var/log/brevik.log";
  debugLogSettings().configFileName = "/var/log/brevikconf.ini";
  DebugLog::getInstance(false);

  uint8_t rate = 0;
  EXPECT_EQ(adapter_->getRebuildRate(&rate), 4);
  redescribe({{"records", {{"0x01020100", hex(std::vector<uint8_t>(64, 7))}}}});
  rate = 50;
  EXPECT_EQ(adapter_->setRebuildRate(&rate), 0);
  EXPECT_EQ(adapter_->getMultiPathConfig(&rate), 0);  // logs nothing of its own
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  DebugLog::shutdown();
  debugLogSettings() = saved;

  EXPECT_GOLDEN(dataLines(machine_->hostFile("/var/log/brevik.log")),
                "tolmar/model/controller-properties-log.txt");
}

}  // namespace ctlrlog_test

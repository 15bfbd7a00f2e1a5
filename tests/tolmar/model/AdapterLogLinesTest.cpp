// Debug log lines of the controller data's queries and commands, as support
// staff search for them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace adapter_log_lines_test {

using tolmar::Adapter;

const char* kLogFile = "/var/log/queries-debug.log";

// The texts of the log lines, without their time stamps.
std::vector<std::string> logTexts(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    size_t sep = line.find(" : ");
    if (sep != std::string::npos) out.push_back(line.substr(sep + 3));
  }
  return out;
}

class AdapterLogLines : public ctlrdata_test::EmulatedAdapter {
 protected:
  void SetUp() override {
    nlohmann::json ctrl;
    ctrl["info"]["raw"] = {{"0x84B", "40"}};  // platform security
    ctrl["records"] = {{"0x0A010000", "01"},
                       {"0x010F0600", "00 10 00 00 00 00 00 00 07 00 00 00 00 00 00 00 40"},
                       {"0x01200100", "00 00 00 00 03"},
                       {"0x0C050000", "30 00 02 00"}};
    ctrl["mfgPages"] = {{"49", "01 02"}};
    openMachine(ctlrdata_test::machineWith(ctrl));
    tolmar::DebugLog::shutdown();
    tolmar::debugLogSettings() = tolmar::DebugLogSettings();
    tolmar::debugLogSettings().logFileName = kLogFile;
    tolmar::debugLogSettings().configFileName = "/var/log/queries-debug.ini";
    tolmar::DebugLog::getInstance(false);
    openFirstController();
    if (ctrl_) freshAdapter();
  }
  // The log closes while the machine is still in place.
  void TearDown() override {
    releaseAdapter();
    closeController();
    tolmar::DebugLog::shutdown();
    tolmar::debugLogSettings() = tolmar::DebugLogSettings();
    EmulatedAdapter::TearDown();
  }
  std::vector<std::string> texts() {
    tolmar::DebugLog::shutdown();
    return logTexts(machine_->hostFile(kLogFile));
  }
};

TEST_F(AdapterLogLines, LinesAppearInTheOrderTheOperationsRan) {
  Adapter& a = *adapter_;
  uint8_t v = 0;
  EXPECT_EQ(a.isPlatformSecSupported(), 1);
  EXPECT_EQ(a.isSelfDiagnosticsSupported(), 0);
  a.isPDEstimatedLifeSupported(&v);
  a.isPowerStateSupported(&v);
  a.getDPMCfg(&v, nullptr);
  a.setDPMState(2, 7);
  uint8_t page[16];
  a.getMfgExtPage(page, 49, 2);
  a.getSecurityPage0(2, 5, 8, page);
  uint64_t bad = 0;
  a.adpFlashErase(&bad, 0, nullptr);
  a.setStatDumpInfo(4, 30, 1);
  uint8_t record[16];
  a.getAutoConfigParam(record, 1, 4, 2);
  std::vector<uint8_t> list;
  a.getNVMEErrorList(&list);
  const std::vector<std::string> expected = {
      "Entering AdapterDataKfx::isPlatformSecSupported",
      "Exiting AdapterDataKfx::isPlatformSecSupported val=1",
      "Entering AdapterDataKfx::isSelfDiagnosticsSupported",
      "AdapterDataKfx::isSelfDiagnosticsSupported :: 0",
      "Entering AdapterDataKfx::isPowerStateSupported",
      "Exiting AdapterDataKfx::isPowerStateSupported",
      "AdapterDataKfx::getDPMCfg retCode= 0, dPMState = 1",
      "Entering AdapterDataKfx::setDPMState dPMState = 2, type = 7 ",
      "Exiting AdapterDataKfx::setDPMState retCode = 0",
      "Entering AdapterDataKfx::getMfgExtPage -49",
      "Exiting AdapterDataKfx::getMfgExtPage with retCode 0",
      "Entering AdapterDataKfx::getSecurityPage0 slotgroup=2 slot=5",
      "Exiting AdapterDataKfx::getSecurityPage0 with retCode 3",
      "Exiting AdapterDataKfx::adpFlashErase retCode = 0 blocksize=64",
      "Entering AdapterDataKfx::setStatDumpInfo 4 30 1",
      "AdapterDataKfx::setStatDumpInfo Getting statdump property retCode = 0",
      "Entering AdapterDataKfx::getAutoConfigParam support=1 target=4",
      "AdapterDataKfx::getNVMEErrorList nvmeInitErrorList_size.size = 48, "
      "nvmeInitErrorList_size.count= 2",
  };
  std::vector<std::string> got = texts();
  size_t at = 0;
  for (const std::string& line : got)
    if (at < expected.size() && line == expected[at]) ++at;
  EXPECT_EQ(at, expected.size()) << "first missing: "
                                 << (at < expected.size() ? expected[at] : std::string());
  for (const std::string& line : got)
    EXPECT_EQ(line.find("isPDEstimatedLifeSupported"), std::string::npos) << line;
}

}  // namespace adapter_log_lines_test

// A whole controller run of the front end over an emulated machine, in this
// process: the selection's OEM probe switches the model to the OEM-3 wording,
// and the run ends by leaving every HBA library variant it started.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator/hba/HbaLibrary.h"
#include "tests/support/TempMachine.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/ControllerAccess.h"
#include "tolmar/cli/CpControllerMgmt.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;
using namespace tolmar;

// Requests that reached each library variant, as (command type, command).
struct LibraryRequests {
  std::vector<std::pair<int, int>> it, ir3;
};
LibraryRequests& libraryRequests() {
  static LibraryRequests r;
  return r;
}
uint32_t recordIT(DravlibRequest* r) {
  libraryRequests().it.emplace_back(r->cmdType(), r->cmd());
  return emulatedHbaLibraryIT(r->raw);
}
uint32_t recordIR3(DravlibRequest* r) {
  libraryRequests().ir3.emplace_back(r->cmdType(), r->cmd());
  return emulatedHbaLibraryIR3(r->raw);
}

int countOf(const std::vector<std::pair<int, int>>& requests, int type, int cmd) {
  int n = 0;
  for (const auto& r : requests) n += r.first == type && r.second == cmd ? 1 : 0;
  return n;
}

std::string machineWithOem(int oem) {
  return R"({"controllers": [
    {"family": "zorvath", "host": 2, "pci": "0000:3b:00.0", "oem": )" +
         std::to_string(oem) + R"(, "info": {"productName": "R2", "raw": {"0x5B0": "01 00"}}},
    {"family": "hba", "variant": "it", "libId": 4, "pci": "0000:84:00.0",
     "info": {"vendorId": 7818}}]})";
}

// Runs "/c0 show" through the front end's controller manager; returns its status.
int32_t runOnController0() {
  CmdObject base;
  base.setObjectType(1);
  auto command = std::make_unique<CmdObject>(base, 0);
  std::vector<std::unique_ptr<ParsedObject>> parsed;
  parsed.push_back(std::move(command));
  ::testing::internal::CaptureStdout();
  int32_t status = CpControllerMgmt::getInstance().run(std::move(parsed));
  ::testing::internal::GetCapturedStdout();
  return status;
}

struct Case {
  int oem;
  bool wording;
  const char* batteryRow;
  const char* absentRow;
  const char* historyRow;
};

// One process per case (ctest runs each test alone): the RAID driver's node
// stays open for the life of the process, as in the program.
class ControllerRun : public ::testing::TestWithParam<Case> {};

TEST_P(ControllerRun, OemProbeChoosesTheModelsWordingAndLibrariesAreLeft) {
  const Case& c = GetParam();
  oem3Wording = false;
  libraryRequests() = LibraryRequests();
  TempMachine machine(machineWithOem(c.oem));
  EmulatedOsGuard guard(machine.directory());
  DravlibEntry previousIT = dravlibEntryIT(), previousIR3 = dravlibEntryIR3();
  DravlibItDp::releaseInstances();
  setDravlibEntries(&recordIT, &recordIR3);
  auto previous = setControllerAccess(makeSystemControllerAccess());

  // No show processor is registered here: the run itself fails, but the
  // selection and the controller's own OEM read have happened.
  EXPECT_NE(runOnController0(), 0);
  EXPECT_EQ(oem3Wording, c.wording);
  // Discovery started both variants; the end of the run left both, once.
  EXPECT_EQ(countOf(libraryRequests().it, 0, 0), 1);
  EXPECT_EQ(countOf(libraryRequests().it, 0, 9), 1);
  EXPECT_EQ(countOf(libraryRequests().ir3, 0, 0), 1);
  EXPECT_EQ(countOf(libraryRequests().ir3, 0, 9), 1);
  ASSERT_FALSE(libraryRequests().it.empty());
  EXPECT_EQ(libraryRequests().it.back(), std::make_pair(0, 9));

  // The controller data of the same controller now speaks that wording.
  ControllerMgmt::getInstance(255);
  std::unique_ptr<ArrayList<ControllerId*>> ids(
      LinuxControllerMgmt::getInstance()->discoverCtrlIds());
  ASSERT_TRUE(ids);
  ASSERT_GE(ids->getCount(), 1);
  std::unique_ptr<Controller> ctrl(
      LinuxControllerMgmt::getInstance()->createController(ids->get(0)));
  ASSERT_TRUE(ctrl);
  {
    AdapterDataKfx data(ctrl.get(), nullptr);
    json::Object hw, policies;
    EXPECT_EQ(data.getShowHwConfig(hw), 0);
    EXPECT_EQ(data.getShowPolicies(policies), 0);
    EXPECT_TRUE(hw.Find(c.batteryRow) != hw.End());
    EXPECT_TRUE(hw.Find(c.absentRow) == hw.End());
    EXPECT_TRUE(policies.Find(c.historyRow) != policies.End());
  }
  ctrl.reset();
  for (uint16_t i = 0; i < ids->getCount(); ++i) delete ids->get(i);
  setControllerAccess(std::move(previous));
  DravlibItDp::releaseInstances();
  setDravlibEntries(previousIT, previousIR3);
  oem3Wording = false;
}

INSTANTIATE_TEST_SUITE_P(
    Oem, ControllerRun,
    ::testing::Values(Case{0, false, "BBU", "Energy Pack", "Maintain PD Fail History"},
                      Case{3, true, "Energy Pack", "BBU", "Maintain Drive Fail History"}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return "Oem" + std::to_string(info.param.oem);
    });

}  // namespace

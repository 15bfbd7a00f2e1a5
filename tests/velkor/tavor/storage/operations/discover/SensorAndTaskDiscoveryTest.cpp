// A controller's temperature sensors and its surface-scan task.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSensors.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTasks.h"

namespace sensor_task_discovery {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kSensorShown = {"ATTR_NAME_SENSOR_ID", "ATTR_NAME_SENSOR_LOCATION",
                                               "ATTR_NAME_SENSOR_CURRENT_VALUE",
                                               "ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON"};
const char* const kLegacy[] = {"ATTR_NAME_CONTROLLER_TEMPERATURE", "ATTR_NAME_CACHE_MODULE_TEMPERATURE",
                               "ATTR_NAME_SUPERCAP_TEMPERATURE"};

int sent(BmicMachine& m, int opcode) {
  int n = 0;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26 && frame.cdb[6] == opcode) ++n;
  return n;
}

std::string legacy(const Core::Device& controller) {
  std::string out;
  for (const char* name : kLegacy) out += (controller.hasAttribute(name) ? controller.getValueFor(name) : "-") + " ";
  return out;
}

// The results of one operation among a pass's results.
std::vector<Core::OperationReturn> resultsOf(const Core::ResultList& results, const char* operation) {
  std::vector<Core::OperationReturn> out;
  for (const auto& r : results)
    if (r.getValueFor("ATTR_NAME_OPERATION_NAME") == operation) out.push_back(r);
  return out;
}

void supportSensors(Tree& tree) {
  tree.controller->Receive(Core::Attribute("ATTR_NAME_BMIC_SENSOR_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE")));
}

// Sensors at ASIC, cache and an unknown place (code 12), a capacitor whose
// record asks no copy, a second ASIC sensor later in the list, and a
// reading of 0 at the top.
const char* const kSensors = R"({"sensors": [
    {"location": 1, "current": 61, "maximum": 70}, {"location": 6, "current": 44, "maximum": 50},
    {"location": 12, "current": 30, "maximum": 31}, {"location": 7, "current": 38, "maximum": 40, "legacy": 0},
    {"location": 1, "current": 63, "maximum": 72}, {"location": 2, "current": 0, "maximum": 0}]})";

class SensorDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverSensors>(); }
  void TearDown() override { discover_fixture::useOperations<>(); }
};

TEST_F(SensorDiscovery, SensorsAndTheControllerTemperatures) {
  BmicMachine m(testsupport::machineWith({controller({}, kSensors)}));
  Tree tree(64, 128);
  supportSensors(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  const std::string expected =
      "AC:K1,Sensor:0 ATTR_NAME_SENSOR_ID=0 ATTR_NAME_SENSOR_LOCATION=ATTR_VALUE_SENSOR_LOCATION_ASIC "
      "ATTR_NAME_SENSOR_CURRENT_VALUE=61 ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON=70\n"
      "AC:K1,Sensor:1 ATTR_NAME_SENSOR_ID=1 ATTR_NAME_SENSOR_LOCATION=ATTR_VALUE_SENSOR_LOCATION_CACHE "
      "ATTR_NAME_SENSOR_CURRENT_VALUE=44 ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON=50\n"
      "AC:K1,Sensor:2 ATTR_NAME_SENSOR_ID=2 ATTR_NAME_SENSOR_LOCATION=ATTR_VALUE_SENSOR_LOCATION_UNKNOWN "
      "ATTR_NAME_SENSOR_CURRENT_VALUE=30 ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON=31\n"
      "AC:K1,Sensor:3 ATTR_NAME_SENSOR_ID=3 ATTR_NAME_SENSOR_LOCATION=ATTR_VALUE_SENSOR_LOCATION_CAPACITOR "
      "ATTR_NAME_SENSOR_CURRENT_VALUE=38 ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON=40\n"
      "AC:K1,Sensor:4 ATTR_NAME_SENSOR_ID=4 ATTR_NAME_SENSOR_LOCATION=ATTR_VALUE_SENSOR_LOCATION_ASIC "
      "ATTR_NAME_SENSOR_CURRENT_VALUE=63 ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON=72\n"
      "AC:K1,Sensor:5 ATTR_NAME_SENSOR_ID=5 ATTR_NAME_SENSOR_LOCATION=ATTR_VALUE_SENSOR_LOCATION_TOP "
      "ATTR_NAME_SENSOR_CURRENT_VALUE=0 ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON=0\n";
  EXPECT_EQ(tree.text(kSensorShown), expected);
  EXPECT_EQ(legacy(*tree.controller), "63 44 - ");
  EXPECT_EQ(sent(m, 0x78), 1);
  // The command block: the controller addressed, byte 9 = 1.
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[6] == 0x78) EXPECT_EQ(frame.cdb[9], 1);
  const auto first = tree.children();
  tree.reenumerate();
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text(kSensorShown), expected);
}

// Without support no command is sent; more than 32 records count as none
// and the controller keeps no temperature it no longer has a reading for.
TEST_F(SensorDiscovery, NoSupportAndTooManyRecords) {
  {
    BmicMachine m(testsupport::machineWith({controller({}, kSensors)}));
    Tree tree(64, 128);
    tree.controller->Receive(Core::Attribute("ATTR_NAME_BMIC_SENSOR_SUPPORTED",
                                             Core::AttributeValue("ATTR_VALUE_BMIC_SENSOR_SUPPORTED_FALSE")));
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    EXPECT_EQ(sent(m, 0x78), 0);
    EXPECT_EQ(tree.text({}), "");
  }
  auto m = std::make_unique<BmicMachine>(testsupport::machineWith({controller({}, kSensors)}));
  Tree tree(64, 128);
  supportSensors(tree);
  tree.reenumerate();
  ASSERT_EQ(tree.children().size(), 6u);
  m.reset();
  std::string tooMany = kSensors;
  tooMany.insert(tooMany.size() - 1, R"(, "sensorCount": 33)");
  m = std::make_unique<BmicMachine>(testsupport::machineWith({controller({}, tooMany)}));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.text({}), "");
  EXPECT_EQ(legacy(*tree.controller), "- - - ");
}

// Thirty-two records fill the reply: the last one comes from its final 47
// bytes.
TEST_F(SensorDiscovery, ThirtyTwoRecordsFillTheReply) {
  std::string sensors = R"({"sensors": [)";
  for (int i = 0; i < 31; ++i) sensors += R"({"location": 2, "current": 20, "maximum": 21}, )";
  sensors += R"({"location": 5, "current": 99, "maximum": 100}]})";
  BmicMachine m(testsupport::machineWith({controller({}, sensors)}));
  Tree tree(64, 128);
  supportSensors(tree);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  const auto children = tree.children();
  ASSERT_EQ(children.size(), 32u);
  std::string last;
  for (const std::string& name : kSensorShown) last += children[31]->getValueFor(name) + " ";
  EXPECT_EQ(last, "31 ATTR_VALUE_SENSOR_LOCATION_BACK 99 100 ");
}

// A failed SENSE SENSOR INFO is reported and keeps the sensors.
TEST_F(SensorDiscovery, AFailedReadKeepsTheSensors) {
  std::string description = testsupport::machineWith({controller({}, kSensors)});
  description.insert(description.size() - 1, R"(, "faults": [{"family": "bmic", "command": "bmic read 0x78",
      "from": 2, "count": "always", "status": 263168, "level": "command"}])");
  BmicMachine m(description);
  Tree tree(64, 128);
  supportSensors(tree);
  tree.reenumerate();
  const std::string before = tree.text(kSensorShown);
  const auto first = tree.children();
  const auto results = resultsOf(tree.reenumerate(), "OPERATION_DISCOVER_SENSORS");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results.front());
  EXPECT_EQ(results.front().getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "4");
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text(kSensorShown), before);
}

class TaskDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverTasks>(); }
  void TearDown() override { discover_fixture::useOperations<>(); }
};

const std::vector<std::string> kTaskShown = {"ATTR_NAME_TASK_NAME", "ATTR_NAME_TASK_TYPE", "ATTR_NAME_TASK_STATUS"};

TEST_F(TaskDiscovery, TheSurfaceScanByItsDelay) {
  struct Case {
    const char* delay;
    const char* status;
  };
  const Case cases[] = {{"0", "ATTR_VALUE_TASK_STATUS_STOPPED"},
                        {"1", "ATTR_VALUE_TASK_STATUS_RUNNING"},
                        {"300", "ATTR_VALUE_TASK_STATUS_RUNNING"}};
  for (const Case& c : cases) {
    BmicMachine m(testsupport::machineWith({controller({}, std::string(R"({"surfaceDelay": )") + c.delay + "}")}));
    Tree tree(64, 128);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    EXPECT_EQ(tree.text(kTaskShown), std::string("AC:K1,Task:SurfaceScan ATTR_NAME_TASK_NAME=SurfaceScan "
                                                 "ATTR_NAME_TASK_TYPE=ATTR_VALUE_TASK_TYPE_SURFACE_SCAN "
                                                 "ATTR_NAME_TASK_STATUS=") +
                                         c.status + "\n");
  }
}

// The delay changes between passes: one task device, its status follows.
// A controller that then refuses the read keeps the task, without a status,
// and the failure is reported.
TEST_F(TaskDiscovery, StatusFollowsTheControllerAndAFailureDropsIt) {
  auto m = std::make_unique<BmicMachine>(testsupport::machineWith({controller({}, R"({"surfaceDelay": 0})")}));
  Tree tree(64, 128);
  tree.reenumerate();
  const auto first = tree.children();
  ASSERT_EQ(first.size(), 1u);
  m.reset();
  m = std::make_unique<BmicMachine>(testsupport::machineWith({controller({}, R"({"surfaceDelay": 60})")}));
  tree.reenumerate();
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(first[0]->getValueFor("ATTR_NAME_TASK_STATUS"), "ATTR_VALUE_TASK_STATUS_RUNNING");
  m.reset();
  m = std::make_unique<BmicMachine>(testsupport::machineWith({controller({}, R"({})")}));
  const auto results = resultsOf(tree.reenumerate(), "OPERATION_DISCOVER_TASKS");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results.front());
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(tree.text(kTaskShown), "AC:K1,Task:SurfaceScan ATTR_NAME_TASK_NAME=SurfaceScan "
                                   "ATTR_NAME_TASK_TYPE=ATTR_VALUE_TASK_TYPE_SURFACE_SCAN\n");
}

}  // namespace sensor_task_discovery

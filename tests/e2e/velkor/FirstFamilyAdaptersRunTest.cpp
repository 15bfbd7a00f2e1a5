// velkor on a machine of three first-family adapters (ThreeFirstFamilyAdapters.h):
// one of a model the second line lists, one paused for its first two opens,
// one whose general-information read fails. Each run starts on a fresh copy
// of the machine; its output, exit code, error-log entries and the times the
// event log gives are checked. The controller's document values are worked
// out from the healthy fixture's records.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/velkor/ThreeFirstFamilyAdapters.h"
#include "tests/support/Golden.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/model/XmlCheck.h"

namespace first_family_adapters {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct MachineRun {
  testsupport::RunResult result;
  std::string errorLog;
  std::string eventLog;
};

MachineRun runOn(const json& description, const std::vector<std::string>& words) {
  testsupport::TempMachine machine(description.dump());
  MachineRun run;
  run.result = velkor_e2e::runVelkor(machine.directory(), words);
  const fs::path logs = machine.path() / "root/var/log";
  if (fs::exists(logs / "velkerror.txt"))
    run.errorLog = testsupport::readFile(logs / "velkerror.txt");
  if (fs::exists(logs / "OryxEvt.log")) run.eventLog = testsupport::readFile(logs / "OryxEvt.log");
  return run;
}

// The time of the event log's result line ("Status: ..."), or empty.
std::string resultTime(const std::string& eventLog) {
  static const std::regex result(R"re(\| \w+ \w+ +\d+ (\d\d:\d\d:\d\d) \d{4}  Status: )re");
  std::smatch m;
  return std::regex_search(eventLog, m, result) ? m[1].str() : std::string();
}

std::string healthyGolden() {
  return testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) /
                               "tests/e2e/golden/velkor/fsa/healthy_getconfig_1.txt");
}

const char kSeparator[] =
    "----------------------------------------------------------------------\n";

std::string listing(const std::string& count, const std::vector<std::string>& rows) {
  std::string out =
      "Controllers found: " + count + "\n" + kSeparator + "Controller information\n" + kSeparator +
      "   Controller ID             : Status, Slot, Mode, Name, SerialNumber, WWN\n" + kSeparator;
  for (const std::string& row : rows) out += row + "\n";
  return out + "\nCommand completed successfully.\n";
}

// kel1's row: the healthy adapter's status, slot, mode, model, serial text
// and WWN, as the healthy machine lists them.
const char kPausedRow[] =
    "   Controller 2:             : Optimal, Slot 4, RAID (Expose RAW), Corvane KR-8i, "
    "??RKB???1000, 500189A7F5AF0000";

void requireVelkor() {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
}

// The skipped model is counted (3) but takes no number: the paused adapter
// is controller 1 and the failing one controller 2, shown Inaccessible; the
// listing then ends with the failure that left it so, and fails.
// Every full build opens kel1 (two one-second waits on the machine's clock,
// so the result is logged at 09:30:02) and then fails kel2's general
// information; kel2, kept without second-line controllers, cannot build its
// children.
TEST(ThreeFirstFamilyAdapters, ListNumbersAfterTheSkippedModel) {
  requireVelkor();
  const MachineRun run = runOn(threeAdapters(), {"LIST"});
  std::string row1 = kPausedRow;
  row1.replace(row1.find("Controller 2"), 12, "Controller 1");
  std::string expected =
      listing("3", {row1, "   Controller 2:             : Inaccessible, Slot 0, Unknown, Corvane KR-8i, , "});
  expected.replace(expected.rfind("\nCommand completed successfully.\n"), std::string::npos,
                   "The driver could not execute the requested IOCTL sssssssssssssssssssssssss, "
                   "nnn=ssssssssssssssssssssssssssssss.\n\nCommand failed.\n");
  EXPECT_EQ(run.result.out, expected);
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(
      errorEntries(run.errorLog),
      (std::vector<std::string>{"09:30:02 FsaAdapterLine.cpp *** FSA API Error: "
                                "FsaGetGeneralInformation2Ex() fsaStatus=479 ***",
                                "09:30:02 FsaChildrenBuilder.cpp *** Busy: !isFsaOpen() ***"}))
      << run.errorLog;
  EXPECT_EQ(resultTime(run.eventLog), "09:30:02") << run.eventLog;
}

// One controller per run: the number names the controller the full build
// numbers so, or is refused.
struct SingleCase {
  const char* name;
  std::vector<std::string> words;
  int exitCode;
  std::string out;  // empty: the healthy golden with three controllers found
  std::vector<std::string> errors;
  const char* resultTime;  // empty: the run logs no result
};

class SingleController : public ::testing::TestWithParam<SingleCase> {};

TEST_P(SingleController, RunsOnTheNumberedAdapterOnly) {
  requireVelkor();
  const SingleCase& c = GetParam();
  const MachineRun run = runOn(threeAdapters(), c.words);
  std::string expected = c.out;
  if (expected.empty()) {
    expected = healthyGolden();
    ASSERT_EQ(expected.rfind("Controllers found: 1\n", 0), 0u);
    expected.replace(0, std::string("Controllers found: 1").size(), "Controllers found: 3");
  }
  EXPECT_EQ(run.result.out, expected);
  EXPECT_EQ(run.result.exitCode, c.exitCode);
  EXPECT_EQ(errorEntries(run.errorLog), c.errors) << run.errorLog;
  EXPECT_EQ(resultTime(run.eventLog), c.resultTime) << run.eventLog;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, SingleController,
    ::testing::Values(
        // The paused adapter alone: what the healthy machine shows, after
        // two seconds of the machine's clock.
        SingleCase{"PausedAdapter", {"GETCONFIG", "1"}, 0, "", {}, "09:30:02"},
        // The failing adapter: built Inaccessible, refused as locked up.
        SingleCase{"FailingAdapter",
                   {"GETCONFIG", "2"},
                   2,
                   "Controllers found: 3\nOperation can not be performed as controller is in "
                   "lockup state. Collect "
                   "the logs by executing savesupportarchive command and restart the server. If "
                   "the condition "
                   "persists, contact Tolvex support.\n",
                   {"09:30:00 FsaAdapterLine.cpp *** FSA API Error: FsaGetGeneralInformation2Ex() "
                    "fsaStatus=479 ***",
                    "09:30:00 FsaChildrenBuilder.cpp *** Busy: !isFsaOpen() ***"},
                   ""},
        // Counted for the skipped model, built by no build.
        SingleCase{
            "CountedButNeverBuilt",
            {"GETCONFIG", "3"},
            6,
            "Controllers found: 3\nInvalid controller number.\n",
            {"09:30:00 FsaSystemBuild.cpp *** Bad Parameter: buildChildrenForSingleAdapter(Kestlib "
             "*pKestlibIN, ULONG indexIN, Ret & retOUT) - invalid indexIN specified, paramValue=2 "
             "***"},
            ""},
        SingleCase{
            "BeyondTheCount",
            {"GETCONFIG", "4"},
            6,
            "Controllers found: 3\nInvalid controller number.\n",
            {"09:30:00 FsaSystemBuild.cpp *** Bad Parameter: buildChildrenForSingleAdapter(Kestlib "
             "*pKestlibIN, ULONG indexIN, Ret & retOUT) - invalid indexIN specified, paramValue=3 "
             "***"},
            ""}),
    [](const ::testing::TestParamInfo<SingleCase>& info) { return std::string(info.param.name); });

// The full-build document fails on the Inaccessible adapter's children.
TEST(ThreeFirstFamilyAdapters, GetXmlFailsOnTheInaccessibleAdapter) {
  requireVelkor();
  const MachineRun run = runOn(threeAdapters(), {"GETXML"});
  EXPECT_EQ(run.result.out,
            "Controllers found: 3\nUnsupported Error (busy failure)\n\nCommand failed.\n");
  EXPECT_EQ(run.result.exitCode, 1);
  const std::vector<std::string> errors = errorEntries(run.errorLog);
  ASSERT_FALSE(errors.empty()) << run.errorLog;
  EXPECT_EQ(errors.front(),
            "09:30:02 FsaAdapterLine.cpp *** FSA API Error: FsaGetGeneralInformation2Ex() "
            "fsaStatus=479 ***");
  EXPECT_EQ(errors.back(), "09:30:02 FsaChildrenBuilder.cpp *** Busy: !isFsaOpen() ***");
}

// The controller document's values and the healthy fixture's records they
// come from (the general information, the enumeration record, the RAID 6
// and container options).
struct Value {
  const char* name;
  json value;
};

const std::vector<Value>& recordValues() {
  static const std::vector<Value> values = {
      {"deviceName", "KR-8i"},  // the enumeration record's model text
      {"serialNum0", 1263665153},
      {"serialNum1", 66},
      {"fsaLongSerialNum", 808464433},
      {"controllerWWN", "500189a7f5af0000"},  // controllerWwn 0x500189A7F5AF0000
      {"firmwareVersion", "7.4-0"},           // major.minor-dash
      {"fsaBuildNum", 20885},
      {"pciVendorID", 7946},
      {"pciDeviceID", 645},
      {"pciSubVendor", 7946},
      {"pciSubDevice", 2048},
      {"vpdAssemblyPn", "AS-1234"},
      {"vpdFruPn", "FRU-77"},
      {"vpdBatteryFruPn", "BAT-9"},
      {"vpdECVersion", "EC-2"},
      {"raid6DriveCounts", "4,2,16;5,2,32"},  // the first RAID 6 table, "%d,%d,%d" joined by ";"
      {"heatSensorTemperature", 48},
      {"heatSensorThresholdLo", 0},
      {"fsaPCIPhysicalSlotNumber", 4},
      {"physicalSlot", 4},
      {"fsaOem", 1},
      {"fsaMaxNumberPorts", 8},
      {"fsaNumSasPorts", 2},
      {"fsaMorphSupportMask", 1003419},
      {"fsaProcessorClockSpeedInMhz", 1200},
      {"fsaAdapterMemorySizeInBytes", 1073741824},
      {"fsaAdapterExecutionMemoryInBytes", 67108864},
      {"fsaAdapterBufferMemoryInBytes", 536870912},
      {"fsaHostBusType", 3},
      {"fsaHostBusWidth", 8},
      {"fsaHostBusSpeed", 8000},
  };
  return values;
}

// Entries written only with a feature, or with a stand-in value without it.
struct Conditional {
  const char* name;
  const char* feature;
  json without;  // null: not written without the feature
};

const Conditional kConditionals[] = {
    {"globalPhysicalDevicesWriteCachePolicy", "featGlobalPhysicalDevicesWriteCachePolicy", 3},
    {"globalPhysicalDevicesReadCachePolicy", "featGlobalPhysicalDevicesReadCachePolicy", 3},
    {"globalMaxSASPhyLinkRate", "featGlobalMaxSASPhyLinkRate", 13},
    {"verifyWriteSetting", "featVerifyWriteSupport", -1},
    {"fairnessMode", "featFairnessParamSupport", 0},
    {"fainressReadIo256KTo512K", "featFairnessParamSupport", nullptr},
    {"metadeadEnabled", "featMetadead", nullptr},
    {"maxRaid1EMembers", "featRaid1E", nullptr},
    {"maxRaid5EEMembers", "featRaid5EE", nullptr},
    {"raid6RSDriveCounts", "featRaid6RS", nullptr},
    {"heatSensorThresholdMaxContinous", "featHeatSensor", nullptr},
};

// The controller of GETCONFIGJSON 1, parsed strictly.
TEST(ThreeFirstFamilyAdapters, ControllerJsonCarriesTheRecords) {
  requireVelkor();
  const MachineRun run = runOn(threeAdapters(), {"GETCONFIGJSON", "1"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
  const std::string head = "Controllers found: 3\n";
  const std::string tail = "\n\nCommand completed successfully.\n";
  const std::string& out = run.result.out;
  ASSERT_EQ(out.rfind(head, 0), 0u);
  ASSERT_GE(out.size(), head.size() + tail.size());
  ASSERT_EQ(out.substr(out.size() - tail.size()), tail);
  const json document =
      json::parse(out.substr(head.size(), out.size() - head.size() - tail.size()));
  const json& c = document.at("Controller");
  for (const Value& v : recordValues()) EXPECT_EQ(c.value(v.name, json()), v.value) << v.name;
  // One value of the container options serves RAID 10, 50 and 60.
  EXPECT_EQ(c.at("maxRaid50Members"), c.at("maxRaid10Members"));
  EXPECT_EQ(c.at("maxRaid60Members"), c.at("maxRaid10Members"));
  for (const Conditional& k : kConditionals) {
    const bool supported = c.value(k.feature, 0) != 0;
    SCOPED_TRACE(k.name);
    if (supported)
      EXPECT_TRUE(c.contains(k.name));
    else if (k.without.is_null())
      EXPECT_FALSE(c.contains(k.name));
    else
      EXPECT_EQ(c.value(k.name, json()), k.without);
  }
  EXPECT_EQ(errorEntries(run.errorLog), std::vector<std::string>{});
}

// Without the failing adapter the full-build document is written: well
// formed, one controller, the same record values.
TEST(ThreeFirstFamilyAdapters, XmlOfTheBuiltAdapterIsWellFormed) {
  requireVelkor();
  json description = threeAdapters();
  description["controllers"].erase(2);
  const MachineRun run = runOn(description, {"GETXML"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
  const std::string& out = run.result.out;
  ASSERT_EQ(out.rfind("Controllers found: 2\n<System ", 0), 0u) << out.substr(0, 200);
  const size_t start = out.find("<System ");
  const size_t end = out.rfind("</System>");
  ASSERT_NE(end, std::string::npos);
  const std::string xml = out.substr(start, end + 9 - start);
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  EXPECT_EQ(out.substr(end + 9), "\n\n\nCommand completed successfully.\n");

  const size_t first = xml.find("<Controller ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(xml.find("<Controller ", first + 1), std::string::npos) << "one controller only";
  const std::string tag = xml.substr(first, xml.find('>', first) - first);
  EXPECT_NE(tag.find(" controllerID=\"0\""), std::string::npos);
  for (const Value& v : recordValues()) {
    const std::string text = v.value.is_string() ? v.value.get<std::string>() : v.value.dump();
    EXPECT_NE(tag.find(" " + std::string(v.name) + "=\"" + text + "\""), std::string::npos)
        << v.name;
  }
  EXPECT_EQ(resultTime(run.eventLog), "09:30:02");
  EXPECT_EQ(errorEntries(run.errorLog), std::vector<std::string>{});
}

}  // namespace
}  // namespace first_family_adapters

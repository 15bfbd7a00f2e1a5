// The foreign-configuration summary and topology of a controller, read from
// an emulated controller and written through the program's writers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"
#include "tolmar/model/VuruZivager.h"
#include "tolmar/processors/config/ForeignCp.h"

namespace foreignshow_test {

using nlohmann::json;
using namespace tolmar;

// Native: RAID 1 on drives 8-9. Foreign configuration 0: RAID 1 "old" on
// 20-21 (array 0, target 0) and a global spare 26. Foreign configuration 1:
// two RAID 5 virtual drives "data" and "logs" on 22-24 (array 5, 4096-byte
// blocks) with drive 25 dedicated to it. Drive 27 is locked by a foreign
// key; drive 28 is locked by the controller's own key.
const char* kDrives = R"([
  {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 2000},
  {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 2000},
  {"deviceId": 20, "enclosure": 252, "slot": 3, "state": 0, "flags": 16, "blocks": 1000},
  {"deviceId": 21, "enclosure": 252, "slot": 4, "state": 0, "flags": 16, "blocks": 1000},
  {"deviceId": 22, "enclosure": 8, "slot": 5, "state": 0, "flags": 16, "blocks": 1000, "blockSize": 4096},
  {"deviceId": 23, "enclosure": 8, "slot": 6, "state": 0, "flags": 16, "blocks": 1000, "blockSize": 4096},
  {"deviceId": 24, "enclosure": 8, "slot": 7, "state": 0, "flags": 16, "blocks": 1000, "blockSize": 4096},
  {"deviceId": 25, "enclosure": 8, "slot": 8, "state": 0, "flags": 16, "blocks": 1000, "blockSize": 4096},
  {"deviceId": 26, "enclosure": 252, "slot": 9, "state": 0, "flags": 16, "blocks": 3000},
  {"deviceId": 27, "enclosure": 252, "slot": 10, "state": 0, "security": 24, "blocks": 3000},
  {"deviceId": 28, "enclosure": 252, "slot": 11, "state": 0, "security": 8, "blocks": 3000}
])";

const char* kForeignFirst = R"({
  "arrays": [{"ref": 0, "size": 1000, "drives": [20, 21]}],
  "virtualDrives": [{"target": 0, "name": "old", "level": 1, "drivesPerSpan": 2,
                     "spans": [{"array": 0, "start": 0, "blocks": 1000}]}],
  "spares": [{"deviceId": 26}]})";

const char* kForeignSecond = R"({
  "arrays": [{"ref": 5, "size": 1000, "drives": [22, 23, 24]}],
  "virtualDrives": [
    {"target": 3, "name": "data", "level": 5, "drivesPerSpan": 3,
     "spans": [{"array": 5, "start": 0, "blocks": 600}]},
    {"target": 4, "name": "logs", "level": 5, "drivesPerSpan": 3,
     "spans": [{"array": 5, "start": 600, "blocks": 400}]}],
  "spares": [{"deviceId": 25, "dedicated": [5]}]})";

// The controller with the given foreign configurations; `extra` members
// are merged into it. The newer foreign-configuration interface is on.
json controller(const std::vector<const char*>& foreign, const json& extra = json::object()) {
  json c = {{"info", {{"productName", "Z"}, {"maxLds", 64}, {"raw", {{"0x5E2", "10"}}}}},
            {"drives", json::parse(kDrives)},
            {"arrays", json::parse(R"([{"ref": 0, "size": 2000, "drives": [8, 9]}])")},
            {"virtualDrives", json::parse(R"([{"target": 0, "level": 1, "drivesPerSpan": 2,
                "spans": [{"array": 0, "start": 0, "blocks": 2000}]}])")}};
  c["foreignConfigs"] = json::array();
  for (const char* f : foreign) c["foreignConfigs"].push_back(json::parse(f));
  for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
  return c;
}

class ForeignShow : public ctlrdata_test::EmulatedController {
 protected:
  void SetUp() override {
    DebugLog::shutdown();
    debugLogSettings().level = 0;
    resetOutput();
    oem3Wording = false;
    Resource::getInstance().setOem(0);
  }
  void TearDown() override {
    commandOutputState() = CommandOutputState();
    resetOutput();
    oem3Wording = false;
    Resource::getInstance().setOem(0);
    VuruZivager::releaseInstances();
    EmulatedController::TearDown();
  }
  static void resetOutput() {
    commandOutputState() = CommandOutputState();
    sharedResponse().responseData.Clear();
    sharedResponse().detailedStatus.Clear();
    sharedResponse().statusMessage.clear();
    outputFlags() = OutputFlags();
    outputState().outputText.clear();
    outputState().jsonText.clear();
    outputState().jsonDocumentOpen = false;
    outputState().controllerReplyCount = outputState().controllerRepliesLeft = 0;
  }

  void load(const json& ctrl, const json& faults = nullptr) {
    VuruZivager::releaseInstances();
    openController(ctlrdata_test::machineWith(ctrl, faults));
    ASSERT_TRUE(ctrl_);
    commandOutputState().currentController = ctrl_.get();
    emulator::zorvath::clearFrameLog();
  }

  // Runs the summary (or, with all, the topology) on a fresh processor.
  int32_t show(bool all = false) {
    CmdObject command;
    if (all) command.addOption(tok::TOKEN_ALL, "299");
    KeyValueListRef options(command.getKeyValueList());
    auto cp = ForeignCp::create(7);
    EXPECT_TRUE(cp);
    return cp ? cp->process_show(options, true) : -99;
  }

  // The shared response data as the program prints it.
  static std::string printed(int32_t format) {
    outputFlags().outputFormat = format;
    tolmar::json::Object document;
    document["Response Data"] = sharedResponse().responseData;
    ::testing::internal::CaptureStdout();
    printResponse(document);
    finishJsonDocument();
    return ::testing::internal::GetCapturedStdout();
  }
  // The JSON document of one reply, parsed strictly.
  static json printedJson(std::string* text = nullptr) {
    std::string out = printed(kOutputJson);
    if (text != nullptr) *text = out;
    return json::parse(out)["Controllers"][0];
  }

  static size_t frames(uint32_t opcode) {
    size_t n = 0;
    for (const auto& f : emulator::zorvath::frameLog()) n += f.opcode == opcode ? 1 : 0;
    return n;
  }
};

constexpr uint32_t kScan = 0x04060100;
constexpr uint32_t kMerged = 0x04060300;
constexpr uint32_t kSeparate = 0x04060200;

TEST(ForeignCpCreate, OnlyRaidControllers) {
  for (uint16_t kind : {0, 1, 6, 8, 15, 16}) EXPECT_FALSE(ForeignCp::create(kind)) << kind;
  EXPECT_TRUE(ForeignCp::create(7));
  EXPECT_EQ(ForeignCp::getCpidList(), std::vector<uint16_t>{32});
}

TEST_F(ForeignShow, NoForeignConfigurationAddsNothing) {
  // Also the topology form that a controller's show all asks for.
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    load(controller({}));
    commandOutputState().cmdStatus = 0;
    sharedResponse().statusMessage = "earlier text";
    EXPECT_EQ(show(all), 0);
    EXPECT_TRUE(sharedResponse().responseData.Empty());
    // The status of the command around it stays as it was.
    EXPECT_EQ(sharedResponse().statusMessage, "earlier text");
    EXPECT_EQ(frames(kScan), 1u);
    EXPECT_EQ(frames(kMerged) + frames(kSeparate), 0u);
  }
}

TEST_F(ForeignShow, OneConfigurationSummary) {
  load(controller({kForeignFirst}));
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(commandOutputState().cmdStatus, 0);
  EXPECT_EQ(sharedResponse().statusMessage, "Operation on foreign configuration Succeeded");
  EXPECT_GOLDEN(printed(kOutputText), "tolmar/foreign/summary_one.txt");
  std::string text;
  json doc = printedJson(&text);
  EXPECT_GOLDEN(text, "tolmar/foreign/summary_one.json");
  EXPECT_EQ(doc["Response Data"]["FOREIGN CONFIGURATION"].size(), 3u);
  // The record is read once (header, then whole), the count once.
  EXPECT_EQ(frames(kScan), 1u);
  EXPECT_EQ(frames(kMerged), 2u);
  EXPECT_EQ(frames(kSeparate), 0u);
}

TEST_F(ForeignShow, TwoConfigurationsSummaryRowsInOrder) {
  load(controller({kForeignFirst, kForeignSecond}));
  EXPECT_EQ(show(), 0);
  EXPECT_GOLDEN(printed(kOutputText), "tolmar/foreign/summary_two.txt");
  std::string text;
  json data = printedJson(&text)["Response Data"];
  EXPECT_GOLDEN(text, "tolmar/foreign/summary_two.json");
  // Member order: table, legend (not in JSON), total.
  std::vector<std::string> keys;
  for (auto it = data.begin(); it != data.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"FOREIGN CONFIGURATION", "Total foreign Drive Groups"}));
  const json& rows = data["FOREIGN CONFIGURATION"];
  ASSERT_EQ(rows.size(), 4u);
  // Groups numbered from 0; sizes follow the drives' block size.
  EXPECT_EQ(rows[0]["DG"], 0);
  EXPECT_EQ(rows[0]["Size"], "500 KB");
  EXPECT_EQ(rows[0]["NoVDs"], 1);
  EXPECT_EQ(rows[1]["DG"], 1);
  EXPECT_EQ(rows[1]["Type"], "RAID5");
  EXPECT_EQ(rows[1]["Size"], "7.812 MB");  // two data drives of 1000 blocks of 4 KiB
  EXPECT_EQ(rows[1]["NoVDs"], 2);
  EXPECT_EQ(rows[1]["EID:Slot"], "-");
  // The global spare, then the drive locked by a foreign key (not 28).
  EXPECT_EQ(rows[2]["EID:Slot"], "252:9");
  EXPECT_EQ(rows[2]["State"], "frgn");
  EXPECT_EQ(rows[2]["DG"], "-");
  EXPECT_EQ(rows[2]["NoVDs"], "-");
  EXPECT_EQ(rows[3]["EID:Slot"], "252:10");
  EXPECT_EQ(rows[3]["State"], "Locked");
  EXPECT_EQ(data["Total foreign Drive Groups"], 2);
}

TEST_F(ForeignShow, LegendNamesTheWordsOfTheController) {
  struct Case {
    int32_t oem;
    const char* firstLine;
    const char* total;
    const char* size;
  };
  const Case cases[] = {
      {0, "NoVDs - Number of VD in Drive Group", "Total foreign Drive Groups", "500 KB"},
      {3, "NoVDs - Number of LD in Array", "Total foreign Arrays", "500 KiB"},
  };
  for (const Case& c : cases) {
    load(controller({kForeignFirst}, {{"oem", c.oem}}));
    oem3Wording = c.oem == 3;
    Resource::getInstance().setOem(c.oem);
    ASSERT_EQ(show(), 0);
    std::string text = printed(kOutputText);
    if (c.oem == 3) {
      EXPECT_GOLDEN(text, "tolmar/foreign/summary_one_oem3.txt");
    }
    EXPECT_NE(text.find(std::string(c.firstLine) + "\n" + DiskGroup::getTopologyLegend()),
              std::string::npos)
        << text;
    json data = printedJson()["Response Data"];
    EXPECT_EQ(data[c.total], 1) << c.oem;
    EXPECT_EQ(data["FOREIGN CONFIGURATION"][0]["Size"], c.size);
    EXPECT_FALSE(data.contains("Legacy Message"));
    resetOutput();
  }
}

TEST_F(ForeignShow, TopologyWithAll) {
  load(controller({kForeignFirst, kForeignSecond}));
  EXPECT_EQ(show(true), 0);
  EXPECT_EQ(sharedResponse().statusMessage, "Operation on foreign configuration Succeeded");
  EXPECT_GOLDEN(printed(kOutputText), "tolmar/foreign/topology_two.txt");
  std::string text;
  json data = printedJson(&text)["Response Data"];
  EXPECT_GOLDEN(text, "tolmar/foreign/topology_two.json");
  const json& vds = data["Foreign VD List"];
  ASSERT_EQ(vds.size(), 3u);
  EXPECT_EQ(vds[0], json::parse(R"({"DG":0,"VD":0,"Size":"500 KB","Type":"RAID1","Name":"old"})"));
  EXPECT_EQ(vds[2]["DG"], 1);
  EXPECT_EQ(vds[2]["VD"], 4);
  EXPECT_EQ(vds[2]["Name"], "logs");
  const json& topology = data["Foreign Topology"];
  // Every group row and its arrays read Frgn; the spare and locked rows follow.
  for (const json& row : topology) {
    if (row["Type"] != "DRIVE") {
      EXPECT_EQ(row["State"], "Frgn") << row.dump();
    }
  }
  const json& last = topology[topology.size() - 1];
  EXPECT_EQ(last["State"], "Locked");
  EXPECT_EQ(last["EID:Slot"], "252:10");
  EXPECT_EQ(last["TR"], "N");
  EXPECT_EQ(data["Total foreign Drive Groups"], 2);
  EXPECT_EQ(frames(kMerged), 2u);
  EXPECT_EQ(frames(kScan), 1u);
}

// What one display costs the controller: commands per opcode.
TEST_F(ForeignShow, FramesOfOneDisplay) {
  auto counts = [] {
    std::map<uint32_t, int> n;
    for (const auto& f : emulator::zorvath::frameLog()) ++n[f.opcode];
    return n;
  };
  // The count and the foreign record are read once; the drive list, the
  // drives' records and the configuration once: the refresh that looks for
  // the locked drives comes after reads only, so it rebuilds the snapshot
  // from what was read. The controller's own virtual-drive rows add their
  // reads: the OEM id and
  // the virtual drive's information per row, the configuration for the
  // drive-group numbers, the manufacturing defaults and the check schedule.
  const std::map<uint32_t, int> summary = {
      {0x01010000, 1}, {0x010E0201, 1}, {0x010E8481, 2}, {0x01140200, 1},
      {0x02010000, 2}, {0x02020000, 11}, {0x03020000, 2}, {0x04010000, 1},
      {kScan, 1},      {kMerged, 2}};
  load(controller({kForeignFirst, kForeignSecond}));
  ASSERT_EQ(show(), 0);
  EXPECT_EQ(counts(), summary);
  resetOutput();
  // The topology adds the rows' own reads: the OEM id per foreign virtual
  // drive, the progress of each group and of each drive, and the
  // manufacturing defaults once more.
  std::map<uint32_t, int> topology = summary;
  topology[0x010E8481] += 3;
  topology[0x010E0201] += 1;
  topology.insert({{0x03080000, 2}, {0x02060000, 5}});
  load(controller({kForeignFirst, kForeignSecond}));
  ASSERT_EQ(show(true), 0);
  EXPECT_EQ(counts(), topology);
}

TEST_F(ForeignShow, FailuresAreReportedNeverSuccess) {
  struct Case {
    const char* what;
    bool all;
    json extra;
    json faults;
    int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {"count fails",
       false,
       {{"failFrom", json::parse(R"([{"opcode": "0x04060100", "status": 12}])")}},
       nullptr,
       12,
       nullptr},
      {"record fails",
       false,
       {{"failFrom", json::parse(R"([{"opcode": "0x04060300", "from": 2, "status": 3}])")}},
       nullptr,
       3,
       nullptr},
      {"count fails, topology",
       true,
       {{"failFrom", json::parse(R"([{"opcode": "0x04060100", "status": 45}])")}},
       nullptr,
       45,
       nullptr},
      {"record fails, topology",
       true,
       {{"failFrom", json::parse(R"([{"opcode": "0x04060300", "status": 3}])")}},
       nullptr,
       3,
       nullptr},
      {"record fails on its second read, topology",
       true,
       {{"failFrom", json::parse(R"([{"opcode": "0x04060300", "from": 2, "status": 12}])")}},
       nullptr,
       12,
       nullptr},
      {"older interface",
       false,
       {{"info", {{"productName", "Z"}}}},
       nullptr,
       -1,
       "Operation on foreign configuration failed"},
      {"older interface, topology",
       true,
       {{"info", {{"productName", "Z"}}}},
       nullptr,
       -1,
       "Failed to read foreign configuration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(controller({kForeignFirst}, c.extra), c.faults);
    EXPECT_EQ(show(c.all), c.code);
    EXPECT_EQ(commandOutputState().cmdStatus, c.code);
    std::string expected =
        c.text != nullptr ? std::string(c.text) : MWCliRootCp::getfwerrordescription(c.code);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(sharedResponse().statusMessage, expected);
    EXPECT_TRUE(sharedResponse().responseData.Empty());
    resetOutput();
    commandOutputState().currentController = nullptr;
  }
}

TEST_F(ForeignShow, StatusTextRules) {
  load(controller({}));
  ForeignCp cp(7);
  struct Case {
    int32_t earlierCode;
    const char* earlierText;
    int32_t code;
    const char* given;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, "", 0, "", "Operation on foreign configuration Succeeded"},
      {0, "", 0, "kept", "kept"},
      {0, "", -1, "own text", "own text"},
      {0, "", 3, "own text", MWCliRootCp::getfwerrordescription(3)},
      {0, "", -1, "", "Operation on foreign configuration failed"},
      {0, "", 12, "", MWCliRootCp::getfwerrordescription(12)},
      {5, "earlier failure", 12, "", "earlier failure"},
      {5, "", 12, "", MWCliRootCp::getfwerrordescription(12)},
  };
  for (const Case& c : cases) {
    commandOutputState().cmdStatus = c.earlierCode;
    sharedResponse().statusMessage = c.earlierText;
    EXPECT_EQ(cp.setCmdStatus(c.code, c.given), c.code);
    EXPECT_EQ(commandOutputState().cmdStatus, c.code);
    EXPECT_EQ(sharedResponse().statusMessage, c.expected) << c.code << " " << c.given;
  }
}

}  // namespace foreignshow_test

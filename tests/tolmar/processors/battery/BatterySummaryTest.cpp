// The battery summary of a controller against an emulated controller: the
// row as text and JSON, the Holdwell module, no battery, failing reads, the
// mode description and time zones.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"
#include "tolmar/model/VuruZivager.h"
#include "tolmar/processors/battery/SwBbuCp.h"

namespace tolmar {
namespace {

using ctlrdata_test::spacedHex;
using nlohmann::ordered_json;

constexpr const char* kUtc = "UTC0";
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr uint32_t kJuly2024Stamp = 773114400;  // 2024-07-01 02:00:00 in firmware seconds

uint32_t mfgDate(uint32_t year, uint32_t month, uint32_t day) {
  return (year << 9) | (month << 5) | day;
}

struct ModeEntry {
  uint8_t mode, retentionHours, serviceLife, flags;
};

// What a controller's battery answers; the defaults are the battery of the
// documentation's example.
struct Pack {
  uint8_t type = 1;
  uint8_t revision = 0;
  uint16_t temperature = 27;
  uint32_t fwBits = 0;
  uint8_t retentionHours = 60;
  uint32_t date = mfgDate(2015, 7, 14);
  std::string deviceName = "BPK09X";
  std::string chemistry = "LION";
  uint8_t designMode = 0;
  uint32_t nextLearn = 0;
  uint8_t learnMode = 1;
  uint8_t bbuMode = 0;
  std::vector<ModeEntry> modes;  // no mode list record when empty
  int oem = 0;
  bool batteryHardware = true;  // the controller information's battery bit
};

nlohmann::json controllerOf(const Pack& p, const nlohmann::json& extra = nlohmann::json::object()) {
  std::vector<uint8_t> status(64, 0), design(64, 0), props(32, 0);
  status[0] = p.type;
  status[1] = p.revision;
  bytes::put16(status, 6, p.temperature);
  bytes::put32(status, 8, p.fwBits);
  status[46] = p.retentionHours;
  bytes::put32(design, 0, p.date);
  for (size_t i = 0; i < p.deviceName.size() && i < 8; ++i) design[26 + i] = p.deviceName[i];
  for (size_t i = 0; i < p.chemistry.size() && i < 8; ++i) design[34 + i] = p.chemistry[i];
  design[47] = p.designMode;
  bytes::put32(props, 4, p.nextLearn);
  props[9] = p.learnMode;
  props[10] = p.bbuMode;
  nlohmann::json records = {{"0x05010000", spacedHex(status)},
                            {"0x05030000", spacedHex(design)},
                            {"0x05050100", spacedHex(props)}};
  if (!p.modes.empty()) {
    std::vector<uint8_t> list(4 + 8 * p.modes.size(), 0);
    bytes::put32(list, 0, static_cast<uint32_t>(p.modes.size()));
    for (size_t i = 0; i < p.modes.size(); ++i) {
      uint8_t* e = list.data() + 4 + 8 * i;
      e[0] = p.modes[i].mode;
      e[1] = p.modes[i].retentionHours;
      e[2] = p.modes[i].serviceLife;
      e[4] = p.modes[i].flags;
    }
    records["0x05070100"] = spacedHex(list);
  }
  nlohmann::json extraMembers = extra;
  extraMembers["records"] = records;
  extraMembers["oem"] = p.oem;
  if (p.batteryHardware) extraMembers["info"] = {{"raw", {{"0x5B0", "01"}}}};
  return ctlrdata_test::controllerWith(extraMembers);
}

std::string machineOf(const nlohmann::json& controller, const char* zone = kUtc) {
  nlohmann::json m = {{"clock", {{"start", "2026-03-29T00:30:00Z"}, {"timezone", zone}}},
                      {"controllers", {controller}}};
  return m.dump();
}

// The JSON text the writer makes of an element tree.
std::string jsonTextOf(const json::Object& object) {
  int32_t saved = outputFlags().outputFormat;
  outputFlags().outputFormat = kOutputJson;
  outputState().jsonText.clear();
  getCurrentWriter()->Write(object);
  std::string text = outputState().jsonText;
  outputState().jsonText.clear();
  outputFlags().outputFormat = saved;
  return text;
}

ordered_json parsedStrictly(const json::Object& object) {
  return ordered_json::parse(jsonTextOf(object));  // throws on anything not JSON
}

// The document a show prints with the summary as its response data.
std::string printedDocument(const json::Object& data, int32_t format) {
  int32_t saved = outputFlags().outputFormat;
  outputFlags().outputFormat = format;
  json::Object status;
  status["Controller"] = json::Number(0);
  status["Status"] = "Success";
  status["Description"] = "None";
  MWCliRootCp root;
  ::testing::internal::CaptureStdout();
  root.buildCmdResponse(status, data);
  finishJsonDocument();
  std::string out = ::testing::internal::GetCapturedStdout();
  outputFlags().outputFormat = saved;
  return out;
}

class BatterySummary : public ctlrdata_test::EmulatedController {
 protected:
  // Opens the machine and makes a battery processor for its controller.
  void open(const std::string& machine) {
    release();
    openController(machine);
    ASSERT_TRUE(ctrl_);
    handle_ = std::make_unique<TarskSasHwrCpController>(ctrl_.get(), nullptr);
    cp_ = SwBbuCp::create(kCpKindTarskSasHwr);
    ASSERT_TRUE(cp_);
  }
  // One summary into out_; what it printed is kept in printed_.
  int32_t summary() {
    commandOutputState() = CommandOutputState();
    sharedResponse().detailedStatus.Clear();
    emulator::zorvath::clearFrameLog();
    ::testing::internal::CaptureStdout();
    int32_t code = cp_->handleBbuShowInfo(handle_.get(), out_);
    printed_ = ::testing::internal::GetCapturedStdout();
    return code;
  }
  int32_t run(const Pack& p, const nlohmann::json& extra = nlohmann::json::object(),
              const char* zone = kUtc) {
    open(machineOf(controllerOf(p, extra), zone));
    out_.Clear();
    return summary();
  }
  ordered_json row(const char* table = "BBU_Info") {
    ordered_json all = parsedStrictly(out_);
    if (!all.contains(table) || all[table].size() != 1) return nullptr;
    return all[table][0];
  }
  // Direct reads the firmware received, by opcode.
  size_t sentCount(uint32_t opcode) { return ctlrdata_test::sentWith(opcode).size(); }
  void release() {
    cp_.reset();
    handle_.reset();
    VuruZivager::releaseInstances();
    closeController();
  }
  void TearDown() override {
    release();
    EmulatedController::TearDown();
  }

  std::unique_ptr<TarskSasHwrCpController> handle_;
  std::unique_ptr<SwBbuCp> cp_;
  json::Object out_;
  std::string printed_;
};

TEST_F(BatterySummary, BatteryAsTextAndJson) {
  Pack p;  // the documentation's example, with a selected mode
  p.bbuMode = 3;
  p.modes = {{1, 24, 5, 1}, {3, 48, 3, 0}};
  ASSERT_EQ(run(p), 0);
  EXPECT_EQ(printed_, "");
  EXPECT_EQ(row(), ordered_json::parse(R"j({"Model": "kPAK", "State": "Optimal",
      "RetentionTime": "48 hours +", "Temp": "27C", "Mode": "-", "MfgDate": "2015/07/14",
      "Next Learn": "None"})j"));
  EXPECT_GOLDEN(printedDocument(out_, kOutputText), "tolmar/processors/battery/battery.txt");
  const std::string json = printedDocument(out_, kOutputJson);
  EXPECT_GOLDEN(json, "tolmar/processors/battery/battery_json.txt");
  EXPECT_TRUE(nlohmann::json::accept(json)) << json;

  // Each record is read once (the status a second time by the controller
  // data), the mode list in two steps sized by its count; all are reads with
  // an empty mailbox.
  struct Read {
    uint32_t opcode;
    std::vector<uint32_t> lengths;
  };
  const Read reads[] = {{0x05010000, {64, 64}},
                        {0x05030000, {64}},
                        {0x05050100, {32}},
                        {0x05070100, {12, 4 + 8 * 2}}};
  for (const Read& r : reads) {
    SCOPED_TRACE(r.opcode);
    std::vector<uint32_t> lengths;
    for (const auto& s : ctlrdata_test::sentWith(r.opcode)) {
      lengths.push_back(s.length);
      EXPECT_EQ(s.flags, 0x10);
      EXPECT_EQ(s.mailbox, std::vector<uint8_t>(12, 0));
    }
    EXPECT_EQ(lengths, r.lengths);
  }
}

TEST_F(BatterySummary, HoldwellModuleAsTextAndJson) {
  Pack p;
  p.type = 6;
  p.temperature = 31;
  p.deviceName = "CVPM05";
  p.designMode = 2;
  p.date = mfgDate(2021, 11, 3);
  p.nextLearn = kJuly2024Stamp;
  p.learnMode = 0;
  p.bbuMode = 2;
  p.modes = {{2, 48, 3, 0}};
  ASSERT_EQ(run(p), 0);
  ordered_json all = parsedStrictly(out_);
  EXPECT_FALSE(all.contains("BBU_Info"));
  EXPECT_EQ(row("Holdwell_Info"), ordered_json::parse(R"j({"Model": "CVPM05", "State": "Optimal",
      "Temp": "31C", "Mode": "2", "MfgDate": "2021/11/03"})j"));
  EXPECT_GOLDEN(printedDocument(out_, kOutputText), "tolmar/processors/battery/holdwell.txt");
  const std::string json = printedDocument(out_, kOutputJson);
  EXPECT_GOLDEN(json, "tolmar/processors/battery/holdwell_json.txt");
  EXPECT_TRUE(nlohmann::json::accept(json)) << json;
  // The properties are read only for the mode description.
  EXPECT_EQ(sentCount(0x05050100), 1u);
}

TEST_F(BatterySummary, RowMembersByBattery) {
  struct Case {
    const char* name;
    Pack pack;
    const char* row;
  };
  auto pack = [](auto change) {
    Pack p;
    change(p);
    return p;
  };
  const Case cases[] = {
      {"type 5, revision 0: fixed name", pack([](Pack& p) { p.type = 5; }),
       R"j({"Model": "kPAKN", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"type 5, revision 1: the device name", pack([](Pack& p) {
         p.type = 5;
         p.revision = 1;
         p.deviceName = "CVPM02";
       }),
       R"j({"Model": "CVPM02", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"a name filling its field stops there", pack([](Pack& p) {
         p.type = 9;
         p.deviceName = "BBU09ABC";
       }),
       R"j({"Model": "BBU09ABC", "State": "Optimal", "RetentionTime": "48 hours +",
           "Temp": "27C", "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"type 0 is no battery", pack([](Pack& p) { p.type = 0; }),
       R"j({"Model": "NO_BATT", "State": "Missing", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"48 hours is still a number", pack([](Pack& p) { p.retentionHours = 48; }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "48 hour(s)", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"49 hours", pack([](Pack& p) { p.retentionHours = 49; }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"no retention, OEM 6", pack([](Pack& p) {
         p.retentionHours = 0;
         p.oem = 6;
       }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "N/A", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"no retention, OEM 0", pack([](Pack& p) { p.retentionHours = 0; }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "0 hour(s)", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"design mode 3, automatic learning", pack([](Pack& p) {
         p.designMode = 3;
         p.learnMode = 0;
         p.nextLearn = kJuly2024Stamp;
       }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "3", "MfgDate": "2015/07/14", "Next Learn": "2024/07/01  02:00:00"})j"},
      {"warn via event without a time", pack([](Pack& p) { p.learnMode = 2; }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"learning disabled hides the time", pack([](Pack& p) { p.nextLearn = kJuly2024Stamp; }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"OEM 2 shows no next learn", pack([](Pack& p) {
         p.oem = 2;
         p.learnMode = 0;
         p.nextLearn = kJuly2024Stamp;
       }),
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14"})j"},
      {"replacement needed", pack([](Pack& p) { p.fwBits = 1u << 10; }),
       R"j({"Model": "kPAK", "State": "Failed", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"learn cycle active", pack([](Pack& p) { p.fwBits = 1u << 6; }),
       R"j({"Model": "kPAK", "State": "Dgd", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"learn cycle requested", pack([](Pack& p) { p.fwBits = 1u << 5; }),
       R"j({"Model": "kPAK", "State": "Dgd (Needs Attention)", "RetentionTime": "48 hours +",
           "Temp": "27C", "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"pack missing", pack([](Pack& p) { p.fwBits = 1; }),
       R"j({"Model": "kPAK", "State": "Missing", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
      {"no battery hardware in the controller information",
       pack([](Pack& p) { p.batteryHardware = false; }),
       R"j({"Model": "kPAK", "State": "Missing", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14", "Next Learn": "None"})j"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.pack), 0);
    EXPECT_EQ(row(), ordered_json::parse(c.row));
    EXPECT_EQ(printed_, "");
  }
}

TEST_F(BatterySummary, DeviceNameBytesStayInsideTheJson) {
  Pack p;
  p.type = 7;
  p.deviceName = std::string("A\"\x01\\\xe9Z\t\x7f", 8);  // fills the field: no NUL
  ASSERT_EQ(run(p), 0);
  const std::string document = printedDocument(out_, kOutputJson);
  ASSERT_TRUE(nlohmann::json::accept(document)) << document;
  // Bytes that are not UTF-8 come back as the code points of their value.
  EXPECT_EQ(row()["Model"], std::string("A\"\x01\\\xc3\xa9Z\t\x7f"));
}

TEST_F(BatterySummary, NoBatteryLeavesTheShowAlone) {
  struct Case {
    const char* name;
    nlohmann::json controller;
    int32_t code;
  };
  const Case cases[] = {
      {"not present", ctlrdata_test::controllerWith({{"oem", 0}}), 34},
      {"not supported", ctlrdata_test::controllerWith({{"statuses", {{"0x05010000", 1}}}}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(machineOf(c.controller));
    out_.Clear();
    out_["Controller"] = json::Number(0);
    out_["Legacy Message"] = "drive legend";
    const json::Object before = out_;
    EXPECT_EQ(summary(), c.code);
    EXPECT_TRUE(out_ == before);
    EXPECT_EQ(printed_, "");
    EXPECT_TRUE(sharedResponse().detailedStatus.Empty());
    EXPECT_EQ(sentCount(0x05010000), 1u);
    EXPECT_EQ(sentCount(0x05030000), 0u);
    EXPECT_EQ(sentCount(0x05050100), 0u);
  }
}

TEST_F(BatterySummary, FailingReadsFailTheSummary) {
  struct Case {
    const char* name;
    uint8_t type;
    nlohmann::json failFrom;
    int32_t code;
    const char* table;
    const char* row;  // null: nothing shown
    const char* property;
    const char* errorMessage;
  };
  auto fail = [](const char* opcode, int from) {
    return nlohmann::json::array({{{"opcode", opcode}, {"from", from}, {"status", 12}}});
  };
  const Case cases[] = {
      {"status read", 5, fail("0x05010000", 1), 12, "BBU_Info", nullptr, "-",
       "Unable to get battery Status"},
      {"design read", 5, fail("0x05030000", 1), 12, "BBU_Info",
       R"j({"State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Next Learn": "None"})j",
       "-", "Get BBU Design Info Failed!"},
      {"battery state", 1, fail("0x05010000", 2), -1, "BBU_Info",
       R"j({"Model": "kPAK", "RetentionTime": "48 hours +", "Temp": "27C", "Mode": "-",
           "MfgDate": "2015/07/14", "Next Learn": "None"})j",
       "Battery State", "Unable to get battery Status"},
      {"properties read", 1, fail("0x05050100", 1), 12, "BBU_Info",
       R"j({"Model": "kPAK", "State": "Optimal", "RetentionTime": "48 hours +", "Temp": "27C",
           "Mode": "-", "MfgDate": "2015/07/14"})j",
       "-", "Get BBU Properties Failed!"},
      {"Holdwell design read", 6, fail("0x05030000", 1), 12, "Holdwell_Info",
       R"j({"State": "Optimal", "Temp": "27C"})j", "-", "Failed to get Holdwell Design Info."},
      {"Holdwell state", 6, fail("0x05010000", 2), -1, "Holdwell_Info",
       R"j({"Model": "BPK09X", "Temp": "27C", "Mode": "-", "MfgDate": "2015/07/14"})j",
       "Holdwlel State", "Unable to get Status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pack p;
    p.type = c.type;
    p.revision = 1;
    cp_.reset();
    open(machineOf(controllerOf(p, {{"failFrom", c.failFrom}})));
    // Error rows name the controller shown, not what the processor held.
    ctrl_->getControllerId()->setCtrlNum(4);
    cp_->setCtrlNumber(9);
    out_.Clear();
    EXPECT_EQ(summary(), c.code);
    if (c.row == nullptr) {
      EXPECT_TRUE(out_.Empty());
    } else {
      EXPECT_EQ(row(c.table), ordered_json::parse(c.row));
    }
    // The failure is left for the caller to report: nothing printed here.
    EXPECT_EQ(printed_, "");
    EXPECT_TRUE(sharedResponse().detailedStatus.Empty());
    ASSERT_EQ(cp_->getErrorRows().Size(), 1u);
    json::Object error;
    error["Ctrl"] = json::Number(4);
    error["Status"] = "Failed";
    error["Property"] = c.property;
    error["ErrMsg"] = c.errorMessage;
    error["ErrCd"] = json::Number(c.code);
    const json::Object* kept = cp_->getErrorRows().Begin()->get<json::Object>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(jsonTextOf(*kept), jsonTextOf(error));
  }
}

TEST_F(BatterySummary, ModeDescription) {
  struct Case {
    const char* name;
    uint8_t selected;
    std::vector<ModeEntry> modes;
    const char* legacy;  // null: none
    uint32_t listLength;
  };
  std::vector<ModeEntry> many;
  for (uint8_t m = 1; m <= 40; ++m) many.push_back({m, 24, 5, 1});
  const Case cases[] = {
      {"second of two",
       2,
       {{1, 24, 5, 1}, {2, 48, 3, 0}},
       "Mode 2: 48+ Hrs retention with a non-transparent learn cycle \n"
       "           and balanced service life.",
       20},
      {"other retention and life values",
       7,
       {{7, 36, 4, 1}},
       "Mode 7: 12+ Hrs retention with a transparent learn cycle \n"
       "           and moderate service life.",
       12},
      {"beyond 31 modes", 35, many,
       "Mode 35: 24+ Hrs retention with a transparent learn cycle \n"
       "           and best service life.",
       4 + 8 * 40},
      {"selected mode not in the list", 9, {{1, 24, 5, 1}}, nullptr, 12},
      {"no mode selected", 0, {{1, 24, 5, 1}}, nullptr, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pack p;
    p.bbuMode = c.selected;
    p.modes = c.modes;
    ASSERT_EQ(run(p), 0);
    auto legacy = out_.Find("Legacy Message");
    if (c.legacy == nullptr) {
      EXPECT_TRUE(legacy == out_.End());
    } else {
      ASSERT_TRUE(legacy != out_.End());
      const json::String* text = legacy->element.get<json::String>();
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->Value(), c.legacy);
    }
    auto reads = ctlrdata_test::sentWith(0x05070100);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].length, c.listLength);
  }
  // Without a mode list the row stands alone.
  Pack p;
  p.bbuMode = 2;
  ASSERT_EQ(run(p), 0);
  EXPECT_TRUE(out_.Find("Legacy Message") == out_.End());
}

TEST_F(BatterySummary, JoinsTheCallersResponseAndStartsAfreshEachCall) {
  Pack p;
  p.bbuMode = 3;
  p.modes = {{3, 48, 3, 0}};
  open(machineOf(controllerOf(p)));
  out_.Clear();
  out_["Enclosures"] = json::Number(1);
  out_["Legacy Message"] = "enclosure legend";
  ASSERT_EQ(summary(), 0);
  std::vector<std::string> names;
  for (auto it = out_.Begin(); it != out_.End(); ++it) names.push_back(it->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Enclosures", "Legacy Message", "BBU_Info",
                                             "Legacy Message"}));
  std::vector<std::string> legends;
  for (auto it = out_.Begin(); it != out_.End(); ++it) {
    if (it->name != "Legacy Message") continue;
    const json::String* text = it->element.get<json::String>();
    legends.push_back(text != nullptr ? text->Value() : "(not a text)");
  }
  EXPECT_EQ(legends, (std::vector<std::string>{
                         "enclosure legend",
                         "Mode 3: 48+ Hrs retention with a non-transparent learn cycle \n"
                         "           and balanced service life."}));

  // The same processor again: one row, not two.
  json::Object again;
  ASSERT_EQ(cp_->handleBbuShowInfo(handle_.get(), again), 0);
  ordered_json second = parsedStrictly(again);
  ASSERT_EQ(second["BBU_Info"].size(), 1u);
  EXPECT_EQ(second["BBU_Info"][0], row());
}

TEST_F(BatterySummary, TimesAreTheFirmwaresWhateverTheZone) {
  Pack p;
  p.learnMode = 0;
  p.nextLearn = kJuly2024Stamp;
  p.date = mfgDate(2024, 3, 31);
  std::vector<ordered_json> rows;
  for (const char* zone : {kUtc, kCentralEurope, "<-03>3<-02>,M10.3.0/0,M2.3.0/0"}) {
    SCOPED_TRACE(zone);
    ASSERT_EQ(run(p, nlohmann::json::object(), zone), 0);
    rows.push_back(row());
    EXPECT_EQ(rows.back()["Next Learn"], "2024/07/01  02:00:00");
    EXPECT_EQ(rows.back()["MfgDate"], "2024/03/31");
  }
  EXPECT_EQ(rows[0], rows[1]);
  EXPECT_EQ(rows[0], rows[2]);
}

TEST_F(BatterySummary, DaylightSavingShiftOfTheMachinesZone) {
  struct Case {
    const char* zone;
    int64_t shift;
  };
  const Case cases[] = {{kUtc, 0},
                        {kCentralEurope, 3600},
                        {"<-03>3<-02>,M10.3.0/0,M2.3.0/0", 3600},  // summer in January
                        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 1800},
                        {"EST5", 0}};
  for (const Case& c : cases) {
    open(machineOf(ctlrdata_test::controllerWith(nlohmann::json::object()), c.zone));
    EXPECT_EQ(SwBbuCp::getDstOffset(), c.shift) << c.zone;
  }
}

TEST_F(BatterySummary, WithoutAControllerTheFailureIsPrinted) {
  open(machineOf(ctlrdata_test::controllerWith(nlohmann::json::object())));
  out_.Clear();
  commandOutputState() = CommandOutputState();
  sharedResponse().detailedStatus.Clear();
  ::testing::internal::CaptureStdout();
  const int32_t code = cp_->handleBbuShowInfo(nullptr, out_);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(out_.Empty());
  EXPECT_NE(printed.find("Status = Failure"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Memory allocation failed"), std::string::npos) << printed;
  json::Object error;
  error["Ctrl"] = json::Number(0);
  error["Status"] = "Failed";
  error["Property"] = "-";
  error["ErrMsg"] = "Memory allocation failed";
  error["ErrCd"] = json::Number(-1);
  json::Array expected;
  expected.Insert(error);
  EXPECT_TRUE(sharedResponse().detailedStatus == expected);
  EXPECT_TRUE(commandOutputState().outputPrinted);
}

TEST_F(BatterySummary, BatteryShowCommandIsRefusedNotFaked) {
  open(machineOf(controllerOf(Pack())));
  commandOutputState() = CommandOutputState();
  sharedResponse().responseData.Clear();
  emulator::zorvath::clearFrameLog();
  ::testing::internal::CaptureStdout();
  const int32_t code = cp_->process(handle_.get(), nullptr);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, -1);
  EXPECT_NE(printed.find("Status = Failure"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Un-supported command"), std::string::npos) << printed;
  EXPECT_TRUE(sharedResponse().responseData.Empty());
  EXPECT_TRUE(emulator::zorvath::frameLog().empty());
}

}  // namespace
}  // namespace tolmar

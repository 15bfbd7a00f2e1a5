// The enclosure rows of the controller show commands over emulated
// controllers: rows, order, statuses, legend, failures, and the texts that
// name the connectors an enclosure hangs on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"
#include "tolmar/model/ExtEnclList.h"
#include "tolmar/model/VuruZivager.h"
#include "tolmar/processors/enclosure/ShowEncInfoCp.h"

namespace {

using Desc = nlohmann::json;
using tolmar::ExtEnclList;
using tolmar::ShowEncInfoCp;

constexpr uint32_t kOpEnclosureListRead = 0x09010000;
constexpr uint32_t kOpDriveInfoRead = 0x02020000;

// Capability bytes of the controller information record: 1506 enumeration
// (0x20) and more than 8 PHYs (0x04), 1507 partner ids (0x01), 2027 more
// than 16 PHYs (0x04), 1959 the extended enclosure list (0x10), which alone
// carries enclosure subtypes.
Desc info(const std::string& b1506 = "24", const std::string& b1507 = "01",
          const std::string& b2027 = "00", const std::string& b1959 = "10") {
  return {{"raw", {{"0x5E2", b1506}, {"0x5E3", b1507}, {"0x7EB", b2027}, {"0x7A7", b1959}}}};
}

// PHYs 0-3 on connector 0 (port 0), 4-7 on connector 1 (port 1).
Desc phys() {
  Desc list = Desc::array();
  for (int p = 0; p < 8; ++p)
    list.push_back({{"sasAddress", 0x5000000000000100ull + p},
                    {"connector", p < 4 ? 0 : 1},
                    {"port", p < 4 ? 0 : 1}});
  return list;
}

Desc path(int port, int connector = 0) {
  return {{"sasAddress", 0x500E000000000000ull + static_cast<uint64_t>(port)},
          {"port", port},
          {"connector", connector}};
}

// Enclosure 252 (SES, partner 9 on the other connector), its partner 9,
// and enclosure 8 on the controller's sideband (SGPIO, no connector).
Desc twoEnclosures() {
  return Desc::array({{{"deviceId", 252},
                       {"slots", 12},
                       {"powerSupplies", 2},
                       {"fans", 3},
                       {"tempSensors", 1},
                       {"sims", 1},
                       {"type", 2},
                       {"position", 1},
                       {"connector", 0},
                       {"partner", 9},
                       {"product", "KB12-EXP9"},
                       {"vendorSpecific", "r11-300.02.0"},
                       {"paths", {path(0, 0)}}},
                      {{"deviceId", 9},
                       {"slots", 12},
                       {"type", 2},
                       {"connector", 1},
                       {"partner", 252},
                       {"paths", {path(1, 1)}}},
                      {{"deviceId", 8},
                       {"slots", 4},
                       {"alarms", 1},
                       {"type", 3},
                       {"connector", 255},
                       {"faulty", true},
                       {"product", "SGPIO"}}});
}

// The controller's enclosure devices are in its drive list unless an
// enclosure says otherwise.
Desc controllerWith(Desc enclosures, const Desc& more = Desc::object()) {
  for (Desc& e : enclosures)
    if (!e.contains("listed")) e["listed"] = true;
  Desc c = {{"info", info()},
            {"phys", phys()},
            {"connectors", {{{"name", "C0.0"}}, {{"name", "C0.1"}}}},
            {"drives",
             {{{"deviceId", 20}, {"enclosure", 252}, {"slot", 0}, {"state", 0}},
              {{"deviceId", 21}, {"enclosure", 252}, {"slot", 1}, {"state", 0}},
              {{"deviceId", 22}, {"enclosure", 8}, {"slot", 0}, {"state", 0}}}},
            {"enclosures", enclosures}};
  for (auto it = more.begin(); it != more.end(); ++it) c[it.key()] = it.value();
  return c;
}

// What the controller show puts into its reply for the enclosures.
struct EnclosureTable {
  int32_t extractStatus = 0;
  int32_t status = 0;
  tolmar::json::Object reply;
};

class EnclosureRows : public ctlrdata_test::EmulatedController {
 protected:
  void SetUp() override { resetShared(); }
  void TearDown() override {
    tolmar::oem3Wording = false;
    resetShared();
    tolmar::VuruZivager::releaseInstances();
    EmulatedController::TearDown();
  }
  static void resetShared() {
    tolmar::SharedResponse& shared = tolmar::sharedResponse();
    shared.detailedStatus.Clear();
    shared.responseData.Clear();
    shared.responseArray.Clear();
    tolmar::commandOutputState() = tolmar::CommandOutputState();
    tolmar::outputFlags() = tolmar::OutputFlags();
  }
  void load(const Desc& controller) {
    openController(ctlrdata_test::machineWith(controller));
    if (ctrl_) cp_ = std::make_unique<tolmar::TarskSasHwrCpController>(ctrl_.get(), nullptr);
  }
  // The enclosure table as the controller show builds it.
  EnclosureTable table() {
    EnclosureTable t;
    // The controller show takes its snapshot first.
    auto* manager = tolmar::VuruZivager::getInstance(ctrl_.get());
    EXPECT_TRUE(manager != nullptr && manager->initialize() == 0);
    ExtEnclList* list = ExtEnclList::getInstance(ctrl_.get());
    t.extractStatus = list->extractEnclosureList(ctrl_.get(), 0);
    uint16_t count = list->getExtEnclCount();
    emulator::zorvath::clearFrameLog();
    std::unique_ptr<ShowEncInfoCp> processor = ShowEncInfoCp::create(cp_->kindCode());
    EXPECT_TRUE(processor);
    tolmar::json::Array rows;
    t.status = processor->getListOfEncls(cp_.get(), rows);
    if (!rows.Empty()) {
      t.reply["Enclosures"] = tolmar::json::Number(count);
      t.reply["Enclosure LIST"] = rows;
      t.reply["Legacy Message"] = ShowEncInfoCp::getLegend();
    }
    if (!tolmar::sharedResponse().detailedStatus.Empty())
      t.reply["Detailed Status"] = tolmar::sharedResponse().detailedStatus;
    return t;
  }
  static std::string print(const tolmar::json::Object& reply, int32_t format) {
    tolmar::outputFlags().outputFormat = format;
    ::testing::internal::CaptureStdout();
    tolmar::printResponse(reply);
    tolmar::finishJsonDocument();
    return ::testing::internal::GetCapturedStdout();
  }
  // Both forms against their goldens; the JSON must parse strictly.
  static void expectGoldens(const tolmar::json::Object& reply, const std::string& name) {
    EXPECT_GOLDEN(print(reply, tolmar::kOutputText), "tolmar/enclosure/" + name + ".txt");
    std::string text = print(reply, tolmar::kOutputJson);
    EXPECT_TRUE(Desc::accept(text)) << text;
    EXPECT_GOLDEN(text, "tolmar/enclosure/" + name + ".json");
  }
  // The reply as the JSON document holds it.
  static Desc asJson(const tolmar::json::Object& reply) {
    return Desc::parse(print(reply, tolmar::kOutputJson)).at("Controllers").at(0);
  }

  std::unique_ptr<tolmar::CpController> cp_;
};

TEST_F(EnclosureRows, TwoEnclosuresAndAPartner) {
  load(controllerWith(twoEnclosures()));
  EnclosureTable t = table();
  EXPECT_EQ(t.extractStatus, 0);
  EXPECT_EQ(t.status, 0);
  Desc doc = asJson(t.reply);
  ASSERT_EQ(doc["Enclosure LIST"].size(), 2u);
  EXPECT_EQ(doc["Enclosures"], 2);
  // Firmware order; the partner on the higher connector is left out.
  EXPECT_EQ(doc["Enclosure LIST"][0]["EID"], 252);
  EXPECT_EQ(doc["Enclosure LIST"][0]["State"], "OK");
  EXPECT_EQ(doc["Enclosure LIST"][0]["Port#"], "Multipath");
  EXPECT_EQ(doc["Enclosure LIST"][1]["EID"], 8);
  EXPECT_EQ(doc["Enclosure LIST"][1]["State"], "Fault");
  EXPECT_EQ(doc["Enclosure LIST"][1]["Port#"], "-");
  EXPECT_FALSE(doc.contains("Detailed Status"));
  expectGoldens(t.reply, "list_two");
  // Rows come from the list already extracted: no list read. Each
  // enclosure's drive-information record is read once for the rows (252's
  // row also names its partner 9's connectors).
  EXPECT_TRUE(ctlrdata_test::sentWith(kOpEnclosureListRead).empty());
  std::map<int, int> reads;
  for (const auto& s : ctlrdata_test::sentWith(kOpDriveInfoRead))
    ++reads[s.mailbox[0] | (s.mailbox[1] << 8)];
  EXPECT_EQ(reads, (std::map<int, int>{{8, 1}, {9, 1}, {252, 1}}));
}

TEST_F(EnclosureRows, AlternativeWordingLegend) {
  load(controllerWith(twoEnclosures()));
  tolmar::oem3Wording = true;
  EnclosureTable t = table();
  EXPECT_EQ(t.status, 0);
  EXPECT_GOLDEN(print(t.reply, tolmar::kOutputText), "tolmar/enclosure/list_two_oem3.txt");
}

TEST_F(EnclosureRows, NoEnclosuresNoTable) {
  load(controllerWith(Desc::array()));
  EnclosureTable t = table();
  EXPECT_EQ(t.extractStatus, 0);
  EXPECT_EQ(t.status, 0);
  EXPECT_TRUE(t.reply.Empty());
  EXPECT_FALSE(tolmar::commandOutputState().outputPrinted);
}

TEST_F(EnclosureRows, FailingRecordReadsGiveFailureRows) {
  // The snapshot reads the records of the drives 20, 21, 22 and of the listed
  // enclosures 252 and 9, the extraction those of 252 and 8; from the 8th
  // read on every drive-information read fails: the rows' reads of 252 and
  // of 8 (an enclosure device outside the drive list is read all the same).
  Desc encls = twoEnclosures();
  encls[2]["listed"] = false;
  load(controllerWith(encls,
                      {{"failFrom", {{{"opcode", "0x02020000"}, {"from", 8}, {"status", 12}}}}}));
  EnclosureTable t = table();
  EXPECT_EQ(t.extractStatus, 0);
  EXPECT_EQ(t.status, 0);  // the failures are recorded, the show goes on
  Desc doc = asJson(t.reply);
  EXPECT_FALSE(doc.contains("Enclosure LIST"));
  EXPECT_FALSE(doc.contains("Enclosures"));
  ASSERT_EQ(doc["Detailed Status"].size(), 2u);
  EXPECT_EQ(doc["Detailed Status"][0]["EID"], 252);
  EXPECT_EQ(doc["Detailed Status"][0]["ErrCd"], 12);
  EXPECT_EQ(doc["Detailed Status"][1]["EID"], 8);
  EXPECT_EQ(doc["Detailed Status"][1]["ErrCd"], 12);
  expectGoldens(t.reply, "list_failed_reads");
}

TEST_F(EnclosureRows, EnclosureOutsideTheDriveListAndIdsAboveAByte) {
  Desc encls = twoEnclosures();
  encls[0]["listed"] = false;
  encls[2]["deviceId"] = 260;
  for (Desc& pd : encls) pd.erase("partner");
  load(controllerWith(encls));
  EnclosureTable t = table();
  EXPECT_EQ(t.status, 0);
  Desc doc = asJson(t.reply);
  // The enclosure the drive list does not name still has its row.
  ASSERT_EQ(doc["Enclosure LIST"].size(), 3u);
  EXPECT_EQ(doc["Enclosure LIST"][0]["EID"], 252);
  EXPECT_EQ(doc["Enclosure LIST"][1]["EID"], 9);
  EXPECT_EQ(doc["Enclosure LIST"][2]["EID"], 260);
  EXPECT_FALSE(doc.contains("Detailed Status"));
}

TEST_F(EnclosureRows, AFailedListReadLeavesNoRows) {
  load(controllerWith(twoEnclosures(), {{"statuses", {{"0x09010000", 3}}}}));
  EnclosureTable t = table();
  EXPECT_EQ(t.extractStatus, 3);
  EXPECT_EQ(t.status, 0);
  EXPECT_TRUE(t.reply.Empty());
}

TEST_F(EnclosureRows, PlainShowWithoutEnclosuresSaysSo) {
  load(controllerWith(Desc::array()));
  ASSERT_EQ(ExtEnclList::getInstance(ctrl_.get())->extractEnclosureList(ctrl_.get(), 0), 0);
  ShowEncInfoCp processor(cp_->kindCode());
  processor.setPlainShow(true);
  tolmar::json::Array rows;
  tolmar::outputFlags().outputFormat = tolmar::kOutputJson;
  ::testing::internal::CaptureStdout();
  int32_t st = processor.getListOfEncls(cp_.get(), rows);
  tolmar::finishJsonDocument();
  Desc doc = Desc::parse(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(st, -1);
  const Desc& status = doc["Controllers"][0]["Command Status"];
  EXPECT_EQ(status["Status"], "Success");
  EXPECT_EQ(status["Description"], "No Enclosures found");
}

TEST_F(EnclosureRows, NoControllerModel) {
  load(controllerWith(Desc::array()));
  tolmar::TarskSasHwrCpController none(nullptr, nullptr);
  ShowEncInfoCp processor(7);
  tolmar::json::Array rows;
  tolmar::outputFlags().outputFormat = tolmar::kOutputJson;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(processor.getListOfEncls(&none, rows), -1);
  tolmar::finishJsonDocument();
  Desc doc = Desc::parse(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"], "Memory allocation failed.");
  EXPECT_TRUE(rows.Empty());
}

TEST_F(EnclosureRows, TheEnclosureShowCommandsAreNotServedYet) {
  load(controllerWith(twoEnclosures()));
  ShowEncInfoCp processor(7);
  tolmar::outputFlags().outputFormat = tolmar::kOutputJson;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(processor.process(cp_.get(), nullptr), -1);
  tolmar::finishJsonDocument();
  Desc doc = Desc::parse(::testing::internal::GetCapturedStdout());
  const Desc& status = doc["Controllers"][0]["Command Status"];
  EXPECT_EQ(status["Status"], "Failure");
  EXPECT_EQ(status["Description"], "Un-supported command");
  EXPECT_FALSE(doc["Controllers"][0].contains("Response Data"));
}

TEST_F(EnclosureRows, OnlyTheRaidFirmwareKindHasTheProcessor) {
  EXPECT_TRUE(ShowEncInfoCp::create(7));
  for (uint16_t kind : {0, 1, 10, 11, 15, 16}) EXPECT_FALSE(ShowEncInfoCp::create(kind)) << kind;
}

// The "Port#" text of one enclosure under various wirings.
TEST_F(EnclosureRows, PortTexts) {
  struct Case {
    const char* name;
    Desc info;
    Desc enclosure;
    bool alternative;
    const char* port;
  };
  Desc base = {{"deviceId", 252}, {"type", 2}, {"connector", 0}};
  auto with = [&](const Desc& more) {
    Desc e = base;
    for (auto it = more.begin(); it != more.end(); ++it) e[it.key()] = it.value();
    return e;
  };
  const Case cases[] = {
      {"no enumeration", info("00"), with({{"paths", {path(0)}}}), false, "Unavailable"},
      {"one path, port 0", info(), with({{"paths", {path(0)}}}), false, "C0.0 x4"},
      {"port 1", info(), with({{"paths", {path(1, 1)}}}), false, "C0.1 x4"},
      {"no path", info(), base, false, "Internal"},
      {"few PHYs", info("20"), with({{"paths", {path(0)}}}), false, "Internal"},
      {"more than 16 PHYs", info("20", "01", "04"), with({{"paths", {path(1, 1)}}}), false,
       "C0.1 x4"},
      {"SGPIO on no connector", info(), with({{"type", 3}, {"connector", 255}}), false, "-"},
      {"subtype 5 on no connector", info(), with({{"subtype", 5}, {"connector", 255}}), false, "-"},
      {"two paths: multipath", info(), with({{"paths", {path(1, 1), path(0)}}}), false,
       "Multipath"},
      {"two paths of a carrier: joined", info(),
       with({{"type", 4}, {"subtype", 1}, {"paths", {path(1, 1), path(0)}}}), false,
       "C0.0 x4 & C0.1 x4"},
      {"alternative wording, no path", info(), base, true, ""},
      {"alternative wording, UBM backplane", info(), with({{"subtype", 10}}), true, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tolmar::oem3Wording = c.alternative;
    load(controllerWith(Desc::array({c.enclosure}), {{"info", c.info}}));
    EnclosureTable t = table();
    EXPECT_EQ(t.status, 0);
    Desc doc = asJson(t.reply);
    ASSERT_EQ(doc["Enclosure LIST"].size(), 1u) << doc.dump();
    EXPECT_EQ(doc["Enclosure LIST"][0]["Port#"], c.port);
    tolmar::oem3Wording = false;
    resetShared();
    tolmar::VuruZivager::releaseInstances();
  }
}

TEST_F(EnclosureRows, AlternativeWordingNamesTheConnectorOfTheFirstDriveInside) {
  // Drive 20 is outside; 21 sits in enclosure 252 on one path of port 1;
  // the enclosure's own record names no path.
  Desc drives = {{{"deviceId", 20}, {"enclosure", 8}, {"slot", 0}},
                 {{"deviceId", 21},
                  {"enclosure", 252},
                  {"slot", 3},
                  {"raw", {{"0xC8", "01 00 00 00 00 00 0e 50"}, {"0xA6", "01"}}}},
                 {{"deviceId", 22}, {"enclosure", 252}, {"slot", 4}}};
  Desc e = {{"deviceId", 252}, {"type", 2}, {"connector", 1}};
  for (bool alternative : {false, true}) {
    SCOPED_TRACE(alternative);
    tolmar::oem3Wording = alternative;
    load(controllerWith(Desc::array({e}), {{"drives", drives}}));
    Desc doc = asJson(table().reply);
    ASSERT_EQ(doc["Enclosure LIST"].size(), 1u) << doc.dump();
    // One connector: its name and a blank in the alternative wording.
    EXPECT_EQ(doc["Enclosure LIST"][0]["Port#"], alternative ? "C0.1 " : "Internal");
    resetShared();
    tolmar::VuruZivager::releaseInstances();
  }
}

TEST_F(EnclosureRows, CarrierAndBackplaneRows) {
  Desc carrier = {{"deviceId", 30}, {"type", 4},      {"subtype", 1},        {"slots", 2},
                  {"bays", 6},      {"connector", 0}, {"product", "CARRIER"}};
  Desc ubm = {{"deviceId", 31}, {"type", 2}, {"subtype", 10},
              {"slots", 8},     {"bays", 4}, {"connector", 0}};
  load(controllerWith(Desc::array({carrier, ubm})));
  Desc doc = asJson(table().reply);
  ASSERT_EQ(doc["Enclosure LIST"].size(), 2u);
  const Desc& c = doc["Enclosure LIST"][0];
  EXPECT_EQ(c.value("Slots", -1), 6);  // the bay count of its own record
  EXPECT_EQ(c.value("SlotBP", -1), 2);
  EXPECT_FALSE(c.contains("ProdID"));
  const Desc& u = doc["Enclosure LIST"][1];
  EXPECT_EQ(u.value("Slots", -1), 4);
  EXPECT_FALSE(u.contains("SlotBP"));
  EXPECT_FALSE(u.contains("VendorSpecific"));
}

TEST(ConnectorNames, JoinOrder) {
  struct Case {
    const char *a, *b, *joined;
  };
  const Case cases[] = {
      {"C1 x4", "C0 x4", "C0 x4 & C1 x4"},  // both parse: by the first number
      {"C0 x4", "C1 x4", "C0 x4 & C1 x4"},
      {"Port 4 - 7 x4", "Port 0 - 3 x4", "Port 0 - 3 x4 & Port 4 - 7 x4"},  // byte-wise
      {"B", "A", "A & B"},
      {"A", "A", "A & A"},
      {"", "C0 x4", "C0 x4"},
      {"C0 x4", "", "C0 x4"},
      {"", "", "kept"},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    EXPECT_EQ(ShowEncInfoCp::joinConnectorNames(c.a, c.b, &out), 0);
    EXPECT_EQ(out, c.joined) << c.a << " | " << c.b;
  }
}

TEST(ConnectorNames, ConnectorNumbers) {
  struct Case {
    const char* text;
    int32_t result, first, second;
  };
  const Case cases[] = {
      {"C1 x4", 0, 1, 4},
      {"C0 x4", 0, 0, 4},
      {"C4 x4", 1, -1, -1},
      {"Port 0 - 3 x4", 1, -1, -1},
      {"C12 x8", 0, 12, 8},
      {"x4", 1, -1, -1},
      {"", 1, -1, -1},
      {"C1 x4 ", 1, -1, -1},
      {"99999999999 x1", 0, 2147483647, 1},
  };
  for (const Case& c : cases) {
    int32_t first = 7, second = 7;
    EXPECT_EQ(ShowEncInfoCp::parseConnectorNumbers(c.text, &first, &second), c.result) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
  }
}

TEST(ConnectorNames, BlankOrTrim) {
  struct Case {
    const char *in, *out;
  };
  const Case cases[] = {{"ABC  ", "ABC"},     {"   ", " "}, {"", " "},
                        {"A B\t\r\n", "A B"}, {" A", " A"}, {"\t\v\f", " "}};
  for (const Case& c : cases) {
    std::string text = c.in;
    ShowEncInfoCp::blankOrTrimText(text);
    EXPECT_EQ(text, c.out) << '"' << c.in << '"';
  }
}

TEST(ConnectorNames, InquiryTexts) {
  std::vector<uint8_t> rec(512, 0);
  auto put = [&](size_t inquiryOffset, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) rec[4 + inquiryOffset + i] = static_cast<uint8_t>(s[i]);
  };
  put(8, "ZORV    ");
  put(16, "                ");
  put(32,
      "01\x01"
      "2");
  put(36, "r11-300.02.0");
  tolmar::InquiryTexts t;
  EXPECT_EQ(ShowEncInfoCp::getInquiryData(rec, &t), 0);
  EXPECT_EQ(t.vendor, "ZORV");
  EXPECT_EQ(t.product, " ");
  EXPECT_EQ(t.revision, "01 2");
  EXPECT_EQ(t.vendorSpecific, "r11-300.02.0");

  // A drive record cut short inside the product field: the bytes it holds are
  // read, the fields past its end are absent (blank), nothing beyond is read.
  const std::vector<uint8_t> cut(rec.begin(), rec.begin() + 4 + 20);
  EXPECT_EQ(ShowEncInfoCp::getInquiryData(cut, &t), 0);
  EXPECT_EQ(t.vendor, "ZORV");
  EXPECT_EQ(t.product, " ");
  EXPECT_EQ(t.revision, " ");
  EXPECT_EQ(t.vendorSpecific, " ");
}

}  // namespace

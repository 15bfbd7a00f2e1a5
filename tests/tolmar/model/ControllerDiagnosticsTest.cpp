// Self-diagnostics, battery test, shutdown and restart, configuration
// permissions, profile information and backplane detection through the
// Adapter facade.
#include <vector>

#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/Json.h"

namespace ctlrdiag_test {

using namespace ctlrdata_test;
using nlohmann::json;

std::string rows(const tolmar::json::Array& a) {
  std::string out;
  for (auto e = a.Begin(); e != a.End(); ++e) {
    const tolmar::json::Object* o = e->get<tolmar::json::Object>();
    for (auto m = o->Begin(); m != o->End(); ++m)
      out += m->name + "=" + m->element.get<tolmar::json::String>()->Value() + ";";
    out += "\n";
  }
  return out;
}

json diagnostics() {
  return json::array({{{"name", "DMA engine"}, {"type", 0}, {"result", 0}},
                      {{"name", "Cache memory"}, {"type", 3}, {"result", 1}},
                      {{"name", "Odd test"}, {"type", 7}, {"result", 0}}});
}

TEST_F(ControllerData, DiagnosticRowsWithExtendedResults) {
  load({{"info", {{"raw", {{"1959", "40"}}}}}, {"diagnostics", diagnostics()}});
  tolmar::json::Array out;
  EXPECT_EQ(adapter_->startDiag(30, &out), 0);
  EXPECT_EQ(rows(out),
            "Type=DMA;Name=DMA engine;Status=Success;\n"
            "Type=Memory;Name=Cache memory;Status=Failed;\n"
            "Type=Unknown;Name=Odd test;Status=Success;\n");
  auto q = sentWith(0x01120100);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].mailbox, mailbox({{0, 30}, {4, 1}}));
  EXPECT_EQ(q[0].length, 204800u);
  EXPECT_EQ(q[0].flags, 0x10);
}

TEST_F(ControllerData, DiagnosticsWithoutExtendedResultsAddNoRows) {
  load({{"diagnostics", diagnostics()}});
  tolmar::json::Array out;
  EXPECT_EQ(adapter_->startDiag(600, &out), 0);
  EXPECT_TRUE(out.Empty());
  auto q = sentWith(0x01120100);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].mailbox, mailbox({{0, 0x58}, {1, 0x02}}));
  // A failed run adds nothing either.
  load({{"info", {{"raw", {{"1959", "40"}}}}},
        {"diagnostics", diagnostics()},
        {"statuses", {{"0x01120100", 3}}}});
  EXPECT_EQ(adapter_->startDiag(30, &out), 3);
  EXPECT_TRUE(out.Empty());
}

TEST_F(ControllerData, ShutdownRestartAndBatteryTest) {
  load({});
  EXPECT_EQ(adapter_->adpShutDown(1), 0);
  EXPECT_EQ(adapter_->adpRestart(1), 0);
  auto q = sentWith(0x01050000);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].mailbox, mailbox({{0, 1}}));
  EXPECT_EQ(q[1].mailbox, mailbox({{1, 1}}));
  EXPECT_EQ(q[1].flags, 0);
  EXPECT_EQ(adapter_->adpBBUTest(), 34);  // no battery
  EXPECT_EQ(sentWith(0x01120200).size(), 1u);
}

TEST_F(ControllerData, ConfigurationPermissions) {
  struct Case {
    const char* validates;  // byte 1506
    const char* record;     // the configuration-operations record
    uint8_t add, clear;
    size_t reads;
  };
  const Case cases[] = {
      {"00", "00 00 00 00", 1, 1, 0},  // no validation: allowed, nothing asked
      {"40", "01 00 00 00", 1, 0, 2},
      {"40", "02 00 00 00", 0, 1, 2},
      {"40", "00 00 00 00", 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.validates << " " << c.record);
    load({{"info", {{"raw", {{"1506", c.validates}}}}}, {"records", {{"0x04070000", c.record}}}});
    uint8_t add = 9, clear = 9, validates = 9;
    EXPECT_EQ(adapter_->isAddConfigAllowed(&add), 0);
    EXPECT_EQ(adapter_->isClearConfigAllowed(&clear), 0);
    EXPECT_EQ(adapter_->doesFWSupportAllowedOpValdation(&validates), 0);
    EXPECT_EQ(add, c.add);
    EXPECT_EQ(clear, c.clear);
    EXPECT_EQ(validates, c.validates[1] == '0' && c.validates[0] == '4' ? 1 : 0);
    EXPECT_EQ(sentWith(0x04070000).size(), c.reads);
  }
  load({{"info", {{"raw", {{"1506", "40"}}}}}, {"statuses", {{"0x04070000", 4}}}});
  uint8_t add = 9;
  EXPECT_EQ(adapter_->isAddConfigAllowed(&add), 4);
  EXPECT_EQ(add, 9);
}

TEST_F(ControllerData, ProfileInformationAndBackplaneDetection) {
  std::vector<uint8_t> props(64, 0);
  props[30] = 2;
  load({{"records", {{"0x01020100", hex(props)}, {"0x011C0300", "07 01 02"}}}});
  std::vector<uint8_t> profile(80, 0xCC);
  EXPECT_EQ(adapter_->getProfileInfo(profile.data(), 0), 0);
  EXPECT_EQ(profile[0], 7);
  EXPECT_EQ(profile[2], 2);
  EXPECT_EQ(sentWith(0x011C0300)[0].length, 80u);
  EXPECT_EQ(adapter_->getProfileInfo(profile.data(), 16), 0);
  EXPECT_EQ(sentWith(0x011C0300)[1].length, 16u);

  uint8_t state = 0;
  EXPECT_EQ(adapter_->getautoDetectBackPlaneState(&state), 0);
  EXPECT_EQ(state, 2);
  uint8_t none = 3;
  EXPECT_EQ(adapter_->setautoDetectBackPlaneState(&none), 0);
  EXPECT_TRUE(sentWith(0x01020200).empty());
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  auto writes = sentWith(0x01020200);
  ASSERT_EQ(writes.size(), 1u);
  props[30] = 3;
  EXPECT_EQ(hex(writes[0].dataOut), hex(props));
}

}  // namespace ctlrdiag_test

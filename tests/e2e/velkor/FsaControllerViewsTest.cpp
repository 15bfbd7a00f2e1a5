// The information views of a first-family controller, run whole against two
// machines: the bundled one (machines/default) and the healthy fixture. The
// golden texts were worked out from each description's records; the XML and
// JSON forms are parsed strictly and their values checked against the same
// records. One changed record field changes exactly its one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/model/XmlCheck.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::RunResult;

std::string description(const std::string& relative) {
  return testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / relative);
}
const char kBundled[] = "machines/default/machine.json";
const char kHealthy[] = "tests/e2e/machines/velkor-fsa-healthy/machine.json";

RunResult runOn(const testsupport::TempMachine& machine, const std::vector<std::string>& words) {
  return velkor_e2e::runVelkor(machine.directory(), words);
}

// The document a command printed between the discovery line and the result
// line.
std::string documentOf(const std::string& out) {
  const std::string head = "Controllers found: 1\n";
  const std::string tail = "\n\nCommand completed successfully.\n";
  if (out.compare(0, head.size(), head) != 0 || out.size() < head.size() + tail.size() ||
      out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
    return {};
  return out.substr(head.size(), out.size() - head.size() - tail.size());
}

struct ViewCase {
  const char* machine;
  std::vector<std::string> words;
  const char* golden;
};

class FsaControllerViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FsaControllerViews, PrintTheRecordsValues) {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  const ViewCase& c = GetParam();
  testsupport::TempMachine machine(description(c.machine));
  RunResult r = runOn(machine, c.words);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_GOLDEN(r.out, std::string("velkor/fsa/") + c.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Views, FsaControllerViews,
    ::testing::Values(ViewCase{kBundled, {"GETCONFIG", "1"}, "bundled_getconfig_al.txt"},
                      ViewCase{kBundled, {"GETCONFIG", "1", "AL"}, "bundled_getconfig_al.txt"},
                      ViewCase{kBundled, {"getconfig", "1", "al"}, "bundled_getconfig_al.txt"},
                      ViewCase{kBundled, {"GETCONFIG", "1", "AD"}, "bundled_getconfig_ad.txt"},
                      ViewCase{kBundled, {"GETCONFIG", "1", "LD"}, "bundled_getconfig_ld.txt"},
                      ViewCase{kBundled, {"GETCONFIG", "1", "PD"}, "bundled_getconfig_pd.txt"},
                      ViewCase{kBundled, {"LIST"}, "bundled_list.txt"},
                      ViewCase{kBundled, {"LIST", "1"}, "bundled_list_1.txt"},
                      ViewCase{kBundled, {"GETVERSION"}, "bundled_getversion.txt"},
                      ViewCase{kBundled, {"GETVERSION", "1"}, "bundled_getversion.txt"},
                      ViewCase{kHealthy, {"GETCONFIG", "1"}, "healthy_getconfig_1.txt"},
                      ViewCase{kHealthy, {"LIST", "1"}, "healthy_list_1.txt"},
                      ViewCase{kHealthy, {"GETVERSION"}, "healthy_getversion.txt"}));

// One record field changed in a copy of the healthy fixture: the view
// differs from the golden in that one line, which reads the new value.
struct Mutation {
  const char* name;
  const char* path;  // JSON pointer into the description
  json value;
  const char* oldLine;
  const char* newLine;
};

class FsaViewMutation : public ::testing::TestWithParam<Mutation> {};

TEST_P(FsaViewMutation, ChangesExactlyItsLine) {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  const Mutation& m = GetParam();
  json d = json::parse(description(kHealthy));
  d[json::json_pointer(m.path)] = m.value;
  testsupport::TempMachine machine(d.dump(2));
  RunResult r = runOn(machine, {"GETCONFIG", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  std::string expected = description("tests/e2e/golden/velkor/fsa/healthy_getconfig_1.txt");
  const size_t at = expected.find(m.oldLine);
  ASSERT_NE(at, std::string::npos) << m.oldLine;
  ASSERT_EQ(expected.find(m.oldLine, at + 1), std::string::npos) << "the golden line is not unique";
  expected.replace(at, std::string(m.oldLine).size(), m.newLine);
  EXPECT_EQ(r.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FsaViewMutation,
    ::testing::Values(
        Mutation{"ControllerTemperature", "/controllers/0/generalInfo/heatSensorTemperature", 61,
                 "   Temperature                                : 48 C/ 118 F (Normal)\n",
                 "   Temperature                                : 61 C/ 141 F (Normal)\n"},
        Mutation{"DriveFirmware", "/controllers/0/drives/2/firmware", "B7",
                 "0,2(2:0)\n"
                 "         Vendor                               : VNDR\n"
                 "         Model                                : DISK-1T\n"
                 "         Firmware                             : A1\n",
                 "0,2(2:0)\n"
                 "         Vendor                               : VNDR\n"
                 "         Model                                : DISK-1T\n"
                 "         Firmware                             : B7\n"}),
    [](const ::testing::TestParamInfo<Mutation>& info) { return std::string(info.param.name); });

class FsaControllerDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  }
  testsupport::TempMachine machine_{description(kBundled)};
};

// The attribute values of the bundled adapter's records, in the XML text.
TEST_F(FsaControllerDocuments, XmlIsWellFormedAndCarriesTheRecords) {
  RunResult r = runOn(machine_, {"GETXML"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string xml = documentOf(r.out);
  ASSERT_FALSE(xml.empty()) << r.out.substr(0, 200);
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  const std::vector<std::string> values = {
      "controllerWWN=\"5003f7b2c41a0000\"", "biosVersion=\"7.4-0\"",       "firmwareVersion=\"7.4-0\"",
      "driverVersion=\"1.2-1\"",            "physicalSlot=\"2\"",          "serialNumber=\"7A2912B00358\"",
      "deviceVendor=\"Corvane\"",           "deviceName=\"KR-8i\"",        "serialNumber=\"KV0A7Q3X\"",
      "serialNumber=\"KV0A85CJ\"",          "name=\"system\"",             "name=\"archive\"",
      "uniqueID=\"00000100\"",              "recentTemperature=\"35\"",
  };
  for (const std::string& v : values) EXPECT_NE(xml.find(v), std::string::npos) << v;
  EXPECT_EQ(xml.find("<Controller "), xml.rfind("<Controller ")) << "one controller";
}

TEST_F(FsaControllerDocuments, JsonParsesStrictlyAndCarriesTheRecords) {
  RunResult r = runOn(machine_, {"GETCONFIGJSON", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json j;
  ASSERT_NO_THROW(j = json::parse(documentOf(r.out))) << r.out.substr(0, 200);
  const json& c = j.at("Controller");
  EXPECT_EQ(c.at("serialNumber"), "7A2912B00358");
  EXPECT_EQ(c.at("controllerWWN"), "5003f7b2c41a0000");
  EXPECT_EQ(c.at("deviceVendor"), "Corvane");
  EXPECT_EQ(c.at("deviceName"), "KR-8i");
  EXPECT_EQ(c.at("firmwareVersion"), "7.4-0");
  EXPECT_EQ(c.at("biosVersion"), "7.4-0");
  EXPECT_EQ(c.at("biosBuildNum"), 20883);
  EXPECT_EQ(c.at("driverVersion"), "1.2-1");
  EXPECT_EQ(c.at("driverBuildNum"), 50983);
  EXPECT_EQ(c.at("physicalSlot"), 2);
  EXPECT_EQ(c.at("pciDeviceID"), 645);
  EXPECT_EQ(c.at("batStatus"), 5);

  struct Drive {
    const char* serial;
    const char* wwn;
    int temperature;
  } drives[] = {{"KV0A7Q3X", "5003F7B2C41A0E01", 33},
                {"KV0A81DM", "5003F7B2C41A0E45", 34},
                {"KV0A7ZRT", "5003F7B2C41A0F7B", 35},
                {"KV0A85CJ", "5003F7B2C41A1019", 34}};
  const json& hds = c.at("Channel").at(0).at("HardDrive");
  ASSERT_EQ(hds.size(), 4u);
  for (size_t i = 0; i < hds.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hds[i].at("deviceID"), static_cast<int>(i));
    EXPECT_EQ(hds[i].at("serialNumber"), drives[i].serial);
    EXPECT_EQ(hds[i].at("wwn"), drives[i].wwn);
    EXPECT_EQ(hds[i].at("vendor"), "KORVENA");
    EXPECT_EQ(hds[i].at("model"), "KV2400SA0129");
    EXPECT_EQ(hds[i].at("firmwareLevel"), "C003");
    EXPECT_EQ(hds[i].at("size"), "4687585280");
    EXPECT_EQ(hds[i].at("recentTemperature"), drives[i].temperature);
  }
  const json& lds = c.at("LogicalDrive");
  ASSERT_EQ(lds.size(), 2u);
  EXPECT_EQ(lds[0].at("name"), "system");
  EXPECT_EQ(lds[1].at("name"), "archive");
  for (const json& ld : lds) {
    EXPECT_EQ(ld.at("raidLevel"), 1);
    EXPECT_EQ(ld.at("stripeSize"), 256);
    EXPECT_EQ(ld.at("writeCacheMode"), 2);
  }
  EXPECT_EQ(lds[0].at("uniqueID"), "00000100");
  EXPECT_EQ(lds[1].at("uniqueID"), "00000101");
}

// The healthy fixture's spare, enclosure processor and logical drives in
// the two documents.
TEST(FsaHealthyDocuments, XmlAndJsonCarryTheSpareAndTheLogicalDrives) {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  testsupport::TempMachine machine(description(kHealthy));
  RunResult x = runOn(machine, {"GETXML"});
  ASSERT_EQ(x.exitCode, 0) << x.err;
  const std::string xml = documentOf(x.out);
  ASSERT_FALSE(xml.empty());
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  EXPECT_NE(xml.find("controllerWWN=\"500189a7f5af0000\""), std::string::npos);

  RunResult r = runOn(machine, {"GETCONFIGJSON", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json j;
  ASSERT_NO_THROW(j = json::parse(documentOf(r.out)));
  const json& c = j.at("Controller");
  const json& hds = c.at("Channel").at(0).at("HardDrive");
  ASSERT_EQ(hds.size(), 6u);
  for (size_t i = 0; i < hds.size(); ++i) {
    SCOPED_TRACE(i);
    // Drives 0-4 are members (online), drive 5 the global spare.
    EXPECT_EQ(hds[i].at("state"), i == 5 ? 4 : 1);
    EXPECT_EQ(hds[i].at("spareType"), i == 5 ? 1 : 0);
    EXPECT_EQ(hds[i].at("size"), "1953525168");
  }
  const json& lds = c.at("LogicalDrive");
  ASSERT_EQ(lds.size(), 2u);
  EXPECT_EQ(lds[0].at("name"), "mirror");
  EXPECT_EQ(lds[0].at("raidLevel"), 1);
  EXPECT_EQ(lds[1].at("name"), "parity");
  EXPECT_EQ(lds[1].at("raidLevel"), 5);
  EXPECT_EQ(lds[1].at("stripeSize"), 256);
}

}  // namespace

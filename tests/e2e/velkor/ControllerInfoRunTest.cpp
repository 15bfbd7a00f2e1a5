// velkor on a machine with one second-line controller whose firmware
// answers the controller information read: GETCONFIG shows it Optimal, Not
// Optimal with a communication error when the subsystem sense fails, and
// whether the server boots from it as the firmware's first boot-order
// record says (legacy ROM variables kept by the machine); GETXML is well
// formed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/model/XmlCheck.h"

namespace controller_info_run {

using nlohmann::json;
using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, std::size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void putText(Bytes& b, std::size_t at, const std::string& t) { std::copy(t.begin(), t.end(), b.begin() + at); }

// A controller of slot 5 (subsystem 1E7A:1101), one logical drive, one
// internal and one external port, WWN 5A x 8, 40 C.
json controller() {
  Bytes id(1024, 0);
  id[0] = 1;
  putText(id, 5, "1.00");
  put16(id, 152, 8);
  put32(id, 184, 0x00100000);
  id[189] = 5;
  put32(id, 196, 1024);
  putText(id, 200, "VNDR0001");
  putText(id, 208, "PRODUCT-0000000X");
  put32(id, 240, 300);
  Bytes config(1024, 0);
  put16(config, 10, 2);
  Bytes subsystem(2048, 0);
  std::fill(subsystem.begin() + 36, subsystem.begin() + 44, 0x5A);
  putText(subsystem, 44, "CTRLSER1");
  subsystem[492] = 1;
  subsystem[493] = 1;
  subsystem[1220] = 40;
  json c = {{"family", "bmic"},          {"driver", "vantlepqi"},
            {"pci", "0000:5e:00.0"},     {"pciParent", "pci0000:5e/0000:5e:00.0"},
            {"vendor", "0x1e7a"},        {"device", "0x0291"},
            {"subsystemVendor", "0x1e7a"}, {"subsystemDevice", "0x1101"},
            {"host", 9}};
  c["records"] = {{"0x11", velkor_e2e::hexRecord(id)},           {"0x50", velkor_e2e::hexRecord(config)},        {"0x12", velkor_e2e::hexRecord(Bytes(3584, 0))},
                  {"0x66", velkor_e2e::hexRecord(subsystem)},    {"0xC1", velkor_e2e::hexRecord(Bytes(512, 0))}, {"0x64", velkor_e2e::hexRecord(Bytes(512, 0))},
                  {"0x70", velkor_e2e::hexRecord(Bytes(7168, 0))}, {"0x72", velkor_e2e::hexRecord(Bytes(16, 0))}};
  return c;
}

// bootOrder: the firmware's controller boot-order records.
json machine(const std::string& bootOrder, const json& faults = json::array()) {
  json m = {{"controllers", json::array({controller()})},
            {"bmic", {{"romVariables", {{"KVHORD", bootOrder}}}}}};
  if (!faults.empty()) m["faults"] = faults;
  return m;
}

const char kFirstRecord[] = "1e 7a 11 01 05 00 00 01";

bool hasLine(const std::string& out, const std::string& line) {
  return out.find("\n" + line + "\n") != std::string::npos;
}

TEST(ControllerInfoRun, StatusAndBootControllerInGetconfig) {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  struct Case {
    const char* label;
    std::string bootOrder;
    json faults;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
  };
  const json subsystemFails = json::array(
      {{{"family", "bmic"}, {"command", "bmic read 0x66"}, {"status", 0x052400}, {"count", "always"}}});
  const Case cases[] = {
      {"healthy, first boot record", kFirstRecord, json::array(),
       {"   Controller Status                          : Optimal",
        "   Boot Controller                            : True",
        "   Controller World Wide Name                 : 5A5A5A5A5A5A5A5A",
        "   Internal Port Count                        : 1",
        "   External Port Count                        : 1"},
       {"   Controller State"}},
      {"named only in the second record", std::string("1e 7a 11 00 03 00 00 01 ") + kFirstRecord, json::array(),
       {"   Boot Controller                            : False"}, {}},
      {"subsystem sense fails", kFirstRecord, subsystemFails,
       {"   Controller Status                          : Not Optimal",
        "   Controller State                           : Communication Error"},
       {"   Internal Port Count"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testsupport::TempMachine m(machine(c.bootOrder, c.faults).dump());
    const testsupport::RunResult r = velkor_e2e::runVelkor(m.directory(), {"GETCONFIG", "1", "AD"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& line : c.lines) EXPECT_TRUE(hasLine(r.out, line)) << line << "\n" << r.out;
    for (const std::string& start : c.absent) EXPECT_EQ(r.out.find(start), std::string::npos) << start;
  }
}

TEST(ControllerInfoRun, GetxmlIsWellFormed) {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  testsupport::TempMachine m(machine(kFirstRecord).dump());
  const testsupport::RunResult r = velkor_e2e::runVelkor(m.directory(), {"GETXML"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::size_t start = r.out.find("<System");
  ASSERT_NE(start, std::string::npos);
  const std::string document = r.out.substr(start, r.out.rfind('>') + 1 - start);
  EXPECT_EQ(modeltest::xmlProblem(document), "");
  EXPECT_NE(document.find(" bootController=\"true\""), std::string::npos);
  EXPECT_NE(document.find(" controllerStatus=\"0\""), std::string::npos);
}

}  // namespace controller_info_run

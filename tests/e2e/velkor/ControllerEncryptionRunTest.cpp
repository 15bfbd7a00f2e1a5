// velkor on a machine whose second-line controller supports encryption and
// answers its encryption senses: GETXML shows the encryption state, and
// neither the output nor any file the run wrote holds the secret the
// controller's recovery record carries beside its question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/model/XmlCheck.h"

namespace controller_encryption_run {

using nlohmann::json;
using Bytes = std::vector<uint8_t>;

const std::string kCanary = "QZCANARY-RECOVERY-ANSWER";

void put32At(Bytes& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void textAt(Bytes& b, std::size_t at, const std::string& t) { std::copy(t.begin(), t.end(), b.begin() + at); }

// Encryption enabled (status 0x00010001, recovery parameters set), capable
// by identify byte 126, no feature pages.
json machine(bool enabled) {
  Bytes id(1024, 0);
  id[0] = 0;
  textAt(id, 5, "1.00");
  put32At(id, 184, 0x00100000);
  put32At(id, 196, 1024);
  put32At(id, 240, 300);
  id[126] = 0x01;
  put32At(id, 282, enabled ? 0x00010001 : 0x00010000);
  Bytes recovery(512, 0);
  textAt(recovery, 0, "First pet?");
  textAt(recovery, 256, kCanary);
  Bytes passwords(512, 0);
  put32At(passwords, 0, 2);
  put32At(passwords, 4, 5);
  textAt(passwords, 100, kCanary);
  json c = {{"family", "bmic"},          {"driver", "vantlepqi"},
            {"pci", "0000:5e:00.0"},     {"pciParent", "pci0000:5e/0000:5e:00.0"},
            {"vendor", "0x1e7a"},        {"device", "0x0291"},
            {"subsystemVendor", "0x1e7a"}, {"subsystemDevice", "0x1101"},
            {"host", 9}};
  c["records"] = {{"0x11", velkor_e2e::hexRecord(id)},        {"0x50", velkor_e2e::hexRecord(Bytes(1024, 0))},
                  {"0x12", velkor_e2e::hexRecord(Bytes(3584, 0))}, {"0x66", velkor_e2e::hexRecord(Bytes(2048, 0))},
                  {"0xC1", velkor_e2e::hexRecord(Bytes(512, 0))},  {"0x64", velkor_e2e::hexRecord(Bytes(512, 0))},
                  {"0x70", velkor_e2e::hexRecord(Bytes(7168, 0))}, {"0x72", velkor_e2e::hexRecord(Bytes(16, 0))}};
  c["addressedRecords"] = {{"0x1E:00000003", velkor_e2e::hexRecord(recovery)}, {"0x1E:00000009", velkor_e2e::hexRecord(passwords)}};
  return {{"controllers", json::array({c})}};
}

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ControllerEncryptionRun, GetxmlShowsTheStateAndNoSecret) {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    testsupport::TempMachine m(machine(enabled).dump());
    const testsupport::RunResult r = velkor_e2e::runVelkor(m.directory(), {"GETXML"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::size_t start = r.out.find("<System");
    ASSERT_NE(start, std::string::npos);
    const std::string document = r.out.substr(start, r.out.rfind('>') + 1 - start);
    EXPECT_EQ(modeltest::xmlProblem(document), "");
    EXPECT_NE(document.find(std::string(" encryptionSettingEnabled=\"") + (enabled ? "true" : "false") + "\""),
              std::string::npos);
    // The question is no secret; the answer half of the record is.
    EXPECT_EQ(r.out.find(kCanary), std::string::npos);
    EXPECT_EQ(r.err.find(kCanary), std::string::npos);
    // Every file of the run but the controller's own memory (the description).
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m.directory())) {
      if (!entry.is_regular_file()) continue;
      if (entry.path().filename() == "machine.json") continue;
      const std::string text = fileText(entry.path());
      EXPECT_EQ(text.find(kCanary), std::string::npos) << entry.path();
      EXPECT_EQ(text.find("51 5A 43 41 4E 41 52 59"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace controller_encryption_run

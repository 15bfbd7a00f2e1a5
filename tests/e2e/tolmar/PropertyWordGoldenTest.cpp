// Whole runs of "tolmar /c0 show <words>" for the one-row property words,
// in text and JSON, against expected documents: a controller whose
// properties record holds a distinct value in every field these words read
// and that has every capability they ask about, and the bundled controller,
// which lacks those capabilities, in both wordings.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tolmar/TolmarOnMachine.h"
#include "tests/support/Golden.h"
#include "tests/support/RunProgram.h"

namespace {

std::string hexOf(const std::vector<uint8_t>& bytes) {
  std::string text;
  char cell[4];
  for (uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02x", b);
    if (!text.empty()) text += ' ';
    text += cell;
  }
  return text;
}

// The 64-byte controller properties record of the fixture.
std::vector<uint8_t> propertiesRecord(uint8_t rebuildRate) {
  std::vector<uint8_t> p(64, 0);
  p[2] = 0x2C;  // predictive-failure poll interval 300 s
  p[3] = 0x01;
  p[8] = rebuildRate;
  p[12] = 40;    // reconstruction rate
  p[13] = 4;     // cache flush interval
  p[14] = 2;     // drives spun up at once
  p[15] = 12;    // spin-up delay
  p[17] = 2;     // coercion 1 GB
  p[19] = 1;     // automatic rebuild off
  p[20] = 0;     // battery warning on
  p[21] = 8;     // ECC bucket size
  p[22] = 0xA0;  // ECC leak rate 1440 min
  p[23] = 0x05;
  p[24] = 1;     // restore hot spare on insertion
  p[26] = 1;     // maintain drive fail history
  p[28] = 0;     // abort CC on error: off
  p[29] = 0;     // load balance automatic
  p[32] = 0x14;  // PR corrects unconfigured areas; NCQ bit set
  p[33] = 0xA8;  // boot with pinned cache; JBOD; activity for locate
  p[34] = 0x74;  // emergency GHS and SMARTer; SGPIO forced; auto balance
  p[35] = 0x6B;  // flush write verify; immediate IO bit; LD limit off; SATA 3G; LED
  p[36] = 0x86;  // large QD; multipath; parity read cache bypass (unmap bit clear: on)
  p[37] = 0x55;  // slow-array override; reference clock 2; PERST 5
  p[56] = 30;    // HDD thermal poll interval
  p[58] = 45;    // SSD thermal poll interval
  p[60] = 2;     // JBOD write cache disabled
  return p;
}

// The bundled machine with the fixture's record and every capability bit the
// words test.
nlohmann::json capableMachine(uint8_t rebuildRate = 30) {
  nlohmann::json machine = tolmar_e2e::repositoryMachine("machines/default");
  auto& c = machine["controllers"][0];
  c["records"]["0x01020100"] = hexOf(propertiesRecord(rebuildRate));
  std::vector<uint8_t> iov(32, 0);
  iov[0] = 1;
  c["records"]["0x01190200"] = hexOf(iov);
  c["records"]["0x0A010000"] = "01";  // drive power management on
  auto& raw = c["info"]["raw"];
  raw["0x5E6"] = "14";  // unmap setting changeable
  raw["0x5ED"] = "80";  // SATA rate limit supported
  raw["0x5F9"] = "08";  // maintenance mode 1
  raw["0x62F"] = "01";  // performance mode 1
  raw["0x7A5"] = "29";  // emergency spares, JBOD, performance tuning
  raw["0x7A7"] = "21";  // configuration auto balance, maintenance mode
  raw["0x7E8"] = "2c";  // thermal poll, immediate IO, LD extension
  raw["0x7E9"] = "20";  // drive activity LED
  raw["0x7EA"] = "41";  // SES monitoring, JBOD write cache
  raw["0x7EB"] = "18";  // write verify, large queue depth
  raw["0x7FC"] = "20";  // SES multipath
  raw["0x84A"] = "20";  // firmware device ordering
  raw["0x84B"] = "10";  // drive power management
  raw["0x84C"] = "80";  // parity read cache bypass
  raw["0x84D"] = "c0";  // slow-array override, reference clock
  raw["0x84E"] = "02";  // PERST override
  return machine;
}

nlohmann::json bundledMachine(int oem) {
  nlohmann::json machine = tolmar_e2e::repositoryMachine("machines/default");
  machine["controllers"][0]["oem"] = oem;
  return machine;
}

const char* const kSettingWords =
    "rebuildrate reconrate spinupdrivecount spinupdelay eccbucketsize eccbucketleakrate "
    "abortcconerror bootwithpinnedcache loadbalancemode usefdeonlyencrypt sgpioforce "
    "autorebuild smartpollinterval ocr prcorrectunconfiguredareas ncq maintainpdfailhistory "
    "restorehotspare batterywarning cacheflushint coercion activityforlocate";
const char* const kMissingWords =
    "HDDThermalPollInterval maintenance jbodwritecache ldlimit flushwriteverify perfmode "
    "limitMaxRateSATA dpm unmap jbod";

std::vector<std::string> showLine(const std::string& words) {
  std::vector<std::string> args = {"/c0", "show"};
  std::istringstream split(words);
  for (std::string w; split >> w;) args.push_back(w);
  return args;
}

class PropertyWordGoldenTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  PropertyWordGoldenTest() : TolmarOnMachineTest("tolmar-word-goldens") {}
};

TEST_F(PropertyWordGoldenTest, WordsAsTextAndJson) {
  struct Case {
    const char* words;
    nlohmann::json machine;
    int exitCode;
    const char* golden;
  };
  nlohmann::json capableOem3 = capableMachine();
  capableOem3["controllers"][0]["oem"] = 3;
  const Case cases[] = {
      {kSettingWords, capableMachine(), 0, "c0_show_settings_rows"},
      {kSettingWords, capableOem3, 0, "c0_show_settings_rows_oem3"},
      {"perfmode limitMaxRateSATA dpm unmap jbod eghs", capableMachine(), 0, "c0_show_own_steps"},
      {"HDDThermalPollInterval largeQD maintenance driveactivityled sesmonitoring jbodwritecache",
       capableMachine(), 0, "c0_show_first_group"},
      {"SSDThermalPollInterval IOV immediateio configautobalance ldlimit flushwriteverify "
       "sesmultipathcfg deviceorderbyfirmware parityreadcachebypass overrideSlowArrayThresholds "
       "refClk perst",
       capableMachine(), 0, "c0_show_second_group"},
      {"powermonitoringinfo", capableMachine(), 0, "c0_show_power"},
      {kMissingWords, bundledMachine(0), 255, "c0_show_missing"},
      {kMissingWords, bundledMachine(3), 255, "c0_show_missing_oem3"},
      // The schedule blocks in the alternative wording: "LD", "Data
      // Integrity" and the legend after the rows (text only).
      {"pr cc pi", bundledMachine(3), 255, "c0_show_schedules_oem3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    std::vector<std::string> args = showLine(c.words);
    testsupport::RunResult text = run(c.machine, args);
    EXPECT_EQ(text.exitCode, c.exitCode) << text.out;
    EXPECT_EQ(text.err, "");
    EXPECT_GOLDEN(text.out, std::string("tolmar/words/") + c.golden + ".txt");
    args.push_back("J");
    testsupport::RunResult json = run(c.machine, args);
    EXPECT_EQ(json.exitCode, c.exitCode) << json.out;
    EXPECT_GOLDEN(json.out, std::string("tolmar/words/") + c.golden + ".json");
    EXPECT_NO_THROW((void)nlohmann::json::parse(json.out)) << json.out;
  }
}

// The documents read the record: one field changed changes the JSON at that
// row's value and nowhere else.
TEST_F(PropertyWordGoldenTest, OneFieldChangesOneValue) {
  std::vector<std::string> args = showLine(kSettingWords);
  args.push_back("J");
  testsupport::RunResult base = run(capableMachine(30), args);
  testsupport::RunResult changed = run(capableMachine(77), args);
  ASSERT_EQ(changed.exitCode, 0) << changed.out;
  const auto before = nlohmann::json::parse(base.out);
  const auto after = nlohmann::json::parse(changed.out);
  const auto& rowsBefore = before["Controllers"][0]["Response Data"]["Controller Properties"];
  const auto& rowsAfter = after["Controllers"][0]["Response Data"]["Controller Properties"];
  ASSERT_EQ(rowsBefore.size(), rowsAfter.size());
  for (size_t i = 0; i < rowsBefore.size(); ++i) {
    SCOPED_TRACE(rowsBefore[i].dump());
    if (rowsBefore[i]["Ctrl_Prop"] == "Rebuildrate") {
      EXPECT_EQ(rowsBefore[i]["Value"], "30%");
      EXPECT_EQ(rowsAfter[i]["Value"], "77%");
    } else {
      EXPECT_EQ(rowsBefore[i], rowsAfter[i]);
    }
  }
}

}  // namespace

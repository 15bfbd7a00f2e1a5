#include "velkor/cli/display/VersionsSection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "tests/support/TempDir.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {
namespace {

class BackupController : public Adapter {
 public:
  BackupController() {
    setFeatures(std::make_unique<AdapterFeatures>());
    buStatus_ = static_cast<decltype(buStatus_)>(2);
    buStorageStatus_ = static_cast<decltype(buStorageStatus_)>(2);
    buFuelStatus_ = static_cast<decltype(buFuelStatus_)>(6);
    buFuelPresentTemperature_ = static_cast<decltype(buFuelPresentTemperature_)>(31);
    buFuelLifeTimeMinTemperature_ = static_cast<decltype(buFuelLifeTimeMinTemperature_)>(18);
    buFuelLifeTimeMaxTemperature_ = static_cast<decltype(buFuelLifeTimeMaxTemperature_)>(44);
    buFuelLifeTimeMaxVoltage_ = static_cast<decltype(buFuelLifeTimeMaxVoltage_)>(5000);
    buFuelLifeTimeEstimate_ = 400;
  }
  void fuel(int status, int code) {
    buFuelStatus_ = static_cast<decltype(buFuelStatus_)>(status);
    buErrorCode_ = static_cast<uint16_t>(code);
  }
  void overall(int status) { buStatus_ = static_cast<decltype(buStatus_)>(status); }
  void lifeMinTemperature(int t) {
    buFuelLifeTimeMinTemperature_ = static_cast<decltype(buFuelLifeTimeMinTemperature_)>(t);
  }
  void lifeEstimate(int days) { buFuelLifeTimeEstimate_ = days; }
  void battery(int status, int full, int remaining, int draw) {
    batStatus_ = static_cast<decltype(batStatus_)>(status);
    batFullCapacity_ = static_cast<decltype(batFullCapacity_)>(full);
    batRemainingCapacity_ = static_cast<decltype(batRemainingCapacity_)>(remaining);
    batCurrentDraw_ = draw;
  }
  void fenlowPower(int status) {
    fenlowBackupPowerStatus_ = static_cast<decltype(fenlowBackupPowerStatus_)>(status);
  }
};

class BackupPower : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    std::snprintf(logFilePath, sizeof logFilePath, "%s/", dir_.path().c_str());
  }
  void TearDown() override { resetGlobals(); }
  template <typename F>
  std::string capture(F print) {
    StringDisplayStream s;
    CONFIGOUT = &s;
    print();
    CONFIGOUT = standardOutputStream();
    return s.text();
  }
  testsupport::TempDir dir_;
};

TEST_F(BackupPower, CacheBackupUnitBlocks) {
  BackupController full;
  full.setFeature(featSuperCapTempThreshold, 1);
  full.setFeature(featSuperCapLifeEstimation, 1);
  full.setFeature(featSuperCapLearnStatus, 1);
  BackupController absent;
  absent.overall(0);
  BackupController fatal;
  fatal.fuel(4, 5);
  BackupController missing;
  missing.fuel(0, 0);
  std::string all = capture([&] {
    printFenlowBackup(&full);
    printFenlowBackup(&absent);
    printFenlowBackup(&fatal);
    printFenlowBackup(&missing);
  });
  EXPECT_GOLDEN(all, "velkor/display/backup_unit.txt");
  EXPECT_NE(all.find("Supercap Status                      : Fatal (Code: 5)\n"),
            std::string::npos);
  std::string events = testsupport::readFile(dir_.path() / "OryxEvt.log");
  EXPECT_NE(events.find("Code Backup Unit:0\n"), std::string::npos);
  EXPECT_NE(events.find("Code Backup Unit:5\n"), std::string::npos);
}

TEST_F(BackupPower, LifeTimeAndTemperatureLines) {
  struct Case {
    int days;
    const char* text;
  } cases[] = {{400, "1 Year, 1 Month"},
               {30, "0 Year, 1 Month"},
               {365, "1 Year, 0 Month"},
               {2920, "8 Years, 0 Month"},
               {2921, nullptr},
               {20, nullptr},
               {0, nullptr}};
  for (const Case& c : cases) {
    BackupController a;
    a.setFeature(featSuperCapLifeEstimation, 1);
    a.lifeEstimate(c.days);
    std::string text = capture([&] { printFenlowBackup(&a); });
    size_t at = text.find("Estimated Life-time");
    EXPECT_EQ(at != std::string::npos, c.text != nullptr) << c.days;
    if (c.text) {
      EXPECT_NE(text.find(std::string(": ") + c.text + "\n", at), std::string::npos);
    }
  }
  BackupController a;
  a.lifeMinTemperature(65535);
  std::string text = capture([&] { printFenlowBackup(&a); });
  EXPECT_EQ(text.find("Life-time Temperature Recorded"), std::string::npos);
  EXPECT_EQ(text.find("(Min/Max)"), std::string::npos);
}

TEST_F(BackupPower, Battery) {
  BackupController a;
  a.battery(5, 1000, 1200, 0);
  std::string text = capture([&] { printBattery(&a); });
  EXPECT_NE(text.find("Capacity remaining                         : 100 percent\n"),
            std::string::npos);
  EXPECT_NE(text.find(": 0 days, 0 hours, 0 minutes\n"), std::string::npos);
  a.battery(5, 1000, 500, 250);
  text = capture([&] { printBattery(&a); });
  EXPECT_NE(text.find(": 0 days, 20 hours, 0 minutes\n"), std::string::npos);
  a.battery(6, 1000, 500, 250);
  text = capture([&] { printBattery(&a); });
  EXPECT_EQ(text.substr(text.find("   Status")), "   Status" + std::string(37, ' ') + ": Failed\n");
}

TEST_F(BackupPower, Texts) {
  EXPECT_STREQ(getBUStatusString(-1), "Invalid");
  EXPECT_STREQ(getBUStatusString(8), "Health Dead");
  EXPECT_STREQ(getBuLearnStatusString(10), "Unknown");
  EXPECT_STREQ(getFenlowBackupHardwareErrorString(4), "Unknown");
  EXPECT_STREQ(getFenlowBackupHardwareErrorString(8), "NAND Erase Error");
  EXPECT_STREQ(getFenlowBackupPowerstatusString(0), "Unintialized");
  BackupController a;
  a.fenlowPower(5);
  EXPECT_STREQ(getFenlowBackupBatteryStatusString(3, &a), "Disconnected");
  a.fenlowPower(1);
  EXPECT_STREQ(getFenlowBackupBatteryStatusString(3, &a), "No Battery Connected");
  EXPECT_STREQ(getFenlowBackupBatteryStatusString(0, &a), "Failed");
}

}  // namespace
}  // namespace velkor::cli

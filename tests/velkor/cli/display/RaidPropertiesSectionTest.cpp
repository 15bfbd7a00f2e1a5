#include "velkor/cli/display/RaidPropertiesSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {
namespace {

class RaidController : public Adapter {
 public:
  explicit RaidController(bool vantle) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
    setLimit(kLimitMaxLogicalDrives, 8);
    setLimit(kLimitMaxSimpleVolumes, 0);
  }
  void stripes(int min, int max) {
    minimumRaid01StripeSize_ = static_cast<decltype(minimumRaid01StripeSize_)>(min);
    maxRaid01StripeSize_ = static_cast<decltype(maxRaid01StripeSize_)>(max);
  }
  void hba() {
    setFeature(featHBAMode, 1);
    functionalMode_ = static_cast<EnumFunctionalMode>(2);
  }
  void ofa(int delay, int percent) {
    setFeature(featOFASupport, 1);
    oFADelayTimeRemaining_ = static_cast<decltype(oFADelayTimeRemaining_)>(delay);
    oFAPercentage_ = static_cast<decltype(oFAPercentage_)>(percent);
  }
  void relaxed(bool active, bool pending) {
    activePCIeRelaxedOrdering_ = active;
    pendingPCIeRelaxedOrdering_ = pending;
  }
};

class StateDrive : public LogicalDrive {
 public:
  StateDrive(uint64_t id, int state) {
    getAddr2().setLogicalDriveID(id);
    state_ = static_cast<EnumLogicalDeviceState>(state);
  }
};

template <typename F>
std::string captureRaid(F print) {
  StringDisplayStream s;
  CONFIGOUT = &s;
  print();
  CONFIGOUT = standardOutputStream();
  return s.text();
}

TEST(RaidProperties, CountsAndPolicies) {
  resetGlobals();
  RaidController a(false);
  int id = 0;
  for (int state : {1, 3, 7, 11, 2}) a.addChild(new StateDrive(id++, state));
  a.addChild(new StateDrive(8, 1));  // at the limit: not counted
  std::string text = captureRaid([&] { printAdapterRaidProperties(&a); });
  EXPECT_NE(text.find("Logical devices/Failed/Degraded            : 5/1/2\n"), std::string::npos)
      << text;
  controllerMode = 3;
  EXPECT_EQ(captureRaid([&] { printAdapterRaidProperties(&a); }), "");
  resetGlobals();
  RaidController h(true);
  h.hba();
  std::string hbaText = captureRaid([&] { printAdapterRaidProperties(&h); });
  EXPECT_EQ(hbaText.find("Logical devices"), std::string::npos);
  EXPECT_NE(hbaText.find("Spare Activation Mode                      : Not Applicable"),
            std::string::npos);
  RaidController v(true);
  EXPECT_GOLDEN(
      text + "====\n" + hbaText + "====\n" + captureRaid([&] { printAdapterRaidProperties(&v); }),
      "velkor/display/raid_properties.txt");
  a.deleteAllChildren();
}

TEST(RaidProperties, LevelAndStripeLists) {
  RaidController a(true);
  EXPECT_EQ(getSupportedRAIDLevelString(&a), "");
  for (FeatureEnum f : {featRaid0, featRaid1, featRaid5, featRaid10}) a.setFeature(f, 1);
  a.setFeature(featRaid6, 2);  // set, but not 1: not listed
  EXPECT_EQ(getSupportedRAIDLevelString(&a), "0, 1, 5, 10");
  struct Case {
    int min, max;
    const char* text;
  } cases[] = {
      {16, 1024, "16 KB, 32 KB, 64 KB, 128 KB, 256 KB, 512 KB"},
      {8, 8192, "8 KB, 16 KB, 32 KB, 64 KB, 128 KB, 256 KB, 512 KB, 1024 KB, 2048 KB, 4096 KB"},
      {64, 64, ""},
      {0, 1024, ""},
  };
  for (const Case& c : cases) {
    a.stripes(c.min, c.max);
    EXPECT_EQ(getSupportedStripeSizeString(&a), c.text) << c.min;
  }
}

TEST(RaidProperties, FirmwareActivationAndRelaxedOrdering) {
  RaidController a(true);
  a.ofa(0, 40);
  std::string text = captureRaid([&] { printOFAInformation(&a); });
  EXPECT_EQ(text.find("Delay Time Remaining"), std::string::npos);
  EXPECT_NE(text.find("Percentage Complete"), std::string::npos);
  a.ofa(12, 0x7FFFFFFF);
  text = captureRaid([&] { printOFAInformation(&a); });
  EXPECT_NE(text.find("Delay Time Remaining"), std::string::npos);
  EXPECT_EQ(text.find("Percentage Complete"), std::string::npos);
  a.relaxed(true, true);
  EXPECT_NE(captureRaid([&] {
              printPCIeRelaxedOrderingSettingsInfo(&a);
            }).find("Pending PCIe Relaxed Ordering              : Not Applicable"),
            std::string::npos);
  a.relaxed(true, false);
  EXPECT_NE(captureRaid([&] {
              printPCIeRelaxedOrderingSettingsInfo(&a);
            }).find("Pending PCIe Relaxed Ordering              : Disabled"),
            std::string::npos);
  RaidController plain(false);
  EXPECT_EQ(captureRaid([&] { printOFAInformation(&plain); }), "");
  EXPECT_EQ(captureRaid([&] { printAdapterCtrlAProperties(&plain); }), "");
  plain.setFeature(featCtrlASettings, 1);
  EXPECT_NE(captureRaid([&] { printAdapterCtrlAProperties(&plain); }).find("Backplane Mode"),
            std::string::npos);
  EXPECT_NE(captureRaid([&] { printAdapterFeaturesInfo(&plain); }).find("Senitize Settings"),
            std::string::npos);
}

}  // namespace
}  // namespace velkor::cli

#include "velkor/model/TemperatureSensor.h"

namespace velkor::cli {
namespace {

class SensorController : public Adapter {
 public:
  explicit SensorController(int count) {
    setFeatures(std::make_unique<AdapterFeatures>());
    numberOfTemperatureSensors_ = count;
  }
};

TEST(TemperatureSensors, OneGroupPerSensor) {
  SensorController none(0);
  EXPECT_EQ(captureRaid([&] { printTemperatureSensorInformation(&none); }), "");
  SensorController three(3);
  for (int i = 0; i < 3; ++i) {
    auto* s = new TemperatureSensor();
    s->sensorID = i;
    s->currentValue = 40 + i;
    s->maxValueSincePowerOn = 50 + i;
    s->temperatureSensorLocation = i;
    three.addChild(s);
  }
  std::string text = captureRaid([&] { printTemperatureSensorInformation(&three); });
  EXPECT_GOLDEN(text, "velkor/display/temperature_sensors.txt");
  size_t groups = 0;
  for (size_t at = text.find("Sensor ID"); at != std::string::npos;
       at = text.find("Sensor ID", at + 1)) {
    ++groups;
  }
  EXPECT_EQ(groups, 3u);
  three.deleteAllChildren();
}

}  // namespace
}  // namespace velkor::cli

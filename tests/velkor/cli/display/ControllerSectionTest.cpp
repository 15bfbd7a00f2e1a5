#include "velkor/cli/display/ControllerSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"

namespace velkor::cli {
namespace {

// A controller whose stored properties the test sets directly.
class FixtureController : public Adapter {
 public:
  explicit FixtureController(bool vantle) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
    setFeature(featHeatSensor, 1);
    std::snprintf(deviceVendor_, sizeof deviceVendor_, "%s", "Acme");
    std::snprintf(deviceName_, sizeof deviceName_, "%s", "RAID 8i");
    std::snprintf(serialNumString_, sizeof serialNumString_, "%s", "ab12cd34");
    std::snprintf(controllerWWN_, sizeof controllerWWN_, "%s", "50000d1e0012ab00");
    physicalSlot_ = 2;
    hSTemperature_ = 47;
    hSThresholdWarning_ = 60;
    hSThresholdHi_ = 70;
    hSThresholdDead_ = 80;
    hSThresholdMaxContinous_ = 50;
    hostBusType_ = 3;
    hostBusTypeVersion_ = 3.0f;
    hostBusSpeed_ = 8000;
    hostBusLinkWidth_ = 8;
    pciDeviceID_ = 0x28F;
    pciAddress_ = "0:3:0:0";
    numberOfPorts_ = "2";
    internalPortCount_ = "2";
    externalPortCount_ = "0";
    primaryBootVolume_ = "Logical drive 0";
    secondaryBootVolume_ = "Not Applicable";
    driverName_ = "vantlepqi";
    queueDepth_ = static_cast<EnumQueueDepth>(0);
  }
  void status(int s, int state) {
    setAdapterStatus(static_cast<EnumControllerStatus>(s));
    setAdapterState(static_cast<EnumControllerState>(state));
  }
  void lockupCode(const char* code) { failedControllerLockupCode_ = code; }
  void temperatureC(long t) { hSTemperature_ = t; }
  void cachePreserved(int percent) {
    setFeature(featDDRCachePreservation, 1);
    dDRCacheState_ = 1;
    totalDDRCachePreservedPercentage_ = percent;
  }
  void stayAwake(int start, int end, int days) {
    pMStayAwakeMainEnabled_ = true;
    pMStayAwakeStart_ = start;
    pMStayAwakeEnd_ = end;
    pMStayAwakeDays_ = static_cast<uint8_t>(days);
  }
  void bus(int type, float version) {
    hostBusType_ = type;
    hostBusTypeVersion_ = version;
  }
};

std::string shownController(const Adapter& a) {
  StringDisplayStream s;
  CONFIGOUT = &s;
  printAdapter(&a);
  CONFIGOUT = standardOutputStream();
  return s.text();
}

std::string controllerValue(const std::string& text, const std::string& label) {
  size_t at = text.find("   " + label + " ");
  if (at == std::string::npos) return "<absent>";
  size_t colon = text.find(": ", at);
  return text.substr(colon + 2, text.find('\n', colon) - colon - 2);
}

TEST(ControllerSection, BlocksAgainstGolden) {
  FixtureController plain(false);
  plain.stayAwake(90, 1439, 0x41);
  FixtureController vantle(true);
  EXPECT_GOLDEN(shownController(plain) + "====\n" + shownController(vantle),
                "velkor/display/controller.txt");
}

TEST(ControllerSection, HealthHead) {
  struct Case {
    int status, state;
    const char* lockup;
    bool vantle;
    std::string expected;  // the block up to the first property line after the head
  } cases[] = {
      {1, 0, "", false, "Controller Status|Failed"},
      {1, 1, "", false, "Controller Status|Failed;Controller State|Cache Problem Detected;+"},
      {9, 0, "Not Applicable", false,
       "Controller Status|Controller Lockup Error;Recommended Action|Run savesupportarchive. "
       "Please restart the server. Install the latest version of controller firmware. If the "
       "condition persists, please contact Tolvex support."},
      {9, 255, "0x1A2B", false,
       "Controller Status|Controller Lockup Error;Lockup Code|0x1A2B;Recommended Action|Run "
       "savesupportarchive. Please restart the server. Install the latest version of controller "
       "firmware. If the condition persists, please contact Tolvex support."},
      {13, 0, "", false, "Controller Status|Communication failed"},
      {13, 0, "", true,
       "Controller Status|Communication failed;Recommended Action|The controller is not "
       "responding to configuration commands. Please restart the system."},
  };
  for (const Case& c : cases) {
    FixtureController a(c.vantle);
    a.status(c.status, c.state);
    a.lockupCode(c.lockup);
    std::string text = shownController(a);
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      size_t colon = line.find(": ");
      std::string label = line.substr(3, colon - 3);
      label.erase(label.find_last_not_of(' ') + 1);
      if (label == "Controller Mode" || label == "Channel description") {
        parts.push_back("+");
        break;
      }
      parts.push_back(label + "|" + line.substr(colon + 2));
    }
    std::string summary;
    for (const std::string& p : parts) summary += (summary.empty() ? "" : ";") + p;
    EXPECT_EQ(summary, c.expected) << c.status << "/" << c.state;
  }
}

TEST(ControllerSection, ValuesAndConditions) {
  FixtureController a(false);
  a.cachePreserved(40);
  std::string text = shownController(a);
  EXPECT_EQ(controllerValue(text, "Controller Status"), "Cache Preserved (40 percent)");
  EXPECT_EQ(controllerValue(text, "Temperature"), "47 C/ 116 F (Normal)");
  EXPECT_EQ(controllerValue(text, "Controller Serial Number"), "AB12CD34");
  EXPECT_EQ(controllerValue(text, "Controller World Wide Name"), "50000D1E0012AB00");
  EXPECT_EQ(controllerValue(text, "Host bus type"), "PCIe 3.0");
  EXPECT_EQ(controllerValue(text, "Installed memory"), "Not Applicable");
  struct Temperature {
    bool vantle;
    long t;
    const char* status;
  } temperatures[] = {
      {true, 50, "Maximum Continuous Temperature"},
      {true, 55, "Abnormal"},
      {true, 65, "Warning"},
      {true, 75, "Caution"},
      {true, 85, "Dead"},
      {true, -3, "Normal"},
      {false, 55, "Normal"},
      {false, 70, "Abnormal"},
  };
  for (const Temperature& c : temperatures) {
    FixtureController t(c.vantle);
    t.temperatureC(c.t);
    std::string v = controllerValue(shownController(t), "Temperature");
    EXPECT_NE(v.find(std::string("(") + c.status + ")"), std::string::npos) << c.t << " " << v;
  }
  FixtureController cold(false);
  cold.temperatureC(-3);
  EXPECT_EQ(controllerValue(shownController(cold), "Temperature"), "-3 C/ 27 F (Normal)");
  struct Bus {
    int type;
    float version;
    const char* text;
  } buses[] = {
      {3, 0.0f, "PCIe"}, {3, 4.0f, "PCIe 4.0"}, {7, 0.0f, "<absent>"}, {-1, 0.0f, "<absent>"}};
  for (const Bus& b : buses) {
    FixtureController x(false);
    x.bus(b.type, b.version);
    EXPECT_EQ(controllerValue(shownController(x), "Host bus type"), b.text) << b.type;
  }
  FixtureController v(true);
  std::string vt = shownController(v);
  EXPECT_EQ(controllerValue(vt, "PCI Address (Domain:Bus:Device:Function)"), "0:3:0:0");
  EXPECT_EQ(controllerValue(vt, "Queue Depth"), "Automatic");
  EXPECT_EQ(controllerValue(vt, "Primary Boot Volume"), "Logical drive 0");
  EXPECT_EQ(controllerValue(vt, "Secondary Boot Volume"), "None");
  EXPECT_EQ(controllerValue(vt, "Controller Alarm"), "<absent>");
}

TEST(ControllerSection, Helpers) {
  char buf[40];
  struct Time {
    unsigned long minutes;
    const char* text;
  } times[] = {{0, "0000"}, {5, "0005"}, {90, "0130"}, {1439, "2359"}};
  for (const Time& t : times) {
    stayawakeTimeString(t.minutes, buf);
    EXPECT_STREQ(buf, t.text);
  }
  stayawakeDayString(0x41, buf);
  EXPECT_STREQ(buf, "sun, sat");
  stayawakeDayString(0x7F, buf);
  EXPECT_STREQ(buf, "sun, mon, tue, wed, thu, fri, sat");
  stayawakeDayString(0x80, buf);
  EXPECT_STREQ(buf, "");
  FixtureController none(false);
  EXPECT_STREQ(getAdapterChannelType(&none), "Unknown");
  EXPECT_FALSE(isSASAdapter(&none));
}

}  // namespace
}  // namespace velkor::cli

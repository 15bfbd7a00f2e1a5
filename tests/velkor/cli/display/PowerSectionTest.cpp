#include "velkor/cli/display/PowerSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {
namespace {

class PowerController : public Adapter {
 public:
  PowerController(bool vantle, bool power, bool survival) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
    setFeature(featPowerModeSupport, power ? 1 : 0);
    setFeature(featSurvivalModeSupport, survival ? 1 : 0);
    controllerPowerConsumption_ = "5200";
    controllerPowerMode_ = static_cast<decltype(controllerPowerMode_)>(2);
    controllerPowerModeOperational_ = static_cast<decltype(controllerPowerModeOperational_)>(3);
    controllerSurvivalMode_ = static_cast<decltype(controllerSurvivalMode_)>(1);
    i2cAddress_ = 0x6A;
  }
  void consumption(const char* text) { controllerPowerConsumption_ = text; }
  void i2c(bool get, bool oob, bool enabled) {
    setFeature(featI2CGetSupport, get ? 1 : 0);
    setFeature(featOOBInterfaceSettingSupport, oob ? 1 : 0);
    i2cEnabled_ = enabled;
  }
  void oob(int active, int pending) {
    oOBInterface_ = static_cast<decltype(oOBInterface_)>(active);
    pendingOOBInterface_ = static_cast<decltype(pendingOOBInterface_)>(pending);
    pendingI2cAddress_ = 0x20;
  }
};

template <typename F>
std::string capture(F print) {
  StringDisplayStream s;
  CONFIGOUT = &s;
  print();
  CONFIGOUT = standardOutputStream();
  return s.text();
}

TEST(PowerSection, SubSectionsAgainstGolden) {
  PowerController v(true, true, true);
  PowerController notAvailable(true, false, true);
  notAvailable.consumption("not available");
  PowerController plain(false, true, true);
  PowerController i2cOn(true, false, false);
  i2cOn.i2c(true, false, true);
  PowerController i2cOff(true, false, false);
  i2cOff.i2c(true, false, false);
  PowerController both(true, false, false);
  both.i2c(true, true, true);
  PowerController oob(true, false, false);
  oob.oob(2, 1);
  std::string all = capture([&] {
    printAdapterPowerInfo(&v);
    printAdapterPowerInfo(&notAvailable);
    printAdapterPowerInfo(&plain);  // not V: nothing
    printAdapterI2CSettings(&i2cOn);
    printAdapterI2CSettings(&i2cOff);
    printAdapterI2CSettings(&both);  // shown in the out-of-band sub-section instead
    printOOBInterfaceSettingsInfo(&oob);
  });
  EXPECT_GOLDEN(all, "velkor/display/power_i2c_oob.txt");
  EXPECT_NE(all.find(": 5200 milliWatts \n"), std::string::npos);
  EXPECT_NE(all.find(": not available\n"), std::string::npos);
  EXPECT_NE(all.find(": 0x6A\n"), std::string::npos);
}

TEST(PowerSection, TimeAndPowerStateTexts) {
  struct Span {
    unsigned long minutes;
    const char* text;
  } spans[] = {{0, "never"},  {45, "45m"}, {59, "59m"},    {60, "1h"},
               {61, "1h,1m"}, {120, "2h"}, {135, "2h,15m"}};
  for (const Span& s : spans) {
    char buf[24];
    timeString(s.minutes, buf);
    EXPECT_STREQ(buf, s.text) << s.minutes;
  }
  struct States {
    unsigned long mask;
    bool nonSpinning;
    const char* text;
  } states[] = {
      {3, false, "Full rpm,Powered off,Reduced rpm"},
      {1, true, "Full power,Powered off"},
      {2, true, "Full power,Powered off,Standby"},
      {0, false, "Full rpm"},
      {4, false, "Not Applicable (SMART poll is disabled on the controller)"},
  };
  for (const States& s : states) {
    char text[64] = "";
    getPowerMgtSupportedStatesString(s.mask, text, s.nonSpinning);
    EXPECT_STREQ(text, s.text) << s.mask;
  }
}

}  // namespace
}  // namespace velkor::cli

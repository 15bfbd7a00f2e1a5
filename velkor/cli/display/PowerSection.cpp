#include "velkor/cli/display/PowerSection.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {

namespace {

std::string hex(long value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(value));
  return buf;
}

void box(const char* title) {
  std::string dashes = "   " + std::string(25, '-') + "\n";
  CONFIGOUT->write(dashes + "   " + title + "\n" + dashes);
}

}  // namespace

void printAdapterPowerInfo(const Adapter* a) {
  if (a == nullptr || a->getFeature(featVantleArrayController) != 1) return;
  bool survival = a->getFeature(featSurvivalModeSupport) == 1;
  if (a->getFeature(featPowerModeSupport) == 1 || survival) {
    printSubSectionHeader("Power Settings");
    std::string consumption = a->getControllerPowerConsumption();
    if (strcasecmp(consumption.c_str(), "Not Available") != 0) {
      printProperty("Power Consumption", consumption + " milliWatts ");
    } else {
      printProperty("Power Consumption", consumption);
    }
    long mode = static_cast<long>(a->getControllerPowerMode());
    long operational = static_cast<long>(a->getControllerPowerModeOperational());
    printProperty("Current Power Mode", getPowerModeString(mode));
    printProperty("Pending Power Mode",
                  operational == mode ? "Not Applicable" : getPowerModeString(operational));
  }
  if (survival) {
    printProperty("Survival Mode",
                  getSurvivalModeString(static_cast<long>(a->getControllerSurvivalMode())));
  }
}

void printAdapterI2CSettings(const Adapter* a) {
  if (a == nullptr || a->getFeature(featI2CGetSupport) != 1 ||
      a->getFeature(featOOBInterfaceSettingSupport) == 1) {
    return;
  }
  printSubSectionHeader("I2C Settings");
  printProperty("I2C Address", hex(static_cast<long>(a->geti2cAddress())));
  if (a->geti2cEnabled()) {
    printProperty("I2C Clock Speed", geti2cClockSpeed(static_cast<long>(a->geti2cClockSpeed())));
    printProperty("I2C Clock Stretching",
                  a->geti2cClockStretchingStatus() ? "Enabled" : "Disabled");
  }
}

void printOOBInterfaceSettingsInfo(const Adapter* a) {
  if (a == nullptr) return;
  auto status = [](auto v) { return getOOBPropertyStatusString(static_cast<long>(v)); };
  printSubSectionHeader("Out Of Band Interface Settings");
  long active = static_cast<long>(a->getOOBInterface());
  long pending = static_cast<long>(a->getPendingOOBInterface());
  printProperty("OOB Interface", getOOBInterfaceString(active));
  printProperty("Pending OOB Interface", getOOBInterfaceString(pending));
  printProperty("I2C Address",
                active == 2 ? "Not Applicable" : hex(static_cast<long>(a->getActiveI2cAddress())));
  printProperty("Pending I2C Address", pending == 2
                                           ? "Not Applicable"
                                           : hex(static_cast<long>(a->getPendingI2cAddress())));
  box("OBSI");
  printProperty("I2C Clock Speed",
                getOOBI2CClockSpeed(static_cast<long>(a->getActiveI2cClockSpeed())));
  printProperty("I2C Clock Stretching", status(a->getActiveI2cClockStretchingStatus()));
  printProperty("Pending I2C Clock Speed",
                getOOBI2CClockSpeed(static_cast<long>(a->getPendingI2cClockSpeed())));
  printProperty("Pending I2C Clock Stretching", status(a->getPendingI2cClockStretchingStatus()));
  box("MCTP");
  printProperty("SMBus Device Type",
                getSMBusDeviceTypeString(static_cast<long>(a->getActiveSMBusDeviceType())));
  printProperty("SMBus Channel", status(a->getActiveSMBusChannel()));
  printProperty("Static EIDs Use On Initialization", status(a->getActiveStaticEidsUsage()));
  printProperty("VDM Notification", status(a->getActiveVDMDiscoveryNotify()));
  printProperty("Pending SMBus Device Type",
                getSMBusDeviceTypeString(static_cast<long>(a->getPendingSMBusDeviceType())));
  printProperty("Pending SMBus Channel", status(a->getPendingSMBusChannel()));
  printProperty("Pending Static EIDs Use On Initialization",
                status(a->getPendingStaticEidsUsage()));
  printProperty("Pending VDM Notification", status(a->getPendingVDMDiscoveryNotify()));
}

int timeString(unsigned long minutes, char* buffer) {
  unsigned long h = minutes / 60;
  unsigned long m = minutes % 60;
  if (h == 0 && m == 0) return std::snprintf(buffer, 24, "never");
  if (h == 0) return std::snprintf(buffer, 24, "%lum", m);
  if (m == 0) return std::snprintf(buffer, 24, "%luh", h);
  return std::snprintf(buffer, 24, "%luh,%lum", h, m);
}

void getPowerMgtSupportedStatesString(unsigned long mask, char* text, bool nonSpinning) {
  std::string s = text ? text : "";
  s += nonSpinning ? "Full power" : "Full rpm";
  if (mask & 0x3) s += ",Powered off";
  if (mask & 0x2) s += nonSpinning ? ",Standby" : ",Reduced rpm";
  if (mask & 0x4) s = "Not Applicable (SMART poll is disabled on the controller)";
  std::snprintf(text, 64, "%s", s.c_str());
}

}  // namespace velkor::cli

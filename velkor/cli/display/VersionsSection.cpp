#include "velkor/cli/display/VersionsSection.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Output.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {

namespace {

// The model name of the backup-unit kit of this product line.
constexpr const char* kBackupUnitType = "Supercapacitor Backup Module";
constexpr int kUnknownReading = 65535;

template <size_t N>
const char* pickText(const char* const (&table)[N], int value, const char* fallback) {
  return value >= 0 && value < static_cast<int>(N) && table[value] ? table[value] : fallback;
}

void at(unsigned level, const char* label, const std::string& value) {
  printProperty(label, value, level);
}

std::string withBuild(const char* version, uint64_t build) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s (%u)", version ? version : "", static_cast<unsigned>(build));
  return buf;
}

std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n < 2 ? one : many);
}

void lifeTime(const Adapter* a) {
  int t = static_cast<int>(a->getBuFuelLifeTimeEstimate());
  if (t < 1 || t > 2920) return;
  int years = t / 365;
  int months = (t % 365) / 30;
  if (years == 0 && months == 0) return;
  at(3, "Estimated Life-time",
     plural(years, "Year", "Years") + ", " + plural(months, "Month", "Months"));
}

void supercap(const Adapter* a, int fuel) {
  at(3, "Supercap Status", getBUStatusString(fuel));
  CONFIGOUT->write("\n");
  char field[64];
  getFormattedString(3, std::string(56, '-').c_str(), 47, field);
  std::string dashes = std::string(field) + "\n";
  getFormattedString(3, "Supercap Information", 47, field);
  CONFIGOUT->write(dashes + field + "\n" + dashes);
  at(3, "Current Temperature",
     std::to_string(static_cast<int>(a->getBuFuelPresentTemperature())) + " deg C");
  if (a->getFeature(featSuperCapTempThreshold) != 0) {
    at(3, "Threshold Temperature",
       std::to_string(static_cast<int>(a->getBuFuelTemperatureThreshold())) + " deg C");
  }
  int minT = static_cast<int>(a->getBuFuelLifeTimeMinTemperature());
  int maxT = static_cast<int>(a->getBuFuelLifeTimeMaxTemperature());
  if (minT != kUnknownReading && maxT != kUnknownReading) {
    getFormattedString(3, "Life-time Temperature Recorded", 47, field);
    CONFIGOUT->write(std::string(field) + "\n");
    at(3, "(Min/Max)", std::to_string(minT) + " deg C/ " + std::to_string(maxT) + " deg C");
  }
  CONFIGOUT->write("\n");
  at(3, "Voltage(Present/Max)",
     std::to_string(static_cast<uint16_t>(a->getBuFuelPresentVoltage())) + " mV/ " +
         std::to_string(static_cast<uint16_t>(a->getBuFuelMaxVoltage())) + " mV");
  if (static_cast<int>(a->getBuFuelLifeTimeMaxVoltage()) != kUnknownReading) {
    at(3, "Life-time Max Voltage Recorded",
       std::to_string(static_cast<int>(a->getBuFuelLifeTimeMaxVoltage())) + " mV");
  }
  CONFIGOUT->write("\n");
  at(3, "Current Drawn(Present/Max)",
     std::to_string(static_cast<int16_t>(a->getBuFuelCurrentDraw())) + " mA/ " +
         std::to_string(static_cast<uint16_t>(a->getBuFuelMaxCurrentDraw())) + " mA");
  at(3, "Health", std::to_string(static_cast<int>(a->getBuHealth())) + " percent");
  if (a->getFeature(featSuperCapLifeEstimation) != 0) {
    at(3, "Charge Level", std::to_string(static_cast<int>(a->getBuFuelChargeLevel())) + " percent");
    lifeTime(a);
    std::string serial = a->getBuFuelSerialNumber() ? a->getBuFuelSerialNumber() : "";
    if (!serial.empty()) at(3, "Serial Number", serial);
  }
  if (a->getFeature(featSuperCapLearnStatus) == 1) {
    CONFIGOUT->write("\n");
    at(3, "Learn Status", getBuLearnStatusString(static_cast<int>(a->getBuLearnStatus())));
    uint16_t next = static_cast<uint16_t>(a->getBuTimeToScheduledLearn());
    if (next != 0) at(3, "Next Scheduled Learn Cycle", std::to_string(next) + " hours");
    CONFIGOUT->write("\n");
    at(3, "Present Capacitance",
       std::to_string(static_cast<uint16_t>(a->getBuFuelPresentCapacitance())) + " farads");
  }
}

}  // namespace

const char* getBUStatusString(int status) {
  static const char* const kTexts[] = {"Not Present",   "Not Ready",  "Ready",
                                       "Failed",        "Fatal",      "Preparing",
                                       "Health Normal", "Health Low", "Health Dead"};
  return pickText(kTexts, status, "Invalid");
}

const char* getBuLearnStatusString(int status) {
  static const char* const kTexts[] = {
      "Not Ready", "Idle",   "Pending", "Active, Scheduled", "Active, Requested", "Active, Manual",
      "Passed",    "Failed", "Fatal",   "Not Present"};
  return pickText(kTexts, status, "Unknown");
}

const char* getFenlowBackupPowerstatusString(int status) {
  static const char* const kTexts[] = {"Unintialized", "Disconnected", "Charging",       "Charged",
                                       "Not charged",  "Hot removed",  "Charge Timeout", "Failure"};
  return pickText(kTexts, status, "Unknown");
}

const char* getFenlowBackupHardwareErrorString(int error) {
  static const char* const kTexts[] = {
      "No Error",        "Disconnected",           "Region Error",       "Enable Protection Error",
      nullptr,           "Set Preservation Error", "Charge Start Error", "Check Preservation Error",
      "NAND Erase Error"};
  return pickText(kTexts, error, "Unknown");
}

const char* getFenlowBackupBatteryStatusString(int status, const Adapter* adapter) {
  switch (status) {
    case 1:
      return "Ok";
    case 2:
      return "Not Fully Charged";
    case 0:
      return "Failed";
    default:
      break;
  }
  int power = adapter ? static_cast<int>(adapter->getFenlowBackupPowerStatus()) : -1;
  if (power == 5) return "Disconnected";
  if (power == 7) return "Failure";
  if (power == 1) return "No Battery Connected";
  return "Unknown";
}

void printVersions(const Adapter* a) {
  if (a == nullptr) return;
  printSubSectionHeader("Controller Version Information");
  bool v = a->getFeature(featVantleArrayController) == 1;
  if (a->isInstanceOf("VelkAdapter")) {
    if (v) {
      at(1, "Firmware", a->getFirmwareVersion());
      at(1, "Driver", a->getDeviceDriverVersion());
      at(1, "Hardware Revision", a->getHardwareRevision());
      return;
    }
    at(1, "BIOS", withBuild(a->getBiosVersion(), a->getBiosBuildNum()));
    at(1, "Firmware", withBuild(a->getFirmwareVersion(), a->getFwBuildNum()));
    at(1, "Driver", withBuild(a->getDeviceDriverVersion(), a->getDriverBuildNum()));
    at(1, "Boot Flash", withBuild(a->getFirmwareBootVersion(), a->getFwBootBuildNum()));
    if (a->getFeature(featCpldUpdate) != 0) {
      at(1, "CPLD (Load version/ Flash version)",
         std::to_string(static_cast<int>(a->getCpldLoadVersion())) + "/ " +
             std::to_string(static_cast<int>(a->getCpldFlashVersion())));
    }
    if (a->getFeature(featSeepromVersion) != 0) {
      int flash = static_cast<int>(a->getSeepromFlashVersion());
      at(1, "SEEPROM (Load version/ Flash version)",
         flash == 255 ? std::string("Not Applicable")
                      : std::to_string(static_cast<int>(a->getSeepromLoadVersion())) + "/ " +
                            std::to_string(flash));
    }
    if (a->getFeature(featFctCustInitStringVersion) != 0) {
      char hex[24];
      std::snprintf(hex, sizeof hex, "0x%x",
                    static_cast<unsigned>(a->getFctCustInitStringVersion()));
      at(1, "FCT Custom Init String Version", hex);
    }
    return;
  }
  if (a->isInstanceOf("OrlikAdapter")) {
    std::vector<RaidObject*> channels;
    a->getChildren(channels, "Channel", true, true);
    RaidObject* first = channels.empty() ? nullptr : channels.front();
    if (first != nullptr && first->isInstanceOf("OrlikSASChannel")) {
      at(1, "BIOS", a->getBiosVersion());
      at(1, "Driver", a->getDeviceDriverVersion());
    } else if (first != nullptr && first->isInstanceOf("OrlikSataOnSASChannel")) {
      at(1, "BIOS", "Not Supported");
      at(1, "Driver", a->getDeviceDriverVersion());
    } else {
      at(1, "BIOS", "Not Supported");
      at(1, "Driver", "Not Supported");
    }
  }
}

void printBLBU(const Adapter* a) {
  if (a == nullptr) return;
  printSubSectionHeader("Controller QVD Information");
  static const char* const kTexts[] = {"QVD Status Unknown", "QVD Optimal",
                                       "QVD Charging / Not Ready", "QVD Failed",
                                       "QVD not installed"};
  int status = static_cast<int>(a->getBLBUStatus());
  if (status >= 0 && status <= 4) at(1, "Status", kTexts[status]);
}

void printFenlowBackup(const Adapter* a) {
  if (a == nullptr) return;
  CONFIGOUT->write("\n");
  printSubSectionHeader("Controller Cache Backup Unit Information");
  CONFIGOUT->write("\n");
  int overall = static_cast<int>(a->getBuStatus());
  at(1, " Overall Backup Unit Status", getBUStatusString(overall));
  uint16_t code = static_cast<uint16_t>(a->getBuErrorCode());
  if (overall != 0) {
    if (a->getFeature(featVantleArrayController) != 1) {
      CONFIGOUT->write("\n");
      at(3, "Backup Unit Type", kBackupUnitType);
      at(3, "Non-Volatile Storage Status",
         getBUStatusString(static_cast<int>(a->getBuStorageStatus())));
    }
    int fuel = static_cast<int>(a->getBuFuelStatus());
    if (fuel != 0 && fuel != 4) {
      supercap(a, fuel);
    } else {
      std::string status = getBUStatusString(fuel);
      if (code != 0) status += " (Code: " + std::to_string(code) + ")";
      at(3, "Supercap Status", status);
    }
  }
  if (!disableOryxLog) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s %s:%d", "Code", "Backup Unit", code);
    oryxprintf(EVENT_LOG_STREAM, entry);
  }
}

void printBattery(const Adapter* a) {
  if (a == nullptr) return;
  printSubSectionHeader("Controller Battery Information");
  static const char* const kTexts[] = {nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       "Not Installed",
                                       "Optimal",
                                       "Failed",
                                       "Charging",
                                       "Discharging",
                                       "Maintenance mode",
                                       "Charging disabled"};
  int status = static_cast<int>(a->getBatStatus());
  at(1, "Status", pickText(kTexts, status, "Unknown"));
  if (status == 4 || status == 6) return;
  at(1, "Over temperature", a->IsBatTempWarning() ? "Yes" : "No");
  uint32_t full = static_cast<uint32_t>(a->getBatFullCapacity());
  uint32_t remaining = static_cast<uint32_t>(a->getBatRemainingCapacity());
  int64_t draw = static_cast<int64_t>(a->getBatCurrentDraw());
  if (ORYX_DEBUG) {
    at(1, "Total capacity", std::to_string(full) + " mAmp/hours");
    at(1, "Capacity remaining", std::to_string(remaining) + " mAmp/hours");
    at(1, "Current draw", std::to_string(static_cast<uint32_t>(draw / 10)) + " mAmp/hours");
  }
  uint64_t percent = full == 0 ? 0 : uint64_t{remaining} * 100 / full;
  if (percent > 100) percent = 100;
  at(1, "Capacity remaining", std::to_string(percent) + " percent");
  long minutes = 0;
  if (draw != 0) {
    float hours = static_cast<float>(remaining) * 10.0f / static_cast<float>(draw);
    minutes = static_cast<long>(static_cast<double>(hours) * 60.0);
  }
  char buf[96];
  std::snprintf(buf, sizeof buf, "%ld days, %ld hours, %ld minutes", minutes / 1440,
                (minutes % 1440) / 60, minutes % 60);
  at(1, "Time remaining (at current draw)", buf);
}

void printFenlowBackupInformation(const Adapter* a) {
  if (a == nullptr) return;
  printSubSectionHeader("Fenlow Backup Information");
  at(1, "Backup Power Status",
     getFenlowBackupBatteryStatusString(static_cast<int>(a->getFenlowBackupBatteryStatus()), a));
  at(1, "Battery/Capacitor Pack Count",
     std::to_string(static_cast<uint32_t>(a->getFenlowBackupBatteryPackCount())));
  at(1, "Hardware Error",
     getFenlowBackupHardwareErrorString(static_cast<int>(a->getFenlowBackupHardWareError())));
}

}  // namespace velkor::cli

// The policies, boot and defaults sections.
#include <cstdio>
#include <string>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

const char* spareWord() {
  const char* w = Resource::getInstance().hotSpare();
  return w != nullptr ? w : "Hot Spare";
}
const char* reconWord() {
  const char* w = Resource::getInstance().reconstruction();
  return w != nullptr ? w : "Reconstruction";
}
json::String boolOnOff(bool v) { return json::String(v ? "On" : "Off"); }
json::String boolYesNo(bool v) { return json::String(v ? "Yes" : "No"); }

}  // namespace

void AdapterDataKfx::addPolicyRows(const std::string& policy, const std::string& current,
                                   const std::string& dflt, json::Object& row) {
  row["Policy"] = json::String(policy);
  row["Current"] = json::String(current);
  row["Default"] = json::String(dflt);
}

int32_t AdapterDataKfx::getShowPolicies(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowPolicies");
  json::Array table;
  json::Object row;
  int32_t st = getQvCtlrProp();
  if (st != 0) return st;
  const common::ByteView p(ctrlProp_);
  char cur[100];
  auto add = [&](const std::string& policy, const char* dflt) {
    addPolicyRows(policy, cur, dflt, row);
    table.Insert(row);
  };
  std::snprintf(cur, sizeof cur, "%d sec", bytes::get16(p, 2));
  add("Predictive Fail Poll Interval", "");
  std::snprintf(cur, sizeof cur, "%d", bytes::get16(p, 4));
  add("Interrupt Throttle Active Count", "");
  std::snprintf(cur, sizeof cur, "%d us", bytes::get16(p, 6));
  add("Interrupt Throttle Completion", "");
  const char* rates[] = {"Rebuild Rate", "PR Rate", "BGI Rate", "Check Consistency Rate"};
  for (int i = 0; i < 4; ++i) {
    std::snprintf(cur, sizeof cur, "%d %%", bytes::get8(p, 8 + i));
    add(rates[i], "30%");
  }
  std::snprintf(cur, sizeof cur, "%d %%", bytes::get8(p, 0x0C));
  add(std::string(reconWord()) + " Rate", "30%");
  std::snprintf(cur, sizeof cur, "%ds", bytes::get8(p, 0x0D));
  add("Cache Flush Interval", "");
  out["Policies Table"] = table;
  out["Flush Time(Default)"] = json::String("4s");
  out["Drive Coercion Mode"] = json::String(bytes::get8(p, 0x11) == 1   ? "128MB"
                                            : bytes::get8(p, 0x11) == 2 ? "1GB"
                                                                        : "none");
  out["Auto Rebuild"] = boolOnOff(bytes::get8(p, 0x13) == 0);
  out["Battery Warning"] = boolOnOff(bytes::get8(p, 0x14) == 0);
  out["ECC Bucket Size"] = json::Number(bytes::get8(p, 0x15), 0);
  out["ECC Bucket Leak Rate (hrs)"] = json::Number(bytes::get16(p, 0x16) / 60, 0);
  out[std::string("Restore ") + spareWord() + " on Insertion"] =
      boolOnOff(bytes::get8(p, 0x18) != 0);
  out["Expose Enclosure Devices"] = boolOnOff(bytes::get8(p, 0x19) != 0);
  out[oem3Wording ? "Maintain Drive Fail History" : "Maintain PD Fail History"] =
      boolOnOff(bytes::get8(p, 0x1A) != 0);
  out["Reorder Host Requests"] = boolOnOff(bytes::get8(p, 0x1B) == 0);
  const char* backplane = "SGPIO/i2c SEP";
  if (bytes::get8(p, 0x1E) == 1) backplane = "disable auto detect SGPIO";
  if (bytes::get8(p, 0x1E) == 2) backplane = "disable i2c SEP auto detect";
  if (bytes::get8(p, 0x1E) == 3) backplane = "disable both auto detect";
  out["Auto detect BackPlane"] = json::String(backplane);
  out["Load Balance Mode"] = json::String(bytes::get8(p, 0x1D) == 0 ? "Auto" : "None");
  st = getCtlrInfo();
  if (st != 0) return st;
  out["Security Key Assigned"] = boolOnOff(infoBit(0x5F8, 1));
  out["Disable Online Controller Reset"] = boolOnOff((bytes::get8(p, 0x21) >> 2) & 1);
  out["Use drive activity for locate"] = boolOnOff((bytes::get8(p, 0x21) >> 7) & 1);
  if (infoBit(0x84C, 1)) {
    std::snprintf(cur, sizeof cur, "%d sec", bytes::get16(ctrlInfo_, 0x950));
    addPolicyRows("SmartPoll Interval for DirectAttached", cur, "", row);
    static_cast<json::Array&>(out["Policies Table"]).Insert(row);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowPolicies retcode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getShowBoot(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowBoot");
  int32_t st = getMFCdata();
  if (st != 0) return st;
  st = getCtlrInfo();
  if (st != 0) return st;
  const common::ByteView m(mfcData_);
  out["BIOS Enumerate VDs"] = json::Number(bytes::get8(m, 0x20), 0);
  st = getBIOSData();
  if (st != 0) return st;
  const common::ByteView bios(biosData_);
  out["Stop BIOS on Error"] = boolOnOff(bytes::get8(bios, 3) == 0);
  out["Delay during POST"] = json::Number(bytes::get8(m, 0x2E), 0);
  const char* spin = bytes::get8(m, 0x16) == 1   ? "Internal Only"
                     : bytes::get8(m, 0x16) == 2 ? "external only"
                     : bytes::get8(m, 0x16) == 3 ? "all"
                                                 : "None";
  out["Spin Down Mode"] = json::String(spin);
  out["Enable PCU"] = boolYesNo(bytes::get8(m, 0x1C) == 0);
  out["Enable Cindrel"] = boolYesNo(bytes::get8(m, 0x1D) != 0);
  out["Enable PreBoot CLI"] = boolYesNo(bytes::get8(m, 0x26) == 0);
  out["Enable BIOS"] = boolYesNo(bytes::get8(bios, 2) == 0);
  st = getQvCtlrProp();
  if (st != 0) return st;
  const common::ByteView p(ctrlProp_);
  out["Max Drives to Spinup at One Time"] = json::Number(bytes::get8(p, 0x0E), 0);
  out["Maximum number of direct attached drives to spin up in 1 min"] =
      json::Number(infoByte(0x7C8), 0);
  out["Delay Among Spinup Groups (sec)"] = json::Number(bytes::get8(p, 0x0F), 0);
  out["Allow Boot with Preserved Cache"] = boolOnOff((bytes::get8(p, 0x21) >> 3) & 1);
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowBoot retCode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getShowDefaults(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowDefaults");
  int32_t st = getMFCdata();
  if (st != 0) return st;
  st = getCtlrInfo();
  if (st != 0) return st;
  const common::ByteView m(mfcData_);
  auto one = [](uint8_t v) { return boolYesNo(v == 1); };
  char text[100];
  out["Phy Polarity"] = json::Number(bytes::get8(m, 0x08), 0);
  out["Phy PolaritySplit"] = json::Number(bytes::get8(m, 0x1E), 0);
  if (infoByte(0x5E8) == 0) {
    out["Strip Size"] = json::String("512Bytes");
  } else {
    long kb = bytes::get8(m, 0x0A) >= 1 && bytes::get8(m, 0x0A) < 40
                  ? (1L << (bytes::get8(m, 0x0A) - 1))
                  : 0;
    std::snprintf(text, sizeof text, "%ld KB", kb);
    out["Strip Size"] = json::String(text);
  }
  out["Write Policy"] = json::String(bytes::get8(m, 0x0C) == 0   ? "WT"
                                     : bytes::get8(m, 0x0C) == 2 ? "Adaptive"
                                                                 : "WB");
  out["Read Policy"] = json::String(bytes::get8(m, 0x0D) == 0   ? "No Read Ahead"
                                    : bytes::get8(m, 0x0D) == 2 ? "Adaptive"
                                                                : "RA");
  out["Cache When BBU Bad"] = boolOnOff(bytes::get8(m, 0x0E) != 0);
  out["Cached IO"] = boolOnOff(bytes::get8(m, 0x0F) != 0);
  st = getQvCtlrProp();
  if (st != 0) return st;
  const common::ByteView p(ctrlProp_);
  const char* ps = "Controller Defined";
  switch (bytes::get8(p, 0x28)) {
    case 1:
    case 5:
      ps = "Automatic";
      break;
    case 2:
      ps = "Maximum with caching";
      break;
    case 6:
      ps = infoBit(0x5E5, 5) ? "Maximum without caching" : "Maximum";
      break;
    case 0xFF:
      ps = "None";
      break;
    default:
      break;
  }
  out["VD PowerSave Policy"] = json::String(ps);
  out["Default spin down time (mins)"] = json::Number(bytes::get16(p, 0x26), 0);
  out["Coercion Mode"] = json::String(bytes::get8(m, 0x12) == 1   ? "128 MB"
                                      : bytes::get8(m, 0x12) == 2 ? "1 GB"
                                                                  : "None");
  out["ZCR Config"] =
      json::String(bytes::get8(m, 0x13) == 1                                    ? "RAIDOS"
                   : (bytes::get8(m, 0x13) >= 16 && bytes::get8(m, 0x13) <= 31) ? "IDSEL"
                                                                                : "Unknown");
  out["Max Chained Enclosures"] = json::Number(bytes::get8(m, 0x1B), 0);
  out[oem3Wording ? "Direct Drive Mapping" : "Direct PD Mapping"] = one(bytes::get8(m, 0x1F));
  out[std::string("Restore ") + spareWord() + " on Insertion"] = one(bytes::get8(m, 0x21));
  out["Expose Enclosure Devices"] = one(bytes::get8(m, 0x22));
  out[oem3Wording ? "Maintain Drive Fail History" : "Maintain PD Fail History"] =
      one(bytes::get8(m, 0x23));
  out["Zero Based Enclosure Enumeration"] = one(bytes::get8(m, 0x25));
  out["Disable Puncturing"] = one(bytes::get8(m, 0x24));
  out["EnableLDBBM"] = one(bytes::get8(m, 0x30));
  out["DisableHII"] = boolYesNo((bytes::get8(m, 0x41) >> 5) & 1);
  out["Un-Certified Hard Disk Drives"] = json::String(bytes::get8(m, 0x31) == 1   ? "Allow"
                                                      : bytes::get8(m, 0x31) == 2 ? "Warn & Allow"
                                                                                  : "Block");
  out["SMART Mode"] = json::String(bytes::get8(m, 0x10) == 1   ? "Disable"
                                   : bytes::get8(m, 0x10) == 2 ? "Mode 2"
                                                               : "Mode 6");
  out["Enable LED Header"] = one(bytes::get8(m, 0x2B));
  out["LED Show Drive Activity"] = one(bytes::get8(m, 0x28));
  out["Dirty LED Shows Drive Activity"] = one(bytes::get8(m, 0x14));
  out["EnableCrashDump"] = one(bytes::get8(m, 0x2F));
  out["Disable Online Controller Reset"] = one(bytes::get8(m, 0x36));
  out["Treat Single span R1E as R10"] = one(bytes::get8(m, 0x32));
  out["Power Saving option"] = json::String(bytes::get8(m, 0x37) == 0xFF ? "Disabled" : "Enabled");
  out[oem3Wording ? "Serial Log In Flash" : "TTY Log In Flash"] =
      boolYesNo(bytes::get8(m, 0x40) & 1);
  out["Auto Enhanced Import"] = boolYesNo((bytes::get8(m, 0x40) >> 1) & 1);
  const char* breakMirror = "No";
  if (infoBit(0x5E5, 6)) {
    const char* modes[] = {"supported for all redundant RAID levels", "single span R1",
                           "all R1 and R10 combinations", "N/A"};
    breakMirror = modes[(bytes::get8(m, 0x40) >> 2) & 3];
  }
  out["BreakMirror RAID Support"] = json::String(breakMirror);
  out["Disable Join Mirror"] = boolYesNo((bytes::get8(m, 0x40) >> 4) & 1);
  out["Enable Shield State"] = boolYesNo((bytes::get8(m, 0x40) >> 7) & 1);
  if (bytes::get8(m, 0x44) == 0) {
    out["Time taken to detect CME"] = json::String("60 sec");
  } else {
    std::snprintf(text, sizeof text, "%d sec", bytes::get8(m, 0x44));
    out["Time taken to detect CME"] = json::String(text);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowDefaults retCode = %d", 0);
  return 0;
}

}  // namespace tolmar

// The supported drive and virtual-drive operations, cluster and hardware
// configuration sections.
#include <cstdio>
#include <cstring>
#include <string>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

struct BitRow {
  const char* key;
  uint16_t offset;
  uint8_t bit;
};

constexpr BitRow kPdOperationRows[] = {
    {"Force Online", 0x5EC, 0},
    {"Force Offline", 0x5EC, 1},
    {"Force Rebuild", 0x5EC, 2},
    {"Deny Force Failed", 0x5EC, 3},
    {"Deny Force Good/Bad", 0x5EC, 4},
    {"Deny Missing Replace", 0x5EC, 5},
    {"Deny Clear", 0x5EC, 6},
    {"Deny Locate", 0x5EC, 7},
    {"Support Power State", 0x5ED, 0},
    {"Set Power State For Cfg", 0x5ED, 1},
    {"Support T10 Power State", 0x5ED, 2},
    {"Support Temperature", 0x5ED, 3},
    {"NCQ", 0x5ED, 6},
    {"Support Max Rate SATA", 0x5ED, 7},
    {"Support Degraded Media", 0x5EE, 0},
    {"Support Parallel FW Update", 0x5EE, 1},
    {"Support Drive Crypto Erase", 0x5EE, 2},
    {"Support SSD Wear Gauge", 0x5EE, 4},
    {"Support Sanitize", 0x5EE, 3},
    {"Support Extended Sanitize", 0x5EE, 6},
};

// Row 6 (key nullptr) takes the reconstruction word of the word set.
constexpr BitRow kVdOperationRows[] = {
    {"Read Policy", 0x5E4, 0},
    {"Write Policy", 0x5E4, 1},
    {"IO Policy", 0x5E4, 2},
    {"Access Policy", 0x5E4, 3},
    {"Disk Cache Policy", 0x5E4, 4},
    {nullptr, 0x5E4, 5},
    {"Deny Locate", 0x5E4, 6},
    {"Deny CC", 0x5E4, 7},
    {"Allow Ctrl Encryption", 0x5E5, 0},
    {"Enable LDBBM", 0x5E5, 1},
    {"Support Rapidline", 0x5E5, 2},
    {"Performance Metrics", 0x5E5, 3},
    {"Power Savings", 0x5E5, 4},
    {"Support Powersave Max With Cache", 0x5E5, 5},
    {"Support Breakmirror", 0x5E5, 6},
    {"Support SSC WriteBack", 0x5E5, 7},
    {"Support SSC Association", 0x5E6, 0},
    {"Support VD Hide", 0x5E6, 5},
    {"Support VD Cachebypass", 0x7EA, 1},
    {"Support VD discardCacheDuringLDDelete", 0x7EA, 3},
    {"Support VD Scsi Unmap", 0x5E6, 4},
};

json::String yesNo(bool v) { return json::String(v ? "Yes" : "No"); }
json::String presence(bool v) { return json::String(v ? "Present" : "Absent"); }

}  // namespace

int32_t AdapterDataKfx::getShowSupportedPDOperations(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowSupportedPDOperations");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  for (const BitRow& r : kPdOperationRows) out[r.key] = yesNo(infoBit(r.offset, r.bit));
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowSupportedPDOperations retcode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getShowSupportedVDOperations(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowSupportedVDOperations");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  const char* recon = Resource::getInstance().reconstruction();
  if (recon == nullptr) recon = "Reconstruction";
  for (const BitRow& r : kVdOperationRows)
    out[r.key != nullptr ? r.key : recon] = yesNo(infoBit(r.offset, r.bit));
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowSupportedVDOperations retcode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getShowClusterInfo(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowClusterInfo");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  uint8_t permitted = infoByte(0x5D8);
  out["Topology Type"] = json::String(permitted > 1 ? "Server Storage Cluster" : "None");
  if (permitted <= 1) {
    out["Cluster Permitted"] = yesNo(permitted != 0);
    out["Cluster Active"] = yesNo(infoByte(0x5D9) != 0);
  } else {
    // Every byte of the domain id shows as two digits, so different ids never print alike.
    std::string domain;
    char hex[4];
    for (size_t i = 0; i < 16; ++i) {
      std::snprintf(hex, sizeof hex, "%02x", infoByte(0x7D4 + i));
      domain += hex;
    }
    out["Domain Id"] = json::String(domain);
    uint8_t peer = infoByte(0x7D0);
    out["Peer Controller Status"] = json::String((peer & 0x03) == 0x03 ? "Incompatible"
                                                 : (peer & 0x01)       ? "Active"
                                                                       : "Inactive");
    out["Maximum Controller Nodes"] = json::Number(permitted, 0);
    if (peer & 0x80) {
      if (infoBit(0x7A7, 0))
        out["ConfigAutoBalance"] = json::String(infoBit(0x622, 6) ? "Enable" : "Disable");
      else
        out["Configuration Auto Balance"] = json::String("Not supported");
    }
    struct Reason {
      uint16_t offset;
      uint8_t bit;
      const char* text;
    };
    const Reason reasons[] = {{0x7D0, 2, "Hardware Incompatible"},
                              {0x7D0, 3, "FW Level Mismatch"},
                              {0x7D0, 4, "Controller Property Mismatch"},
                              {0x7D0, 6, "Cluster is Passive"},
                              {0x7D1, 0, "Security key mismatch between controllers"}};
    json::Array details;
    json::Object row;
    for (const Reason& r : reasons) {
      if (!infoBit(r.offset, r.bit)) continue;
      row["Details"] = json::String(r.text);
      details.Insert(row);
    }
    if (details.Empty())
      out["Incompatible Details"] = json::String("None");
    else
      out["Incompatible Details"] = details;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowClusterInfo retcode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getCurrentConfigSSCSize(uint64_t* blocks) {
  *blocks = 0;
  std::vector<uint8_t> cfg(872, 0);
  // Mailbox byte 0 names the array format (2 extended, 0 classic); the
  // transport's opcode rule then sets the byte the firmware expects.
  int32_t st = sendDcmd(0x04010000, isSupportQvArrayExt() != 0 ? 2 : 0, cfg.data(), 0);
  *blocks = st == 0 ? bytes::get64(cfg, 16) : 0;
  return st;
}

int32_t AdapterDataKfx::getShowHwConfig(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowHwConfig");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  const common::ByteView info(ctrlInfo_);
  out["ChipRevision"] =
      json::String(isSoftwareRaid() ? std::string("NA") : " " + bytes::text(info, 0x0A, 2));
  char text[100];
  std::string fru = "N/A";
  if (infoBit(0x5E0, 7)) {
    uint8_t reply[33] = {};
    if (sendDcmd(0x010E0302, 0, reply, 0) == 0 && reply[0] != 0) fru = bytes::text(reply, 0, 32);
  }
  out["BatteryFRU"] = json::String(fru);
  out["Front End Port Count"] = json::Number(bytes::get8(info, 0x27), 0);
  out["Backend Port Count"] = json::Number(bytes::get8(info, 0x6F), 0);
  if (!oem3Wording) {
    out["BBU"] = presence(infoBit(0x5B0, 0));
  } else {
    bool present = infoBit(0x5B0, 0) && getBatteryInfo() == 0 && (batteryInfo_[8] & 1) == 0;
    out["Energy Pack"] = presence(present);
  }
  std::string alarm = "On";
  uint8_t state = 0xFF;
  int32_t as = getalarmState(&state);
  if (as == 0) {
    const char* names[] = {"Disable", "On", "Silent", "Absent"};
    if (state < 4) alarm = names[state];
  } else {
    alarm = as == 0x22 ? "Absent" : "Unknown";
  }
  out["Alarm"] = json::String(alarm);
  out["Serial Debugger"] = presence(infoBit(0x5B0, 3));
  std::snprintf(text, sizeof text, "%dKB", bytes::get16(info, 0x5CE));
  out["NVRAM Size"] = json::String(text);
  std::snprintf(text, sizeof text, "%dMB", bytes::get16(info, 0x5D2));
  out["Flash Size"] = json::String(text);
  std::snprintf(text, sizeof text, "%dMB", bytes::get16(info, 0x5D0));
  out["On Board Memory Size"] = json::String(text);
  // The query form of the erase command: offset 8 holds the bad-block
  // count, offset 0 the module's flash size in MB.
  uint64_t badBlocks = 0, moduleMB = 0;
  std::string holdwell = "NA";
  if (adpFlashErase(&badBlocks, 0, &moduleMB) == 0 && infoBit(0x5B0, 0))
    holdwell = formatSizeUnits(moduleMB * 1024);
  out["Holdwell Flash Size"] = json::String(holdwell);
  out["TPM"] = presence(infoBit(0x5B0, 6));
  out["On Board Expander"] = presence(infoBit(0x5B0, 7));
  out["Temperature Sensor for ROC"] = presence(infoBit(0x5B1, 2));
  out["Temperature Sensor for Controller"] = presence(infoBit(0x5B1, 3));
  out["Upgradable CPLD"] = presence(infoBit(0x5B1, 6));
  out["Upgradable PMCU"] = presence(infoBit(0x5B1, 7));
  uint64_t ssc = 0;
  getCurrentConfigSSCSize(&ssc);
  if (ssc == 0)
    out["Current Size of Tiervane (GB)"] = json::Number(bytes::get16(info, 0x792), 0);
  else
    out["Current Size of Tiervane (GB)"] = json::String(formatSizeUnits(ssc / 2));
  out["Current Size of FW Cache (MB)"] = json::Number(bytes::get16(info, 0x7A2), 0);
  if (infoBit(0x5B1, 2))
    out["ROC temperature(Degree Celsius)"] = json::Number(bytes::get8(info, 0x7C9), 0);
  if (infoBit(0x5B1, 3))
    out["Ctrl temperature(Degree Celsius)"] = json::Number(bytes::get8(info, 0x7CA), 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowHwConfig");
  return 0;
}

}  // namespace tolmar

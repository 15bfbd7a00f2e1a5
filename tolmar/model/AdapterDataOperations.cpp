// The supported adapter operations and key-management sections.
#include <cstdio>
#include <string>

#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

struct OperationRow {
  int number;
  const char* key;  // nullptr: built at run time
  uint16_t offset;  // controller information byte
  uint8_t bit;
  int condOffset;  // -1: always present
  uint8_t condBit;
  bool inverted;  // "Yes" when the bit is 0
};

// In the order the section lists them.
constexpr OperationRow kOperationRows[] = {
    {1, "Rebuild Rate", 0x5E0, 0, -1, 0, false},
    {2, "CC Rate", 0x5E0, 1, -1, 0, false},
    {3, "BGI Rate ", 0x5E0, 2, -1, 0, false},
    {4, nullptr, 0, 0, -1, 0, false},
    {5, "Patrol Read Rate", 0x5E0, 4, -1, 0, false},
    {6, "Alarm Control", 0x5E0, 5, -1, 0, false},
    {7, "Cluster Support", 0x5E0, 6, -1, 0, false},
    {8, nullptr, 0, 0, -1, 0, false},
    {9, "Spanning", 0x5E1, 0, -1, 0, false},
    {10, nullptr, 0, 0, -1, 0, false},
    {11, nullptr, 0, 0, -1, 0, false},
    {12, "Foreign Config Import", 0x5E1, 3, -1, 0, false},
    {13, "Self Diagnostic", 0x5E1, 4, -1, 0, false},
    {14, "Allow Mixed Redundancy on Array", 0x5E1, 5, -1, 0, false},
    {15, nullptr, 0, 0, -1, 0, false},
    {16, "Deny SCSI Passthrough", 0x5E1, 7, -1, 0, false},
    {17, "Deny SMP Passthrough", 0x5E2, 0, -1, 0, false},
    {18, "Deny STP Passthrough", 0x5E2, 1, -1, 0, false},
    {19, "Support more than 8 Phys", 0x5E2, 2, -1, 0, false},
    {20, "FW and Event Time in GMT", 0x5E2, 3, -1, 0, false},
    {21, "Support Enhanced Foreign Import", 0x5E2, 4, -1, 0, false},
    {22, "Support Enclosure Enumeration", 0x5E2, 5, -1, 0, false},
    {23, "Support Allowed Operations", 0x5E2, 6, -1, 0, false},
    {24, "Abort CC on Error", 0x5E2, 7, -1, 0, false},
    {25, "Support Multipath", 0x5E3, 0, -1, 0, false},
    {26, "Support Odd & Even Drive count in RAID1E", 0x5E3, 1, -1, 0, false},
    {27, "Support Security", 0x5E3, 2, -1, 0, false},
    {28, "Support Config Page Model", 0x5E3, 3, -1, 0, false},
    {29, "Support the OCE without adding drives", 0x5E3, 4, -1, 0, false},
    {30, "Support EKM", 0x5E3, 5, -1, 0, false},
    {31, "Snapshot Enabled", 0x5E3, 6, -1, 0, false},
    {32, "Support PI", 0x7A4, 0, -1, 0, false},
    {33, "Support LDPI Type1", 0x7A4, 1, 0x7A4, 0, false},
    {34, "Support LDPI Type2", 0x7A4, 2, 0x7A4, 0, false},
    {35, "Support LDPI Type3", 0x7A4, 3, 0x7A4, 0, false},
    {36, "Support Ld BBM Info", 0x7A4, 4, -1, 0, false},
    {37, "Support Shield State", 0x7A4, 5, -1, 0, false},
    {38, "Block SSD Write Disk Cache Change", 0x7A4, 6, -1, 0, false},
    {39, "Support Suspend Resume BG ops", 0x7A4, 7, -1, 0, false},
    {40, "Support Emergency Spares", 0x7A5, 0, -1, 0, false},
    {41, "Support Set Link Speed", 0x7A5, 1, -1, 0, false},
    {42, nullptr, 0, 0, -1, 0, false},
    {43, "Support Perf Tuning", 0x7A5, 5, -1, 0, false},
    {44, "Support SSD PatrolRead", 0x7A5, 6, -1, 0, false},
    {45, "Real Time Scheduler", 0x7A5, 7, -1, 0, false},
    {46, "Support Reset Now", 0x7A6, 0, -1, 0, false},
    {47, "Support Emulated Drives", 0x7A6, 1, -1, 0, false},
    {48, "Headless Mode", 0x7A6, 2, -1, 0, false},
    {49, nullptr, 0, 0, -1, 0, false},
    {50, "Point In Time Progress", 0x7A6, 5, -1, 0, false},
    {51, "Extended LD", 0x7E8, 5, -1, 0, false},
    {52, "Support Uneven span ", 0x7A6, 4, -1, 0, false},
    {53, "Support Config Auto Balance", 0x7A7, 0, -1, 0, false},
    {54, "Support Maintenance Mode", 0x7A7, 5, -1, 0, false},
    {55, "Support Diagnostic results", 0x7A7, 6, -1, 0, false},
    {56, "Support Ext Enclosure", 0x7A7, 4, -1, 0, false},
    {57, "Support Sesmonitoring", 0x7EA, 0, -1, 0, false},
    {58, "Support SecurityonJBOD", 0x7EA, 2, -1, 0, false},
    {59, "Support ForceFlash", 0x7E9, 7, -1, 0, false},
    {60, "Support DisableImmediateIO", 0x7E8, 3, -1, 0, false},
    {61, "Support LargeIOSupport", 0x7EB, 6, -1, 0, false},
    {62, "Support DrvActivityLEDSetting", 0x7E9, 5, -1, 0, false},
    {63, "Support FlushWriteVerify", 0x7EB, 3, -1, 0, false},
    {64, "Support CPLDUpdate", 0x7EA, 5, -1, 0, false},
    {65, "Support ForceTo512e", 0x7E9, 2, -1, 0, false},
    {66, "Support discardCacheDuringLDDelete", 0x7EA, 3, -1, 0, false},
    {67, "Support JBOD Write cache", 0x7EA, 6, -1, 0, false},
    {68, "Support Large QD Support", 0x7EB, 4, -1, 0, false},
    {69, "Support Ctrl Info Extended", 0x7FC, 0, -1, 0, false},
    {70, "Support AES Encryption Algorithm", 0x7FC, 2, -1, 0, false},
    {71, "Support Encrypted MFC", 0x7FC, 3, -1, 0, false},
    {72, "Support Statdump", 0x849, 0, -1, 0, false},
    {73, "Support Force Personality Change", 0x849, 2, -1, 0, false},
    {74, "Support Dual Fw Image", 0x7FD, 1, -1, 0, false},
    {75, "Support PMCU Update", 0x849, 3, -1, 0, false},
    {76, "Support Secure Boot", 0x849, 4, -1, 0, false},
    {77, "Support Debug Queue", 0x7E9, 0, -1, 0, false},
    {78, "Support Least Latency Mode", 0x849, 7, -1, 0, true},
    {79, "Support OnDemand Statdump", 0x849, 5, -1, 0, false},
    {80, "Support Clear Statdump", 0x849, 6, -1, 0, false},
    {81, "Support FW Triggered Statdump", 0x84A, 4, 0x849, 0, true},
    {82, "Support PHY current speed", 0x84B, 0, -1, 0, false},
    {83, "Support Lane current speed", 0x84B, 1, -1, 0, false},
    {84, "Support NVMe Width", 0x84B, 2, -1, 0, false},
    {85, "Support Lane DeviceType", 0x84B, 3, -1, 0, false},
    {86, "Support Extended Drive performance Monitoring", 0x84B, 4, -1, 0, false},
    {87, "Support NVMe Repair", 0x84B, 5, -1, 0, false},
    {88, "Support Platform Security", 0x84B, 6, -1, 0, false},
    {89, "Support None Mode Params", 0x84B, 7, -1, 0, false},
    {90, "Support Extended Controller Property", 0x84C, 3, -1, 0, false},
    {91, "Support Smart Poll Interval for DirectAttached", 0x84C, 1, -1, 0, false},
    {92, "Support Write Journal Pinning", 0x84C, 5, -1, 0, false},
    {93, "Support SMP Passthru with Port Number", 0x84C, 4, -1, 0, false},
    {94, "Support StatDump Preboot Trace Buffer Toggle", 0x84C, 0, -1, 0, false},
    {95, "Support Parity Read Cache Bypass", 0x84C, 7, -1, 0, false},
    {96, "Support NVMe Init Error Device ConnectorIndex", 0x84C, 6, -1, 0, false},
    {97, "Support VolatileKey", 0x84D, 4, -1, 0, false},
    {98, "Support PMCU Part Information", 0x84D, 5, -1, 0, false},
    {99, "Support Slow array threshold calculation", 0x84D, 6, -1, 0, false},
    {100, "Support PCIe Reference Clock override", 0x84D, 7, -1, 0, false},
    {101, "Support Target ID Reuse", 0x84E, 0, 0x84E, 0, false},
    {102, "Support PCIe PERST override", 0x84E, 1, -1, 0, false},
    {103, "Support Drive FW Download Mask", 0x84E, 2, -1, 0, false},
    {104, "Support Drive FW Download Mode-5", 0x9B1, 0, 0x84E, 2, true},
    {105, "Support Drive FW Download Mode-7", 0x9B1, 1, 0x84E, 2, true},
    {106, "Support Drive FW Download Mode-E", 0x9B1, 2, 0x84E, 2, true},
    {107, nullptr, 0, 0, -1, 0, false},
};

const char* word(const char* w, const char* fallback) { return w != nullptr ? w : fallback; }

}  // namespace

int32_t AdapterDataKfx::getShowSupportedAdpOperations(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowSupportedAdpOperations");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  int32_t oem = 0;
  st = getOem(&oem);
  if (st != 0) return st;
  const Resource& res = Resource::getInstance();
  bool alt = oem == 3;
  const char* spare = word(res.hotSpare(), alt ? "Spare" : "Hot Spare");
  const char* spare2 = word(res.hotSpare2(), alt ? "Spare" : "HotSpare");
  const char* battery = word(res.bbu(), alt ? "Energy Pack" : "BBU");
  const char* recon = alt ? word(res.reconstruction(), "Transformation") : "Reconstruct";
  auto yesNo = [](bool v) { return json::String(v ? "Yes" : "No"); };
  char text[100];
  for (const OperationRow& r : kOperationRows) {
    if (r.condOffset >= 0 && !infoBit(static_cast<size_t>(r.condOffset), r.condBit)) continue;
    bool bit = infoBit(r.offset, r.bit);
    if (r.key != nullptr) {
      if (r.number == 101) {
        out[r.key] = json::String("Yes");
        continue;
      }
      out[r.key] = yesNo(r.inverted ? !bit : bit);
      continue;
    }
    switch (r.number) {
      case 4:
        std::snprintf(text, sizeof text, "%s Rate", recon);
        out[text] = yesNo(infoBit(0x5E0, 3));
        break;
      case 8:
        out[battery] = json::String(infoBit(0x5B0, 0) ? "Yes" : "NA");
        break;
      case 10:
        std::snprintf(text, sizeof text, "Dedicated %s", spare);
        out[text] = yesNo(infoBit(0x5E1, 1));
        break;
      case 11:
        std::snprintf(text, sizeof text, "Revertible %ss", spare);
        out[text] = yesNo(infoBit(0x5E1, 2));
        break;
      case 15:
        std::snprintf(text, sizeof text, "Global %ss", spare);
        out[text] = yesNo(infoBit(0x5E1, 6));
        break;
      case 42:
        out[oem == 2 ? "Support SystemPD" : "Support JBOD"] = yesNo(infoBit(0x7A5, 3));
        break;
      case 49:
        std::snprintf(text, sizeof text, "Dedicated %ss Limited", spare2);
        out[text] = yesNo(infoBit(0x7A6, 3));
        break;
      case 107:
        if (infoBit(0x84E, 3)) {
          std::snprintf(text, sizeof text, "%d KB", infoByte(0x9B0));
          out["Supported Drive FW Download Chunk Size"] = json::String(text);
        }
        break;
      default:
        break;
    }
  }
  return 0;
}

int32_t AdapterDataKfx::getSecureEKMSDetails(json::Object& out) {
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  bool ekm = infoBit(0x5E3, 5);
  out["Capability"] = json::String(ekm ? "Supported" : "Not Supported");
  if (!ekm) return 0;
  st = getBIOSData();
  if (st != 0) return st;
  uint8_t agent = biosData_[9];
  out["Boot Agent"] = json::String((agent & 0x11) != 0 ? "Available" : "Not Available");
  out["Configured"] = json::String(infoByte(0x78A) == 4 ? "Yes" : "No");
  logDebugMessage(3, "Exiting AdapterDataKfx::getSecureEKMSDetails retcode = %d %lx", 0,
                  static_cast<unsigned long>(agent));
  return 0;
}

}  // namespace tolmar

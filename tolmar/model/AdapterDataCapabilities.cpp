// The capabilities, scheduled-tasks and secure-boot sections.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/AdapterDataKfx.h"
#include "tolmar/model/KfxData.h"

namespace tolmar {

namespace {

json::String capYesNo(bool v) { return json::String(v ? "Yes" : "No"); }
json::String allowed(uint8_t v) { return json::String(v != 0 ? "Allowed" : "Not Allowed"); }

std::string joined(const std::string& list, const std::string& item) {
  return list.empty() ? item : list + ", " + item;
}

// Local time of a controller time stamp (seconds since 2000-01-01 local).
struct tm controllerTm(uint32_t seconds) {
  struct tm t {};
  t.tm_year = 100;
  t.tm_mday = 1;
  t.tm_isdst = 0;
  time_t y2k = std::mktime(&t);
  time_t when = y2k + static_cast<time_t>(seconds);
  struct tm out {};
  platform::os().localtime_r(&when, &out);
  if (out.tm_isdst == 1) {
    struct tm d {};
    d.tm_year = 100;
    d.tm_mday = 1;
    d.tm_isdst = 1;
    time_t shift = std::mktime(&d) - y2k;
    if (shift < 0) shift = -shift;
    when -= shift;
    platform::os().localtime_r(&when, &out);
  }
  return out;
}

std::string hours(uint32_t period, bool zeroUnknown) {
  if (period == 0xFFFFFFFFu) return "Continuous";
  if (zeroUnknown && period == 0) return "Unknown";
  return std::to_string(period / 3600) + " hrs";
}

// Names of the OEM ids 1 to 10.
const char* const kOemNames[] = {"Tarsk", "OEM 2", "OEM 3", "OEM 4", "OEM 5",
                                 "OEM 6", "OEM 7", "OEM 8", "OEM 9", "OEM 10"};

}  // namespace

int32_t AdapterDataKfx::getShowCapabilities(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowCapabilities");
  int32_t st = getMFCdata();
  if (st != 0) return st;
  st = getCtlrInfo();
  if (st != 0) return st;
  uint8_t oemInfo[24] = {};
  if (sendDcmd(0x010E8481, 0, oemInfo, 0) != 0) {
    oemInfo[1] = 1;
    oemInfo[2] = 0;
  }
  uint8_t oem = oemInfo[0];
  bool sasDisabled = oemInfo[2] != 0;
  std::string drives;
  if (infoBit(0x5F0, 0)) drives = joined(drives, "SAS");
  if (infoBit(0x5F0, 1)) drives = joined(drives, "SATA");
  if (infoBit(0x848, 4)) drives = joined(drives, "NVMe");
  out["Supported Drives"] = json::String(drives.empty() ? std::string("NONE") : drives);
  const common::ByteView m(mfcData_);
  std::string levels;
  if (infoBit(0x5DC, 0)) levels = joined(levels, "RAID0");
  if (infoBit(0x5DC, 1))
    levels =
        joined(levels, bytes::get8(m, 0x32) == 0 && infoBit(0x5DD, 2) ? "RAID1(2 or more drives)"
                                                                      : "RAID1");
  if (infoBit(0x5DC, 2)) levels = joined(levels, "RAID5");
  if (infoBit(0x5DC, 3)) levels = joined(levels, "RAID1E");
  if (infoBit(0x5DC, 4)) levels = joined(levels, "RAID6");
  if (!infoBit(0x5DD, 1)) levels = joined(levels, "RAID00");
  if (infoBit(0x5DC, 5))
    levels = joined(levels, infoBit(0x5DD, 3) ? "RAID10(2 or more drives per span)" : "RAID10");
  if (infoBit(0x5DC, 6)) levels = joined(levels, "RAID50");
  if (infoBit(0x5DC, 7)) levels = joined(levels, "RAID60");
  out["RAID Level Supported"] = json::String(levels);
  out[oem == 2 ? "Enable SystemPD" : "Enable JBOD"] = capYesNo(infoBit(0x621, 5));
  st = getMFCdata();
  if (st != 0) return st;
  const common::ByteView info(ctrlInfo_);
  out["Mix in Enclosure"] = allowed(bytes::get8(m, 0x18));
  out["Mix of SAS/SATA of HDD type in VD"] = allowed(bytes::get8(m, 0x19));
  out["Mix of SAS/SATA of SSD type in VD"] = allowed(bytes::get8(m, 0x2C));
  out["Mix of SSD/HDD in VD"] = allowed(bytes::get8(m, 0x2D));
  out["SAS Disable"] = capYesNo(sasDisabled);
  out["Max Arms Per VD"] = json::Number(bytes::get8(info, 0x53C), 0);
  out["Max Spans Per VD"] = json::Number(bytes::get8(info, 0x53D), 0);
  out["Max Arrays"] = json::Number(bytes::get8(info, 0x53E), 0);
  out["Max VD per array"] = json::Number(bytes::get8(info, 0x788), 0);
  out["Max Number of VDs"] = json::Number(bytes::get8(info, 0x53F), 0);
  out["Max Parallel Commands"] = json::Number(bytes::get16(info, 0x5B8), 0);
  out["Max SGE Count"] = json::Number(bytes::get16(info, 0x5BA), 0);
  char text[64];
  std::snprintf(text, sizeof text, "%u sectors", bytes::get32(info, 0x5BC));
  out["Max Data Transfer Size"] = json::String(text);
  out["Max Strips PerIO"] = json::Number(bytes::get16(info, 0x5DA), 0);
  out["Max Configurable Tiervane Size(GB)"] = json::Number(bytes::get16(info, 0x790), 0);
  out["Max Transportable DGs"] = json::Number(bytes::get8(info, 0x7CE), 0);
  out["Enable Statdump"] = capYesNo(infoBit(0x624, 4));
  out["Enable SCSI Unmap"] = capYesNo(!infoBit(0x624, 5));
  out["Read cache bypass enabled for Parity RAID LDs"] = capYesNo(infoBit(0x624, 7));
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowCapabilities retCode = %d", 0);
  out["FDE Drive Mix Support"] = capYesNo(infoBit(0x849, 1));
  return 0;
}

int32_t AdapterDataKfx::getShowNextSchdTask(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowNextSchdTask");
  int32_t oem = 0;
  int32_t st = getOem(&oem);
  if (st != 0) return st;
  st = getCcScProperties();
  if (st != 0) return st;
  bool ccLong = !ccScProperties_.empty();
  const std::vector<uint8_t>& cc = ccLong ? ccScProperties_ : ccScPropertiesExt_;
  uint32_t ccStart = bytes::get32(cc, ccLong ? 0x98 : 0x68);
  uint32_t ccPeriod = bytes::get32(cc, ccLong ? 0x9C : 0x6C);
  struct tm ccTm = controllerTm(ccStart);
  out["Consistency Check Reoccurrence"] = json::String(hours(ccPeriod, false));
  char text[64];
  if (cc[0] != 0) {
    std::snprintf(text, sizeof text, "%02d/%02d/%02d, %02d:00:00", ccTm.tm_mon + 1, ccTm.tm_mday,
                  ccTm.tm_year + 1900, ccTm.tm_hour);
    out["Next Consistency check launch"] = json::String(text);
  } else {
    out["Next Consistency check launch"] = json::String("NA");
  }
  st = getPrProperties();
  if (st != 0) return st;
  bool prLong = !prProperties_.empty();
  const std::vector<uint8_t>& pr = prLong ? prProperties_ : prPropertiesExt_;
  struct tm prTm = controllerTm(bytes::get32(pr, prLong ? 0xC4 : 0x68));
  out["Patrol Read Reoccurrence"] =
      json::String(hours(bytes::get32(pr, prLong ? 0xC8 : 0x6C), true));
  std::snprintf(text, sizeof text, "%02d/%02d/%02d, %02d:00:00", prTm.tm_mon + 1, prTm.tm_mday,
                prTm.tm_year + 1900, prTm.tm_hour);
  out["Next Patrol Read launch"] = json::String(text);
  bool bbu = getBBUProperties() == 0;
  out["Battery learn Reoccurrence"] = json::String(
      bbu ? std::to_string(bytes::get32(bbuProperties_, 0) / 3600) + " hrs" : std::string("NA"));
  if (oem != 2) {
    if (bbu) {
      struct tm learn = controllerTm(bytes::get32(bbuProperties_, 4));
      std::snprintf(text, sizeof text, "%02d/%02d/%02d, %02d:%02d:%02d", learn.tm_mon + 1,
                    learn.tm_mday, learn.tm_year + 1900, learn.tm_hour, learn.tm_min, learn.tm_sec);
      out["Next Battery Learn"] = json::String(text);
    } else {
      out["Next Battery Learn"] = json::String("NA");
    }
  }
  out["OEMID"] = json::String(oem >= 1 && oem <= 10 ? kOemNames[oem - 1] : "Unknown");
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowNextSchdTask retCode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getSecureBootDetails(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getSecureBootDetails");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  uint8_t flags = infoByte(0x94F);
  out["Secure Boot Enabled"] = capYesNo((flags >> 2) & 1);
  out["Controller in Soft Secure Mode"] = capYesNo(flags & 1);
  out["Controller in Hard Secure Mode"] = capYesNo((flags >> 1) & 1);
  out["Key Update Pending"] = capYesNo((flags >> 3) & 1);
  out["Remaining Secure Boot Key Slots"] = json::Number(infoByte(0x94E), 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::getSecureBootDetails retCode = %d", 0);
  return 0;
}

// The BIOS data names the boot device: a target id, or a drive's device id
// when byte 8 says so; 0xFFFF for none.
int32_t AdapterDataKfx::getBootVdId(VdId** out) {
  int32_t st = getBIOSData();
  if (st != 0) return st;
  uint16_t target = bytes::get16(biosData_, 0);
  *out = nullptr;
  if (target == 0xFFFF || biosData_[8] != 0) return 0;
  std::vector<uint8_t> list(4104, 0);
  st = sendDcmd(0x03010000, 0, list.data(), 0);
  if (st != 0) return st;
  uint32_t n = std::min<uint32_t>(bytes::get32(list, 0), 256);
  for (uint32_t i = 0; i < n; ++i)
    if (list[8 + 16 * i] == target) *out = new VdIdKfx(static_cast<uint16_t>(i), target);
  return 0;
}

int32_t AdapterDataKfx::getBootPdDevId(uint16_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBootPdDevId");
  int32_t st = getBIOSData();
  if (st != 0) return st;
  uint16_t target = bytes::get16(biosData_, 0);
  *out = biosData_[8] != 0 ? target : 0xFFFF;
  if (biosData_[8] != 0)
    logDebugMessage(3, "AdapterDataKfx::getBootPdDevId - PDDevId = %d", target);
  logDebugMessage(3, "Exiting AdapterDataKfx::getBootPdDevId");
  return 0;
}

int32_t AdapterDataKfx::getMaxConfigurableSSCSize(uint16_t* out) {
  int32_t st = getCtlrInfo();
  if (st == 0) *out = bytes::get16(ctrlInfo_, 0x790);
  return st;
}

int32_t AdapterDataKfx::getCurrentSSCSize(uint16_t* out) {
  int32_t st = getCtlrInfo();
  if (st == 0) *out = bytes::get16(ctrlInfo_, 0x792);
  return st;
}

}  // namespace tolmar

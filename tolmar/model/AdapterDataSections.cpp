// The controller show sections built from the controller's cached records.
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
#include "tolmar/infra/System.h"
#include "tolmar/model/AdapterDataKfx.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

struct ComponentName {
  const char* prefix;
  size_t length;
  const char* label;
};

constexpr ComponentName kVersionComponents[] = {
    {"APP", 3, "Firmware Version"},    {"BIOS", 4, "Bios Version"},
    {"BTBL", 4, "Boot Block Version"}, {"NVDT", 4, "NVDATA Version"},
    {"BOOT", 4, "Bootloader Version"}, {"BCON", 4, "Cindrel Version"},
    {"CTLR", 4, "PCU Version"},        {"CTLM", 4, "PMU Version"},
    {"HBX1", 4, "HBX Version"},        {"PCLI", 4, "Preboot CLI Version"},
    {"HIIM", 4, "HII Version"},        {"SBR", 3, "SBR Version"},
    {"CBB", 3, "CBB Version"},         {"HIIA", 4, "HIIA Version"},
};

constexpr ComponentName kPendingComponents[] = {
    {"APP", 3, "Firmware Version"},    {"BIOS", 4, "Bios Version"},
    {"BTBL", 4, "Boot Block Version"}, {"NVDT", 4, "NVDATA Version"},
    {"BOOT", 4, "Bootloader Version"}, {"BCON", 4, "Cindrel Version"},
    {"CTLR", 4, "PCU Version"},        {"CTLM", 4, "PMU Version"},
    {"HBX1", 4, "HBX Version"},        {"PCLI", 4, "Preboot CLI Version"},
    {"HIIM", 4, "HII Version"},        {"SBR", 3, "SBR Version"},
    {"PMCU", 4, "PMCU Version"},       {"PBLP", 4, "PMCU Version"},
    {"CBB", 3, "CBB Version"},         {"HIIA", 4, "HIIA Version"},
};

template <size_t N>
const char* componentLabel(const ComponentName (&table)[N], const std::string& name) {
  for (const ComponentName& c : table)
    if (name.compare(0, c.length, c.prefix) == 0 && name.size() >= c.length) return c.label;
  return nullptr;
}

// The component table holds 8 entries whatever count the firmware claims.
constexpr uint32_t kComponentSlots = 8;

json::Number hexNumber(long v) { return json::Number(v, 1); }

}  // namespace

int32_t AdapterDataKfx::getShowBasic(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowBasic");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  uint8_t mfg[32] = {};
  st = sendDcmd(0x010E0301, 0, mfg, 0);
  if (st != 0) return st;
  const common::ByteView info(ctrlInfo_);
  out["Model"] = json::String(b::text(info, 0x540, 80));
  out["Serial Number"] = json::String(serialNumberText(bytes::view(mfg)));
  st = addPciSlotRow(out);
  if (st != 0) return st;
  out["Current Controller Date/Time"] = json::String(formatControllerTime(b::get32(info, 0x5B4)));
  out["Current System Date/time"] = json::String(formatHostTime());
  if (getMFCdata() == 0) {
    uint64_t sas = b::get64(mfcData_, 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(sas));
    out["SAS Address"] = json::String(sas == 0 ? std::string("N/A") : std::string(buf));
  }
  uint8_t pci[kPciInfoSize] = {};
  int32_t pciStatus = static_cast<uint8_t>(getController()->getPciInfo(pci));
  if (pciStatus == 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x", b::get32(pci, 80), b::get32(pci, 0),
                  pci[4], pci[5]);
    out["PCI Address"] = json::String(buf);
  } else {
    out["PCI Address"] = json::String("NA");
  }
  out["Mfg Date"] = json::String(formatPackedDate(b::get16(mfg, 0)));
  out["Rework Date"] = json::String(formatPackedDate(b::get16(mfg, 18)));
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowBasic retCode = %d", pciStatus);
  out["Revision No"] = json::String(isSoftwareRaid() ? std::string("NA") : b::text(mfg, 20, 8));
  return pciStatus;
}

int32_t AdapterDataKfx::getShowVersion(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowVersion");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  const common::ByteView info(ctrlInfo_);
  bool dualImage = infoBit(0x7FD, 3);
  if (isSoftwareRaid()) {
    out["Firmware Package Build"] = json::String("NA");
    out["Firmware Version"] = json::String("NA");
  } else if (!dualImage) {
    out["Firmware Package Build"] = json::String(b::text(info, 0x640, 96));
    out["Firmware Version"] = json::String(b::text(info, 0x640, 96));
  }
  if (infoBit(0x5B1, 6) && infoBit(0x7EA, 5))
    out["CPLD Version"] = json::String(b::text(info, 0x7F0, 12));
  if (infoBit(0x84D, 2)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", b::get16(info, 0x990));
    out["PMCU FW Version"] = json::String(buf);
    std::snprintf(buf, sizeof buf, "0x%04X", b::get16(info, 0x992));
    out["PMCU Hardware Version"] = json::String(buf);
  }
  if (infoBit(0x84D, 5)) out["PMCU Part Number"] = json::String(b::text(info, 0x9A0, 16));
  uint32_t count = b::get32(info, 0xB4);
  if (!dualImage) {
    for (uint32_t i = 0; i < count && i < kComponentSlots; ++i) {
      size_t entry = 0xB8 + 72 * i;
      std::string name = b::text(info, entry, 8);
      if (const char* label = componentLabel(kVersionComponents, name))
        out[label] = json::String(b::text(info, entry + 8, 32));
    }
  }
  logDebugMessage(3, "Entering AdapterDataKfx::getShowVersion - Getting driver version");
  if (isSoftwareRaid()) {
    uint8_t drv[112] = {};
    DriverKfxDPParams p(0xF0010100, 0u, 0u, 0u, drv, 0, 0, 0);
    st = getController()->processCommand(&p);
    if (st != 0) return st;
    out["Driver Name"] = json::String(b::text(drv, 40, 20));
    out["Driver Version"] = json::String(b::text(drv, 60, 32));
  } else {
    System& sys = System::getInstance();
    out["Driver Name"] = json::String(sys.getDriverName());
    std::string version;
    if (!sys.getDriverVersion(&version)) return -1;
    out["Driver Version"] = json::String(version);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowVersion  retcode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getShowBus(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowBus");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  const common::ByteView info(ctrlInfo_);
  bool linkInfo = infoBit(0x5E6, 2);
  out["Vendor Id"] = hexNumber(b::get16(info, 0));
  out["Device Id"] = hexNumber(b::get16(info, 2));
  out["SubVendor Id"] = hexNumber(b::get16(info, 4));
  out["SubDevice Id"] = hexNumber(b::get16(info, 6));
  const char* host = "UNKNOWN";
  const char* hostNames[] = {"PCI-X", "PCI-E", "iSCSI", "SAS-3G"};
  for (int bit = 0; bit < 4; ++bit) {
    if (infoBit(0x20, bit)) {
      host = hostNames[bit];
      break;
    }
  }
  out["Host Interface"] = json::String(host);
  if (infoBit(0x20, 1) && linkInfo) {
    uint8_t code = bytes::get8(info, 0x22);
    const char* rate = code == 1   ? "2.5GT/s"
                       : code == 2 ? "5GT/s"
                       : code == 3 ? "8GT/s"
                                   : "Unrecognized Link Rate";
    char buf[64];
    std::snprintf(buf, sizeof buf, "0x%02x (%s)", code, rate);
    out["PCIe Link Rate"] = json::String(buf);
  }
  struct DeviceIf {
    int bit;
    const char* name;
  };
  const DeviceIf deviceIfs[] = {{7, "SAS-22.5G"}, {5, "SAS-12G"}, {4, "SAS-6G"},    {1, "SAS-3G"},
                                {6, "SATA-6G"},   {3, "SATA-3G"}, {2, "SATA-1-5G"}, {0, "SPI"}};
  for (const DeviceIf& d : deviceIfs) {
    if (infoBit(0x68, d.bit)) {
      out["Device Interface"] = json::String(d.name);
      break;
    }
  }
  logDebugMessage(3, "Entering AdapterDataKfx::getShowBus - Getting PCI info");
  uint8_t pci[kPciInfoSize] = {};
  int32_t pciStatus = static_cast<uint8_t>(getController()->getPciInfo(pci));
  if (pciStatus != 0) return pciStatus;
  out["Bus Number"] = json::Number(static_cast<long>(b::get32(pci, 0)), 0);
  out["Device Number"] = json::Number(pci[4], 0);
  out["Function Number"] = json::Number(pci[5], 0);
  out["Domain ID"] = json::Number(static_cast<long>(b::get32(pci, 80)), 0);
  uint16_t width = (b::get16(pci, 72) >> 4) & 0x3F;
  // The width comes from the PCI device's link; without one the row says nothing false.
  if (linkInfo && width != 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "X%x Lane(s)", width);
    out["PCIe Link Width"] = json::String(buf);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowBus retcode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getShowPendingImages(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowPendingImages");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  const common::ByteView info(ctrlInfo_);
  uint32_t n = b::get32(info, 0x2F8);
  if (n == 0) {
    out["Image name"] = json::String("No pending images");
  } else {
    json::Array table;
    for (uint32_t i = 0; i < n && i < kComponentSlots; ++i) {
      size_t entry = 0x2FC + 72 * i;
      std::string name = b::text(info, entry, 8);
      std::string version = b::text(info, entry + 8, 32);
      logDebugMessage(3, "Component-%s version-%s\n", name.c_str(), version.c_str());
      json::Object row;
      if (const char* label = componentLabel(kPendingComponents, name)) {
        row["Name"] = json::String(label);
        row["Version"] = json::String(version);
      }
      if (!row.Empty()) table.Insert(row);
    }
    out["Details"] = table;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowPendingImages retcode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getShowStatus(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getShowStatus");
  VuruZivager* rm = VuruZivager::getInstance(getController());
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  int32_t oem = 0;
  getOem(&oem);
  const common::ByteView info(ctrlInfo_);
  int32_t code = rm != nullptr ? rm->getControllerStatus() : -1;
  const char* status = "Unknown";
  switch (code) {
    case 2:
      status = "Safe-Mode";
      break;
    case 1:
      status = "Needs Attention";
      break;
    case 0:
      status = "Optimal";
      break;
    case 15:
      status = "Failed";
      break;
    case 3:
      status = "Certificate provision Mode";
      break;
    default:
      break;
  }
  out["Controller Status"] = json::String(status);
  out["Memory Correctable Errors"] = json::Number(b::get16(info, 0x5D4), 0);
  out["Memory Uncorrectable Errors"] = json::Number(b::get16(info, 0x5D6), 0);
  out["ECC Bucket Count"] = json::Number(bytes::get8(info, 0x5F4), 0);
  auto yesNo = [](bool v) { return json::String(v ? "Yes" : "No"); };
  out["Any Offline VD Cache Preserved"] = yesNo(infoBit(0x5F8, 5));
  const char* battery = Resource::getInstance().bbu();
  if (battery == nullptr) battery = oem == 3 ? "Energy Pack" : "BBU";
  std::string label = std::string(battery) + " Status";
  if (getBatteryInfo() == 0)
    out[label] = json::Number(static_cast<long>(b::get32(batteryInfo_, 8)), 0);
  else
    out[label] = json::String("NA");
  out["PD Firmware Download in progress"] = yesNo(infoBit(0x5F8, 0));
  if (oem3Wording)
    out["Support Drive Firmware Download"] = json::String("Yes");
  else
    out["Support PD Firmware Download"] = json::String("Yes");
  struct Flag {
    const char* label;
    size_t offset;
    int bit;
  };
  const Flag flags[] = {
      {"Lock Key Assigned", 0x5F8, 1},
      {"Failed to get lock key on bootup", 0x5F8, 2},
      {"Lock key has not been backed up", 0x5F8, 3},
      {"Bios was not detected during boot", 0x5F8, 4},
      {"Controller must be rebooted to complete security operation", 0x5F8, 6},
      {"A rollback operation is in progress", 0x5F8, 7},
      {"SSC Policy is WB", 0x5F9, 1},
      {"Controller has booted into safe mode", 0x5F9, 2},
      {"Controller shutdown required", 0x94D, 0},
      {"Controller has booted into certificate provision mode", 0x94D, 1},
  };
  for (const Flag& f : flags) out[f.label] = yesNo(infoBit(f.offset, f.bit));
  int32_t result = 0;
  if ((bytes::get8(info, 0x7E8) & 0x03) != 0) {
    uint8_t personality[24] = {};
    int32_t ps = sendDcmd(0x011C0100, 0, personality, 0);
    if (ps != 0) {
      result = ps;
    } else {
      std::string text;
      if (personality[0] & 0x01) text += "RAID-Mode ";
      if (personality[0] & 0x02) text += "HBA-Mode ";
      if (personality[0] & 0x04) text += "SDS-Mode ";
      if (personality[0] & 0x08) text += oem == 2 ? "eHBA-MODE" : "JBOD-Mode ";
      out["Current Personality"] = json::String(text);
    }
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getShowStatus retcode = %d", result);
  return result;
}

std::string AdapterDataKfx::serialNumberText(common::ByteView mfg) const {
  if (isSoftwareRaid()) return "NA";
  return oem3Wording ? b::text(ctrlInfo_, 0x590, 32) : b::text(mfg, 2, 16);
}

int32_t AdapterDataKfx::addPciSlotRow(json::Object& out) {
  if (!infoBit(0x7FD, 2)) return 0;
  uint8_t slot = 0;
  int32_t st = getBIOSExtData(&slot);
  if (st == 0) out["PCI Slot Number"] = json::Number(slot, 0);
  return st;
}

}  // namespace tolmar

// The basic controller rows of the controller summary.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/System.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

std::string personalityText(uint8_t current, int32_t oem) {
  std::string text;
  if (current & 0x01) text += "RAID-Mode ";
  if (current & 0x02) text += "HBA-Mode ";
  if (current & 0x04) text += "SDS-Mode ";
  if (current & 0x08) text += oem == 2 ? "eHBA-Mode" : "JBOD-Mode ";
  return text;
}

// The controller information keeps eight image component slots.
constexpr uint32_t kInfoComponentSlots = 8;

}  // namespace

int32_t AdapterDataKfx::getBasicCtrlInfo(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBasicCtrlInfo");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  uint8_t mfg[32] = {};
  st = sendDcmd(0x010E0301, 0, mfg, 0);
  if (st != 0) return st;
  st = getMFCdata();
  if (st != 0) return st;
  time_t now = platform::os().time(nullptr);
  struct tm local {};
  platform::os().localtime_r(&now, &local);
  int32_t oem = 0;
  if (getOem(&oem) != 0) oem = 0;

  const common::ByteView info(ctrlInfo_);
  bool swRaid = isSoftwareRaid();
  out["Product Name"] = json::String(bytes::text(info, 1344, 80));
  out["Serial Number"] = json::String(serialNumberText(bytes::view(mfg)));
  st = addPciSlotRow(out);
  if (st != 0) return st;
  char text[128];
  uint64_t sas = bytes::get64(mfcData_, 0);
  std::snprintf(text, sizeof text, " %llx", static_cast<unsigned long long>(sas));
  out["SAS Address"] = json::String(sas == 0 ? std::string("N/A") : std::string(text));
  uint8_t pci[kPciInfoSize] = {};
  if (getController() != nullptr && getController()->getPciInfo(pci) == 0) {
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x", bytes::get32(pci, 80),
                  bytes::get32(pci, 0), pci[4], pci[5]);
    out["PCI Address"] = json::String(text);
  } else {
    out["PCI Address"] = json::String("NA");
  }
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  out["System Time"] = json::String(text);
  uint16_t made = bytes::get16(mfg, 0);
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", (made >> 5) & 15, made & 31, made >> 9);
  out["Mfg. Date"] = json::String(text);
  uint8_t clock[8] = {};
  if (getCtrlTime(clock) == 0) {
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", clock[2], clock[3],
                  bytes::get16(clock, 0), clock[4], clock[5], clock[6]);
    out["Controller Time"] = json::String(text);
  }
  if (!infoBit(2045, 3)) {
    out["FW Package Build"] = json::String(swRaid ? std::string("NA") : bytes::text(info, 1600, 96));
    uint32_t count = bytes::get32(info, 180);
    for (uint32_t i = 0; i < count && i < kInfoComponentSlots; ++i) {
      const common::ByteView e = bytes::from(info, 184 + 72 * i);
      if (e.equals(0, "APP"))
        out["FW Version"] = json::String(bytes::text(e, 8, 32));
      else if (e.equals(0, "BIOS"))
        out["BIOS Version"] = json::String(bytes::text(e, 8, 32));
    }
  }
  if (swRaid) {
    uint8_t drv[112] = {};
    DriverKfxDPParams p(0xF0010100, 0u, 0u, 0u, drv, 0, 0, 0);
    if (getController() != nullptr) getController()->processCommand(&p);
    out["Driver Name"] = json::String(bytes::text(drv, 40, 20));
    out["Driver Version"] = json::String(bytes::text(drv, 60, 52));
  } else {
    System& sys = System::getInstance();
    out["Driver Name"] = json::String(sys.getDriverName());
    std::string version;
    if (!sys.getDriverVersion(&version)) return -1;
    out["Driver Version"] = json::String(version);
  }
  if ((bytes::get8(info, 2024) & 0x03) != 0) {
    uint8_t personality[24] = {};
    if (getPersonality(personality) == 0)
      out["Current Personality"] = json::String(personalityText(personality[0], oem));
  }
  st = getShowBus(out);
  logDebugMessage(3, "Exiting AdapterDataKfx::getBasicCtrlInfo");
  return st;
}

}  // namespace tolmar

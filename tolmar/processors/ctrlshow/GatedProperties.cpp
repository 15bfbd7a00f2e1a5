#include "tolmar/processors/ctrlshow/GatedProperties.h"

#include <cstdio>
#include <string>

#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/model/Adapter.h"

namespace tolmar {

namespace {

// How the read value becomes the row's text.
enum class GatedText : uint8_t {
  kOneIsOn,      // 1 "ON", else "OFF"
  kZeroIsOn,     // 0 "ON", else "OFF"
  kNonZeroIsOn,  // not 0 "ON", else "OFF"
  kZeroIsOff,    // 0 "OFF", else "ON"
  kSeconds,      // "%d sec"
  kCount,        // "%lld"
  kMaintenance,  // 0 "Normal", else "NoDevices"
  kJbodCache,    // 0 "Disk's Default", 1 "Enabled", 2 "Disabled"
  kAlarm,        // 0 "OFF", 1 "ON", 3 "ABSENT", else "UNKNOWN"
  kLdLimit,      // not 0 "Default", 0 "Max"
  kRefClock,     // 0 "Default", 1 "Enable", 2 "Disable"
  kPerst,        // 0 "Default", 1 "Enabled", 2 "Disabled"
  kIov,          // bit 0 "Enabled", else "Disabled"
};

// Where the capability comes from.
enum class Gate : uint8_t { kNone, kInfoBit, kQuery };

struct GatedWord {
  uint16_t key;
  const char* label;
  Gate gate;
  uint16_t infoByte;  // kInfoBit
  uint8_t infoMask;
  bool testAfterRead;              // the read runs first; a missing capability keeps its status
  int32_t (*supported)(Adapter*);  // kQuery: non-zero when supported
  int32_t (*read)(Adapter*, uint64_t*);
  GatedText text;
  const char* failure;  // the read's failure text
  bool firmwareText;    // the firmware's text for the status comes first
  const char* missing;  // "%s" takes the controller word
};

template <typename T, int32_t (Adapter::*Getter)(T*)>
int32_t readInto(Adapter* adapter, uint64_t* value) {
  T raw{};
  int32_t status = (adapter->*Getter)(&raw);
  if (status == 0) *value = static_cast<uint64_t>(raw);
  return status;
}

int32_t readBadBlocks(Adapter* adapter, uint64_t* value) {
  uint64_t count = 0;
  int32_t status = adapter->adpFlashErase(&count, 0, nullptr);
  if (status == 0) *value = count;
  return status;
}

int32_t readIov(Adapter* adapter, uint64_t* value) {
  uint8_t record[32] = {};
  int32_t status = adapter->getIOVPrivateInfo(record);
  if (status == 0) *value = record[0];
  return status;
}

int32_t thermalPollSupported(Adapter* a) { return a->isSupportThermalPollInterval(); }
int32_t ldExtensionSupported(Adapter* a) { return a->isLDExtensionSupported(); }
int32_t maintenanceSupported(Adapter* a) {
  uint8_t flag = 0;
  return a->isMaintenanceModeSupported(&flag) == 0 && flag == 1;
}

using GT = GatedText;
namespace t = tok;

const GatedWord kGatedWords[] = {
    {t::TOKEN_BADBLOCKS, "Bad Block Count", Gate::kNone, 0, 0, false, nullptr, &readBadBlocks,
     GT::kCount, "BadBlockCount failed", false, ""},
    {t::TOKEN_HDDTHERMALPOLLINT, "HDD ThermalPollInterval", Gate::kQuery, 0, 0, false,
     &thermalPollSupported, &readInto<uint16_t, &Adapter::getHDDThermalPollInterval>, GT::kSeconds,
     "getHDDThermalPollInterval failed", false, "Controller does not support ThermalPollInterval"},
    {t::TOKEN_LARGEQDEPTH, "Large Queue Depth", Gate::kInfoBit, 2027, 0x10, false, nullptr,
     &readInto<uint8_t, &Adapter::getLargeQDepth>, GT::kOneIsOn, "getLargeQDepth failed", false,
     "Controller does not support enable/disable Large Queue Depth"},
    {t::TOKEN_LARGEIOSUPPORT, "Large IO Support", Gate::kNone, 0, 0, false, nullptr,
     &readInto<uint8_t, &Adapter::getLargeIOSupport>, GT::kOneIsOn, "getLargeIoSupport failed",
     false, ""},
    {t::TOKEN_MAINTENANCE, "Maintenance mode Support", Gate::kQuery, 0, 0, false,
     &maintenanceSupported, &readInto<uint8_t, &Adapter::getMaintenanceMode>, GT::kMaintenance,
     "getMaintenanceMode failed", false, "Controller does not support Maintenance mode."},
    {t::TOKEN_DRIVEACTIVITY_LED, "Drive Activity LED", Gate::kInfoBit, 2025, 0x20, false, nullptr,
     &readInto<uint8_t, &Adapter::getDriveActivityLED>, GT::kOneIsOn, "getDriveActivityLED failed",
     false, "Controller does not support Drive activity LED setting"},
    {t::TOKEN_SESMONITORING, "SesMonitoring", Gate::kInfoBit, 2026, 0x01, false, nullptr,
     &readInto<uint8_t, &Adapter::getDisableSESMonitoring>, GT::kZeroIsOn,
     "getDisableSESMonitoring failed", false, "Controller does not support sesMonitoring"},
    {t::TOKEN_SMARTERROR, "failPdOnSmartError", Gate::kNone, 0, 0, false, nullptr,
     &readInto<uint8_t, &Adapter::getfailPdOnSmartError>, GT::kZeroIsOff,
     "failPdOnSmartError failed", false, ""},
    {t::TOKEN_JBODWRITECACHE, "JBOD Write Cache", Gate::kInfoBit, 2026, 0x40, false, nullptr,
     &readInto<uint8_t, &Adapter::getJbodWriteCache>, GT::kJbodCache, "getJbodWriteCache failed",
     false, "%s does not support write cache for JBODs"},
    {t::TOKEN_SSDTHERMALPOLLINT, "SSD ThermalPollInterval", Gate::kQuery, 0, 0, false,
     &thermalPollSupported, &readInto<uint16_t, &Adapter::getSSDThermalPollInterval>, GT::kSeconds,
     "getSSDThermalPollInterval failed", false, "Controller does not support ThermalPollInterval"},
    {t::TOKEN_CTRL_IOV, "IOV support Reset NowEx", Gate::kNone, 0, 0, false, nullptr, &readIov,
     GT::kIov, "getIOVPrivateInfo failed", false, ""},
    {t::TOKEN_IMMEDIATE_IO, "Immediate IO", Gate::kInfoBit, 2024, 0x08, false, nullptr,
     &readInto<uint8_t, &Adapter::getImmediateIO>, GT::kZeroIsOn, "getImmediateIO failed", false,
     "Controller does not support enable/disable Legacy ImmeditateIO"},
    {t::TOKEN_CTRL_ALARM, "Alarm", Gate::kNone, 0, 0, false, nullptr,
     &readInto<uint8_t, &Adapter::getalarmState>, GT::kAlarm, "getalarmState failed", false, ""},
    {t::TOKEN_FOREIGNAUTOIMPORT, "ForeignAutoImport", Gate::kNone, 0, 0, false, nullptr,
     &readInto<uint32_t, &Adapter::getAutoEnhancedImportState>, GT::kOneIsOn,
     "getAutoEnhancedImportState failed", false, ""},
    {t::TOKEN_CONFIGAUTOBALANCE, "CONFIGAUTOBALANCE", Gate::kInfoBit, 1959, 0x01, true, nullptr,
     &readInto<uint32_t, &Adapter::getConfigAutoBalance>, GT::kOneIsOn,
     "getConfigAutoBalance  failed", false, "Configuration AutoBalance Not Supported "},
    {t::TOKEN_LDRESTRICT, "LDLimit", Gate::kQuery, 0, 0, false, &ldExtensionSupported,
     &readInto<uint8_t, &Adapter::getLDRestriction>, GT::kLdLimit, "getLDLimit failed", false,
     "Unsupported"},
    {t::TOKEN_ENABLEFLUSHWRITEVERIFY, "Flush Write Verify", Gate::kInfoBit, 2027, 0x08, false,
     nullptr, &readInto<uint8_t, &Adapter::getFlushWriteVerify>, GT::kOneIsOn,
     "get FlushWriteVerify failed", false, "%s does not support write verify during cache flush"},
    {t::TOKEN_SESMULTIPATHCFG, "SesMultiPathCfg", Gate::kInfoBit, 2044, 0x20, true, nullptr,
     &readInto<uint8_t, &Adapter::getMultiPathConfig>, GT::kOneIsOn, "getSesMultiPathCfg  failed",
     false, "SesMultipathConfig Not Supported "},
    {t::TOKEN_FIRMWAREDEVICEORDER, "Firmware based device ordering", Gate::kInfoBit, 2122, 0x20,
     false, nullptr, &readInto<uint8_t, &Adapter::getFirmwareBasedDeviceOrdering>, GT::kOneIsOn,
     "getFirmwareBasedDeviceOrdering failed", true,
     "Controller does not support firmware based device ordering"},
    {t::TOKEN_PARITYREAD_CACHEBYPASS, "Parity Read Cache bypass", Gate::kInfoBit, 2124, 0x80, false,
     nullptr, &readInto<uint8_t, &Adapter::getParityReadCacheByPass>, GT::kNonZeroIsOn,
     "getParityReadCacheByPass failed", true,
     "Controller does not support Parity Read Cache bypass"},
    {t::TOKEN_OVERRIDE_SLOWARRAYTHRESHOLDS, "Slow array threshold calculation", Gate::kInfoBit,
     2125, 0x40, false, nullptr, &readInto<uint8_t, &Adapter::getOverRideSlowArrayThreshold>,
     GT::kNonZeroIsOn, "getOverRideSlowArrayThreshold failed", true,
     "Controller does not support Override Slow array threshold logic"},
    {t::TOKEN_REFCLOCK, "Reference Clock", Gate::kInfoBit, 2125, 0x80, false, nullptr,
     &readInto<uint8_t, &Adapter::getReferenceClockSetting>, GT::kRefClock,
     "Failed to get Refclck setting", true,
     "Controller does not support Reference clock setting feature"},
    {t::TOKEN_PERST, "PERST", Gate::kInfoBit, 2126, 0x02, false, nullptr,
     &readInto<uint8_t, &Adapter::getPerstSetting>, GT::kPerst, "Failed to get PERST", true,
     "Controller does not support PERST Override feature"},
};

std::string gatedText(GatedText kind, uint64_t value) {
  const char* on = "ON";
  const char* off = "OFF";
  switch (kind) {
    case GT::kOneIsOn:
      return value == 1 ? on : off;
    case GT::kZeroIsOn:
      return value == 0 ? on : off;
    case GT::kNonZeroIsOn:
      return value != 0 ? on : off;
    case GT::kZeroIsOff:
      return value == 0 ? off : on;
    case GT::kSeconds:
      return std::to_string(value) + " sec";
    case GT::kCount:
      return std::to_string(static_cast<long long>(value));
    case GT::kMaintenance:
      return value == 0 ? "Normal" : "NoDevices";
    case GT::kJbodCache:
      return value == 0   ? "Disk's Default"
             : value == 1 ? "Enabled"
             : value == 2 ? "Disabled"
                          : "Unknown";
    case GT::kAlarm:
      return value == 0 ? off : value == 1 ? on : value == 3 ? "ABSENT" : "UNKNOWN";
    case GT::kLdLimit:
      return value != 0 ? "Default" : "Max";
    case GT::kRefClock:
      return value == 0 ? "Default" : value == 1 ? "Enable" : value == 2 ? "Disable" : "Unknown";
    case GT::kPerst:
      return value == 0 ? "Default" : value == 1 ? "Enabled" : value == 2 ? "Disabled" : "Unknown";
    case GT::kIov:
      return (value & 0x01) != 0 ? "Enabled" : "Disabled";
  }
  return std::string();
}

std::string missingText(const GatedWord& word, const BlockContext& c) {
  std::string text = word.missing;
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, c.oem3Wording ? "Adapter" : "Controller");
  return text;
}

}  // namespace

bool gatedPropertyRows(uint16_t key, const BlockContext& c, std::vector<BlockRow>* rows) {
  const GatedWord* word = nullptr;
  for (const GatedWord& candidate : kGatedWords) {
    if (candidate.key == key) word = &candidate;
  }
  if (word == nullptr) return false;
  auto hasCapability = [&]() {
    switch (word->gate) {
      case Gate::kNone:
        return true;
      case Gate::kInfoBit:
        return (c.ctrlInfo[word->infoByte] & word->infoMask) != 0;
      case Gate::kQuery:
        return word->supported(c.adapter) != 0;
    }
    return false;
  };
  if (!word->testAfterRead && !hasCapability()) {
    rows->push_back({kBlockCapabilityMissing, word->label, missingText(*word, c)});
    return true;
  }
  uint64_t value = 0;
  int32_t status = word->read(c.adapter, &value);
  if (word->testAfterRead && !hasCapability()) {
    rows->push_back(
        {status != 0 ? status : kBlockCapabilityMissing, word->label, missingText(*word, c)});
    return true;
  }
  if (status != 0) {
    std::string failure = word->firmwareText ? MWCliRootCp::getfwerrordescription(status) : "";
    rows->push_back({status, word->label, failure.empty() ? word->failure : failure});
    return true;
  }
  rows->push_back({0, word->label, gatedText(word->text, value)});
  return true;
}

}  // namespace tolmar

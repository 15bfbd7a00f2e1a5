// The out-of-band and other interface properties of a library controller:
// NVRAM checksum status, temperature, I2C, the messaging interface (active
// and pending sides, one table of attribute names per side), online
// firmware activation, backplane discovery protocol and expander timing.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/tavor/common/Conversion.h"

namespace {

// The attribute names and properties of one side of the messaging
// interface.
struct OobSide {
  const char* interface;
  const char* obsiValue;
  const char* mctpValue;
  const char* disableValue;
  const char* address;
  const char* clockSpeed;
  const char* clockStretching;
  const char* smbusDeviceType;
  const char* vdmDiscoveryNotify;
  const char* staticEids;
  const char* smbusChannel;
  int32_t VelkAdapter::*interfaceCode;
  int32_t VelkAdapter::*addressValue;
  int32_t VelkAdapter::*clockSpeedCode;
  int32_t VelkAdapter::*clockStretchingCode;
  int32_t VelkAdapter::*smbusDeviceTypeCode;
  int32_t VelkAdapter::*vdmDiscoveryNotifyCode;
  int32_t VelkAdapter::*staticEidsCode;
  int32_t VelkAdapter::*smbusChannelCode;
};

const char* const kClockSpeeds[] = {"DISABLED", "10KHZ", "100KHZ", "400KHZ", "800KHZ", nullptr};
const char* const kDeviceTypes[] = {"DEFAULT", "FIXED", "ARP", nullptr};
const char* const kOfaStates[] = {"NOT_RUNNING",   "NOT_RUNNING_LAST_ATTEMPT_FAILED", "NOT_RUNNING_LAST_ATTEMPT_ABORTED",
                                  "FLUSHING",      "PAUSING_BKGND",                   "FINAL_CHECK",
                                  "HOST_CALMING",  "METADATA_PREP",                   "RESETTING",
                                  "INITIATE_DELAYING", "INITIATE_PENDING",            nullptr};

// The index of the text's tail after prefix among tails, or fallback.
int32_t tailCode(const std::string& text, const std::string& prefix, const char* const* tails, int32_t fallback) {
  for (int32_t i = 0; tails[i] != nullptr; ++i)
    if (text == prefix + tails[i]) return i;
  return fallback;
}

}  // namespace

void TavorAdapterLine::readInterfaces(VelkAdapter& a, bool refresh) {
  const Common::shared_ptr<Core::Device> d = a.getVantleArrayAdapterDevicePtr();
  if (!d) return;
  std::string text;
  auto read = [&](const char* name) { return GetValueForAttribute(d, name, text); };
  auto decimal = [&] { return static_cast<int32_t>(Conversion::toNumber<int64_t>(text)); };

  static const char* const kNvram[] = {"OK", "NO_BOARD_ID", "USING_BACKUP", "FAILED", nullptr};
  a.controllerNVRAMChecksumStatus_ =
      read("ATTR_NAME_NVRAM_CHECKSUM_STATUS") ? tailCode(text, "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_", kNvram, 255) : 255;

  if (read("ATTR_NAME_CONTROLLER_TEMPERATURE")) {
    a.setFeature(featHeatSensor, 1);
    a.hSThresholdHi_ = 97;
    a.hSThresholdDead_ = 102;
    a.hSThresholdWarning_ = 92;
    a.hSThresholdMaxContinous_ = 97;
    const float f = static_cast<float>(std::strtod(text.c_str(), nullptr));
    const int32_t t = f >= -2147483648.0f && f < 2147483648.0f ? static_cast<int32_t>(f)
                                                                : std::numeric_limits<int32_t>::min();
    record_.heatSensorTemperature = static_cast<uint16_t>(t);
    a.hSTemperature_ = t;
  }

  if (read("ATTR_NAME_CONTROLLER_I2C_ADDRESS")) a.i2cAddress_ = decimal();
  if (read("ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED")) {
    const int32_t speed = tailCode(text, "ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_", kClockSpeeds, -1);
    if (speed >= 0) {
      a.i2cClockSpeed_ = speed;
      if (!refresh) a.obsiFrequency_ = static_cast<decltype(a.obsiFrequency_)>(speed);
    }
  }
  if (read("ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING")) {
    const bool stretching = text == "ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_ENABLED";
    a.i2cClockStretchingStatus_ = stretching;
    if (!refresh) a.obsiClockStretch_ = stretching;
  }
  if (read("ATTR_NAME_CONTROLLER_I2C_ENABLED")) a.i2cEnabled_ = text == "ATTR_VALUE_CONTROLLER_I2C_ENABLED_TRUE";

  static const OobSide kSides[] = {
      {"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_OBSI",
       "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_DISABLE",
       "ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS", "ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED",
       "ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_STRETCHING", "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_DEVICE_TYPE",
       "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_VDM_DISCOVERY_NOTIFY", "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS",
       "ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_CHANNEL_ENABLED", &VelkAdapter::oOBInterface_,
       &VelkAdapter::activeI2cAddress_, &VelkAdapter::activeI2cClockSpeed_,
       &VelkAdapter::activeI2cClockStretchingStatus_, &VelkAdapter::activeSMBusDeviceType_,
       &VelkAdapter::activeVDMDiscoveryNotify_, &VelkAdapter::activeStaticEidsUsage_, &VelkAdapter::activeSMBusChannel_},
      {"ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_OBSI",
       "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_MCTP", "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_DISABLE",
       "ATTR_NAME_OOB_I2C_PENDING_SLAVE_ADDRESS", "ATTR_NAME_OOB_I2C_PENDING_OBSI_CLOCK_SPEED",
       "ATTR_NAME_OOB_I2C_PENDING_OBSI_CLOCK_STRETCHING", "ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_DEVICE_TYPE",
       "ATTR_NAME_OOB_I2C_PENDING_MCTP_VDM_DISCOVERY_NOTIFY", "ATTR_NAME_OOB_I2C_PENDING_MCTP_USE_STATIC_EIDS",
       "ATTR_NAME_OOB_I2C_PENDING_MCTP_SMBUS_CHANNEL_ENABLED", &VelkAdapter::pendingOOBInterface_,
       &VelkAdapter::pendingI2cAddress_, &VelkAdapter::pendingI2cClockSpeed_,
       &VelkAdapter::pendingI2cClockStretchingStatus_, &VelkAdapter::pendingSMBusDeviceType_,
       &VelkAdapter::pendingVDMDiscoveryNotify_, &VelkAdapter::pendingStaticEidsUsage_,
       &VelkAdapter::pendingSMBusChannel_},
  };
  for (const OobSide& side : kSides) {
    a.*side.interfaceCode = 255;
    a.*side.addressValue = 0;
    for (int32_t VelkAdapter::*code : {side.clockSpeedCode, side.clockStretchingCode, side.smbusDeviceTypeCode,
                                       side.vdmDiscoveryNotifyCode, side.staticEidsCode, side.smbusChannelCode})
      a.*code = 255;
  }
  auto oneIfTrue = [&](const char* name) { return text == "ATTR_VALUE_" + std::string(name).substr(10) + "_TRUE" ? 1 : 0; };
  for (const OobSide& side : kSides) {
    if (!read(side.interface)) continue;
    const bool obsi = text == side.obsiValue, mctp = text == side.mctpValue;
    a.*side.interfaceCode = obsi ? 0 : mctp ? 1 : text == side.disableValue ? 2 : 255;
    if (!obsi && !mctp) continue;
    if (read(side.address)) a.*side.addressValue = decimal();
    if (obsi) {
      if (read(side.clockSpeed))
        a.*side.clockSpeedCode = tailCode(text, "ATTR_VALUE_" + std::string(side.clockSpeed).substr(10) + "_",
                                          kClockSpeeds, 255);
      if (read(side.clockStretching)) a.*side.clockStretchingCode = oneIfTrue(side.clockStretching);
    } else {
      if (read(side.smbusDeviceType))
        a.*side.smbusDeviceTypeCode = tailCode(
            text, "ATTR_VALUE_" + std::string(side.smbusDeviceType).substr(10) + "_", kDeviceTypes, 255);
      if (read(side.vdmDiscoveryNotify)) a.*side.vdmDiscoveryNotifyCode = oneIfTrue(side.vdmDiscoveryNotify);
      if (read(side.staticEids)) a.*side.staticEidsCode = oneIfTrue(side.staticEids);
      if (read(side.smbusChannel)) a.*side.smbusChannelCode = oneIfTrue(side.smbusChannel);
    }
  }

  a.oFAEnabled_ = false;
  a.oFAStatus_ = read("ATTR_NAME_OFA_STATUS") ? tailCode(text, "ATTR_VALUE_OFA_STATUS_", kOfaStates, 255) : 255;
  a.oFAPercentage_ = read("ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE") ? decimal() : 0x7FFFFFFF;
  a.oFADelayTimeRemaining_ = read("ATTR_NAME_OFA_DELAY_TIME_REMAINING") ? decimal() : 0;
  a.transformationCacheSize_ = read("ATTR_NAME_TRANSFORMATION_CACHE_SIZE")
                                   ? static_cast<int32_t>(Conversion::toNumber<uint32_t>(text))
                                   : 0x7FFFFFFF;

  a.rebootRequiredForBackplaneDiscoveryProtocol_ = d->hasAttributeAndIs(
      "ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL",
      "ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE");
  struct Supports {
    const char* stem;
    bool VelkAdapter::*flag;
  };
  static const Supports kSupports[] = {
      {"CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT", &VelkAdapter::supportForDiscoveryProtocolCMDGetCurrent_},
      {"CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_DEFAULTS",
       &VelkAdapter::supportForDiscoveryProtocolCMDGetDefaults_},
      {"CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_NEXT_REBOOT",
       &VelkAdapter::supportForDiscoveryProtocolCMDGetNextReboot_},
      {"CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_SET_NEXT_REBOOT",
       &VelkAdapter::supportForDiscoveryProtocolCMDSetNextReboot_},
  };
  for (const Supports& s : kSupports)
    a.*s.flag = d->hasAttributeAndIs(std::string("ATTR_NAME_") + s.stem, std::string("ATTR_VALUE_") + s.stem + "_TRUE");

  if (!refresh) a.expanderMinimumScanDuration_ = a.expanderScanTimeout_ = 0x7FFFFFFF;
  if (read("ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS")) a.expanderMinimumScanDuration_ = decimal();
  if (read("ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS")) a.expanderScanTimeout_ = decimal();
}

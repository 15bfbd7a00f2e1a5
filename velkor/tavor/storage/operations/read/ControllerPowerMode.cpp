// Power modes: what the controller supports, its board power, the
// configured, operational and default modes, the warnings a mode change
// leaves pending, and survival mode.
//
// Decisions beyond the plain steps:
// - Every attribute of this step is removed first: modes, warnings and
//   board power from an earlier read never show as current.
// - Without the default-mode command, the default comes from the same
//   fall-back as after a failed command (a controller with low modes only
//   is not shown with a performant default).
#include <cstdint>

#include "velkor/tavor/storage/operations/read/CommandBytes.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerPowerAndCache.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations::controller_info {

namespace {

using GetTotalBoardPower = SenseControllerCommand<GetTotalBoardPowerTrait>;
using GetPowerMode = SenseSubOperationCommand<GetPowerModeTrait, 1u>;
using GetDefaultPowerMode = SenseSubOperationCommand<GetDefaultPowerModeTrait, 3u>;

constexpr const char* kPowerModeAttributes[] = {
    "ATTR_NAME_POWER_MODE_SUPPORTED",
    "ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED",
    "ATTR_NAME_POWER_MODE_LOW_SUPPORTED",
    "ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED",
    "ATTR_NAME_POWER_CONSUMPTION",
    "ATTR_NAME_POWER_MODE_CONFIGURED",
    "ATTR_NAME_POWER_MODE_OPERATIONAL",
    "ATTR_NAME_POWER_MODE_DEFAULT",
    "ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE",
    "ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE",
    "ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE",
    "ATTR_NAME_POWER_MODE_WARNING_REBOOT",
    "ATTR_NAME_SURVIVAL_MODE_SUPPORTED",
    "ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE",
    "ATTR_NAME_SURVIVAL_MODE_ENABLED",
};

// The text of a power-mode code; empty for a code without one.
const char* powerModeText(uint32_t code) {
  switch (code) {
    case 0: return "ATTR_VALUE_POWER_MODE_INVALID";
    case 1: return "ATTR_VALUE_POWER_MODE_LOW";
    case 2: return "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED";
    case 4: return "ATTR_VALUE_POWER_MODE_PERFORMANT";
    default: return "";
  }
}

struct PowerSupport {
  bool performant = false, low = false, lowAutomated = false;
  bool defaultCommand = false;
  bool survival = false, survivalConfigurable = false, survivalEnabled = false;
  bool any() const { return performant || low || lowAutomated; }
};

PowerSupport supportOf(const Bytes& identify, const Bytes& senseFeature, bool useSenseFeature) {
  PowerSupport s;
  uint8_t modes = 0;
  if (useSenseFeature) {
    const FeaturePage page(senseFeature, true, 9, 1);
    if (!page.counts()) return s;
    modes = page.byte(4);
    const uint8_t survival = page.byte(5);  // 0 below a length of 2
    s.defaultCommand = (page.byte(6) & 0x08) != 0;
    s.survival = (survival & 0x01) != 0;
    s.survivalConfigurable = (survival & 0x02) != 0 && (survival & 0x04) == 0;
    s.survivalEnabled = (survival & 0x04) != 0;
  } else {
    modes = u8At(identify, identify::kFeaturesSupported + 10);
    s.survival = s.survivalEnabled = modes != 0;
  }
  s.performant = (modes & 0x01) != 0;
  s.low = (modes & 0x02) != 0;
  s.lowAutomated = (modes & 0x04) != 0;
  return s;
}

const char* fallBackDefault(const PowerSupport& s) {
  if (s.lowAutomated) return "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED";
  if (s.performant) return "ATTR_VALUE_POWER_MODE_PERFORMANT";
  if (s.low) return "ATTR_VALUE_POWER_MODE_LOW";
  return "";
}

const char* defaultModeOf(Schema::ArrayController& controller, const PowerSupport& s) {
  if (!s.defaultCommand) return fallBackDefault(s);
  GetDefaultPowerMode command;
  Core::OperationReturn own;
  if (DeviceCommandReturn::executeCommand(command, controller, own) && own) {
    const char* text = powerModeText(u8At(commandBytes(command), 0));
    if (*text != '\0') return text;
  }
  return fallBackDefault(s);
}

const char* rebootWarning(uint32_t warnings) {
  const bool cold = (warnings & 0x40) != 0;
  if ((warnings & 0x41) == 0) return "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED";
  if (warnings & 0x10)
    return cold ? "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS"
                : "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS";
  if (warnings & 0x20)
    return cold ? "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE"
                : "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE";
  return cold ? "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_NO_REASON"
              : "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON";
}

// The board power, then the modes and warnings of GET POWER MODE; the
// survival refinement it allows goes back through `s`.
void publishPowerModeCommands(Schema::ArrayController& controller, PowerSupport& s, bool useSenseFeature) {
  GetTotalBoardPower board;
  Core::OperationReturn boardReturn;
  if (DeviceCommandReturn::executeCommand(board, controller, boardReturn) && boardReturn) {
    const uint32_t mw = u32At(commandBytes(board), 0);
    set(controller, "ATTR_NAME_POWER_CONSUMPTION", u32Value(mw == 0xFFFFFFFFu ? 0 : mw));
  }

  GetPowerMode mode;
  Core::OperationReturn modeReturn;
  if (!DeviceCommandReturn::executeCommand(mode, controller, modeReturn) || !modeReturn) return;
  const Bytes b = commandBytes(mode);
  publish(controller, "ATTR_NAME_POWER_MODE_CONFIGURED", powerModeText(u32At(b, 4)));
  publish(controller, "ATTR_NAME_POWER_MODE_OPERATIONAL", powerModeText(u32At(b, 0)));
  if (s.survival && useSenseFeature) s.survivalEnabled = (u32At(b, 12) & 0x2) != 0 || s.survivalEnabled;
  publish(controller, "ATTR_NAME_POWER_MODE_DEFAULT", defaultModeOf(controller, s));
  const uint32_t warnings = u32At(b, 8);
  setFlag(controller, "ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", warnings & 0x02);
  setFlag(controller, "ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", warnings & 0x04);
  setFlag(controller, "ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", warnings & 0x08);
  set(controller, "ATTR_NAME_POWER_MODE_WARNING_REBOOT", rebootWarning(warnings));
}

}  // namespace

void publishPowerMode(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                      bool useSenseFeature) {
  for (const char* name : kPowerModeAttributes) controller.Clear(name);
  PowerSupport s = supportOf(identify, senseFeature, useSenseFeature);
  setFlag(controller, "ATTR_NAME_POWER_MODE_SUPPORTED", s.any());
  if (s.any()) {
    setFlag(controller, "ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED", s.performant);
    setFlag(controller, "ATTR_NAME_POWER_MODE_LOW_SUPPORTED", s.low);
    setFlag(controller, "ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED", s.lowAutomated);
    publishPowerModeCommands(controller, s, useSenseFeature);
  }
  setFlag(controller, "ATTR_NAME_SURVIVAL_MODE_SUPPORTED", s.survival);
  if (s.survival) {
    setFlag(controller, "ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE", s.survivalConfigurable);
    setFlag(controller, "ATTR_NAME_SURVIVAL_MODE_ENABLED", s.survivalEnabled);
  }
}

}  // namespace Operations::controller_info

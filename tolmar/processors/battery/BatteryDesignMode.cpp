// The description of the battery mode that is selected, from the learn
// properties and the controller's list of modes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tolmar/cli/CpController.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/battery/SwBbuCp.h"

namespace tolmar {

namespace bbu_modes {

const char* retentionText(uint8_t hours) {
  if (hours == 24) return "24+ Hrs";
  if (hours == 48) return "48+ Hrs";
  return "12+ Hrs";
}

const char* serviceLifeText(uint8_t life) {
  if (life == 3) return "balanced";
  if (life == 5) return "best";
  return "moderate";
}

}  // namespace bbu_modes

int32_t SwBbuCp::printBbuDesignMode(CpController* controller, std::string* line1,
                                    std::string* line2) {
  logDebugMessage(3, "Entering SwBbuCp::printBbuDesignMode");
  uint8_t properties[bbu::kPropertiesSize] = {};
  if (sendCmd(bbu::kOpGetProperties, properties, controller) != 0) return 0;
  return describeMode(controller, bytes::view(properties), line1, line2);
}

int32_t SwBbuCp::describeMode(CpController* controller, common::ByteView properties,
                              std::string* line1, std::string* line2) {
  uint8_t head[bbu::kModesHeadSize] = {};
  if (sendCmd(bbu::kOpGetModes, head, controller) != 0) return 0;
  const uint32_t count = std::min(bytes::get32(head, 0), bbu::kMaxModes);
  logDebugMessage(4, "SwBbuCp::printBbuDesignMode modeCount=%u", static_cast<unsigned>(count));
  if (count == 0) return 0;

  // The whole list, however many modes it has (never more than its room).
  std::vector<uint8_t> list(bbu::kModesFirstEntry + bbu::kModeEntrySize * count, 0);
  Controller* target = controller != nullptr ? controller->getController() : nullptr;
  if (target == nullptr) return 0;
  DcmdKfxDpParams read(bbu::kOpGetModes, 0, 0, 0, list.data(), static_cast<uint32_t>(list.size()));
  if (target->processCommand(&read) != 0) return 0;

  const uint8_t selected = bytes::get8(properties, bbu::kPropsBbuMode);
  if (selected == 0) return 1;
  // Only entries of the list as received: its own count may be smaller.
  const uint32_t received = std::min(count, bytes::get32(list, 0));
  for (uint32_t i = 0; i < received; ++i) {
    const common::ByteView entry =
        bytes::from(list, bbu::kModesFirstEntry + bbu::kModeEntrySize * i);
    if (bytes::get8(entry, bbu::kModeNumber) != selected) continue;
    const bool transparent = (bytes::get8(entry, bbu::kModeFlags) & 0x01) != 0;
    char text[128];
    std::snprintf(text, sizeof text, "%d: %s retention with a %s learn cycle", selected,
                  bbu_modes::retentionText(bytes::get8(entry, bbu::kModeRetentionHours)),
                  transparent ? "transparent" : "non-transparent");
    *line1 = text;
    std::snprintf(text, sizeof text, "   and %s service life.",
                  bbu_modes::serviceLifeText(bytes::get8(entry, bbu::kModeServiceLife)));
    *line2 = text;
    return 1;
  }
  return 0;
}

}  // namespace tolmar

// The one-row battery summary of a controller, as the plain battery show and
// the controller show put it.
#include <cstdio>
#include <string>

#include "tolmar/cli/CpController.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/VuruZivager.h"
#include "tolmar/processors/battery/SwBbuCp.h"

namespace tolmar {

namespace bbu_summary {

// Model names of the battery types that carry no name of their own.
constexpr const char* kModelNames[] = {"NO_BATT", "kPAK", "BBU", "ZCR_LEGACY", "kMPAK"};
constexpr const char* kModelType5 = "kPAKN";

// Summary texts of the battery states 0 to 7; 0xFF and anything else:
// "Unknown".
constexpr const char* kStateTexts[] = {"Missing",
                                       "Optimal",
                                       "Failed",
                                       "Dgd",
                                       "Dgd (Needs Attention)",
                                       "Dgd (Needs Attention)",
                                       "Dgd (Needs Attention)",
                                       "Dgd (Needs Attention)"};

std::string stateText(uint32_t state) {
  return state < std::size(kStateTexts) ? kStateTexts[state] : "Unknown";
}

// Longest retention shown as a number of hours.
constexpr uint8_t kRetentionShownHours = 48;
constexpr uint32_t kOemNoRetention = 6;
constexpr uint32_t kOemNoNextLearn = 2;

std::string formatted(const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

std::string retentionText(uint8_t hours, uint32_t oem) {
  if (oem == kOemNoRetention && hours == 0) return "N/A";
  if (hours > kRetentionShownHours) return "48 hours +";
  return formatted("%u hour(s)", hours);
}

std::string mfgDateText(uint32_t date) {
  return formatted("%u/%02u/%02u", (date >> 9) & 0xFFFF, (date >> 5) & 0xF, date & 0x1F);
}

}  // namespace bbu_summary

int32_t SwBbuCp::handleBbuShowInfo(CpController* controller, json::Object& out) {
  using namespace bbu_summary;
  logDebugMessage(3, "Entering SwBbuCp::handleBbuShowInfo");
  rows_.Clear();
  row_.Clear();
  bool designOk = true;

  Controller* hardware = controller != nullptr ? controller->getController() : nullptr;
  // Error rows name the controller shown, also when no battery show ran
  // before on this processor.
  if (hardware != nullptr && hardware->getControllerId() != nullptr)
    ctrlNumber_ = hardware->getControllerId()->getCtrlNum();
  VuruZivager* manager = hardware != nullptr ? VuruZivager::getInstance(hardware) : nullptr;
  if (manager == nullptr) return reportFailure(-1, "Memory allocation failed");
  manager->initialize();
  adapter_ = nullptr;
  int32_t code = manager->getAdapter(&adapter_);
  if (code == 0 && adapter_ == nullptr) code = -1;
  if (code != 0) return reportFailure(code, "Failed to Communicate with the Controller");

  int32_t oem = 0;
  if (adapter_->getOem(&oem) != 0) oem = 0;
  oem_ = static_cast<uint32_t>(oem);

  // The latest failed read; 0 when every read succeeded.
  int32_t failure = 0;

  uint8_t status[bbu::kStatusSize] = {};
  code = sendCmd(bbu::kOpGetStatus, status, controller);
  if (code == bbu::kStatusNotPresent || code == bbu::kStatusNotSupported) return code;
  if (code != 0) {
    // A zeroed record is no battery data: nothing is shown and the read's
    // failure is the result.
    fillPropertyRow(code, "-", "-", "Unable to get battery Status");
    keepErrorRow();
    return code;
  }
  const uint8_t type = status[bbu::kStatusType];
  const uint8_t revision = status[bbu::kStatusRevision];
  isHoldwell_ = type == bbu::kTypeHoldwell;

  uint8_t design[bbu::kDesignSize] = {};
  code = sendCmd(bbu::kOpGetDesignInfo, design, controller);
  if (code != 0) {
    designOk = false;
    fillPropertyRow(
        code, "-", "-",
        isHoldwell_ ? "Failed to get Holdwell Design Info." : "Get BBU Design Info Failed!");
    keepErrorRow();
    failure = code;
  }

  if (type < std::size(kModelNames)) {
    row_["Model"] = kModelNames[type];
  } else if (type == bbu::kTypeFixedName5 && revision == 0) {
    row_["Model"] = kModelType5;
  } else if (designOk) {
    row_["Model"] = bytes::text(design, bbu::kDesignDeviceName, bbu::kDesignDeviceNameWidth);
  }

  uint32_t state = 0;
  code = adapter_->getBatteryState(&state);
  if (code == 0) {
    stateText_ = stateText(state);
    row_["State"] = stateText_;
  } else {
    fillPropertyRow(code, isHoldwell_ ? "Holdwlel State" : "Battery State", stateText_,
                    isHoldwell_ ? "Unable to get Status" : "Unable to get battery Status");
    keepErrorRow();
    failure = code;
  }

  if (!isHoldwell_) row_["RetentionTime"] = retentionText(status[bbu::kStatusRetentionHours], oem_);
  row_["Temp"] = formatted("%uC", bytes::get16(status, bbu::kStatusTemperature));

  if (designOk) {
    const uint8_t mode = design[bbu::kDesignMode];
    row_["Mode"] = mode != 0 ? formatted("%u", mode) : std::string("-");
    row_["MfgDate"] = mfgDateText(bytes::get32(design, bbu::kDesignMfgDate));
  }

  uint8_t properties[bbu::kPropertiesSize] = {};
  bool propertiesRead = false;
  if (!isHoldwell_) {
    code = sendCmd(bbu::kOpGetProperties, properties, controller);
    if (code != 0) {
      fillPropertyRow(code, "-", "-", "Get BBU Properties Failed!");
      keepErrorRow();
      failure = code;
    } else {
      propertiesRead = true;
      const uint8_t learnMode = properties[bbu::kPropsAutoLearnMode];
      const std::string next =
          learnMode == 0 || learnMode == 2
              ? formatLearnTime(bytes::get32(properties, bbu::kPropsNextLearnTime))
              : std::string("None");
      if (oem_ != kOemNoNextLearn) row_["Next Learn"] = next;
    }
  }

  rows_.Insert(row_);
  out[isHoldwell_ ? "Holdwell_Info" : "BBU_Info"] = rows_;

  // The properties just read serve the mode description; without them it
  // reads its own.
  std::string line1, line2;
  const int32_t described = propertiesRead
                                ? describeMode(controller, bytes::view(properties), &line1, &line2)
                                : printBbuDesignMode(controller, &line1, &line2);
  if (described == 1 && (!line1.empty() || !line2.empty()))
    out["Legacy Message"] = "Mode " + line1 + " \n        " + line2;
  return failure;
}

}  // namespace tolmar

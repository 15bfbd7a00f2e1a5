#include "tolmar/processors/battery/SwBbuCp.h"

#include <cstdio>

#include "platform/Os.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/DebugLog.h"

namespace tolmar {

namespace bbu_class {

// The controller kinds the battery processor serves, filled on first use.
const ArrayList<unsigned short>& supportedKinds() {
  static ArrayList<unsigned short> kinds(4);
  if (kinds.getCount() == 0) kinds.add(kCpKindTarskSasHwr);
  return kinds;
}

constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kDaysPerFourYears = 1461;  // a cycle that begins with a leap year
// The firmware counts this day one further.
constexpr uint32_t kSkippedDay = 36585;
constexpr uint8_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 2000-01-01 and 2000-07-01, 00:00 UTC: one instant in each half of the year.
constexpr time_t kWinter2000 = 946684800;
constexpr time_t kSummer2000 = 962409600;

}  // namespace bbu_class

SwBbuCp::SwBbuCp(uint16_t kindCode) : MWCliRootCp(kindCode) {}

SwBbuCp::~SwBbuCp() = default;

std::unique_ptr<SwBbuCp> SwBbuCp::create(uint16_t kindCode) {
  const ArrayList<unsigned short>& kinds = bbu_class::supportedKinds();
  for (uint16_t i = 0; i < kinds.getCount(); ++i) {
    if (kinds.get(i) == kindCode) return std::make_unique<SwBbuCp>(kindCode);
  }
  return nullptr;
}

int32_t SwBbuCp::process(CpController*, CmdObject*) {
  logDebugMessage(3, "Entering SwBbuCp::process");
  return handleOuput(-1, "Un-supported command");
}

int32_t SwBbuCp::sendCmd(uint32_t opcode, void* buffer, CpController* controller) {
  logDebugMessage(3, "Entering SwBbuCp::sendCmd dcmd=0x%08X", static_cast<unsigned>(opcode));
  Controller* target = controller != nullptr ? controller->getController() : nullptr;
  if (target == nullptr || buffer == nullptr) return -1;
  // Length 0: the frame takes the opcode's own length.
  DcmdKfxDpParams params(opcode, 0, 0, 0, buffer, 0, 0, 0);
  return target->processCommand(&params);
}

void SwBbuCp::fillPropertyRow(int32_t code, const std::string& property, const std::string& value,
                              const std::string& errorMessage) {
  if (code != 0) {
    errorRow_.Clear();
    errorRow_["Ctrl"] = json::Number(ctrlNumber_);
    errorRow_["Status"] = "Failed";
    errorRow_["Property"] = property;
    errorRow_["ErrMsg"] = errorMessage.empty() ? std::string("-") : errorMessage;
    errorRow_["ErrCd"] = json::Number(code);
    return;
  }
  row_.Clear();
  row_["Property"] = property;
  row_["Value"] = value;
}

void SwBbuCp::fillPropertyRowNumber(int32_t code, const std::string& property, int32_t value,
                                    const std::string& errorMessage) {
  if (code != 0) {
    fillPropertyRow(code, property, std::string(), errorMessage);
    return;
  }
  row_.Clear();
  row_["Property"] = property;
  row_["Value"] = json::Number(value);
}

std::string SwBbuCp::formatLearnTime(uint32_t stamp) {
  using namespace bbu_class;
  if (stamp == 0) return "None";
  // A top byte of 0xFF: seconds since the controller started, no real date.
  const bool sinceStart = (stamp >> 24) == 0xFF;
  if (sinceStart) stamp &= 0x00FFFFFFu;
  const uint32_t seconds = stamp % 60;
  const uint32_t minutes = (stamp / 60) % 60;
  const uint32_t hours = (stamp / 3600) % 24;
  uint32_t days = stamp / kSecondsPerDay;
  if (days == kSkippedDay) ++days;
  uint32_t year = 2000 + 4 * (days / kDaysPerFourYears);
  const uint32_t f = days % kDaysPerFourYears;
  uint32_t month = 1, day = 1;
  if (f < 31) {
    day = f + 1;
  } else if (f < 60) {
    month = 2;
    day = f - 30;
  } else {
    year += (f - 1) / 365;
    uint32_t h = (f - 1) % 365;
    size_t m = 0;
    while (m < 11 && h >= kMonthLengths[m]) h -= kMonthLengths[m++];
    month = static_cast<uint32_t>(m + 1);
    day = h + 1;
  }
  if (sinceStart) year = 9999;
  char text[64];
  std::snprintf(text, sizeof text, "%04u/%02u/%02u  %02u:%02u:%02u", year, month, day, hours,
                minutes, seconds);
  return text;
}

int64_t SwBbuCp::getDstOffset() {
  logDebugMessage(3, "Entering SwBbuCp::getDstOffset");
  // The same wall-clock time read as standard and as daylight-saving time
  // differs by the zone's shift: the difference of its two UTC offsets.
  platform::Os& os = platform::os();
  const int64_t winter = os.utcOffset(bbu_class::kWinter2000);
  const int64_t summer = os.utcOffset(bbu_class::kSummer2000);
  return summer >= winter ? summer - winter : winter - summer;
}

int32_t SwBbuCp::reportFailure(int32_t code, const std::string& text) {
  fillPropertyRow(code, "-", "-", text);
  keepErrorRow();
  if (!errorRows_.Empty()) shared().detailedStatus = errorRows_;
  handleOuput(code, "");
  return code;
}

}  // namespace tolmar

#include "tolmar/processors/system/ShowSystemCp.h"

#include <cstdio>
#include <cstring>

#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/CpControllerMgmt.h"
#include "tolmar/cli/CtError.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/System.h"
#include "tolmar/processors/image/FirmwareImageShow.h"

namespace tolmar {

namespace {

constexpr uint16_t kSystemShowCmdId = 14;
constexpr uint16_t kPlainKind = 0;
constexpr uint16_t kRaidKind = 7;
constexpr uint32_t kItLibrary = 15;
constexpr uint32_t kIr3Library = 16;
constexpr uint8_t kDvVersionCmd = 12;
constexpr uint8_t kDvIr3VersionCmd = 4;

// The library type of an HBA controller (15 or 16), or 0 for any other.
uint32_t hbaTypeOf(CpController* controller) {
  Controller* hardware = controller->getController();
  if (hardware == nullptr || hardware->getControllerId() == nullptr) return 0;
  uint8_t type = hardware->getControllerId()->getType();
  return type == kItLibrary || type == kIr3Library ? type : 0;
}

// A text field of at most `size` bytes, up to its first NUL.
std::string boundedText(const uint8_t* bytes, size_t size) {
  size_t n = 0;
  while (n < size && bytes[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

// Keeps the first failure: a later success must not hide it.
void keepFirst(int32_t* kept, int32_t code) {
  if (*kept == 0) *kept = code;
}

}  // namespace

bool ShowSystemCp::IStarsk = false;

ShowSystemCp::~ShowSystemCp() = default;

std::unique_ptr<CommandProcessor> ShowSystemCp::create(uint16_t kindCode) {
  if (kindCode != kPlainKind) return nullptr;
  return std::make_unique<ShowSystemCp>(kindCode);
}

std::vector<uint16_t> ShowSystemCp::getCmdIds() { return {kSystemShowCmdId}; }

int32_t ShowSystemCp::process(CpController* controller, CmdObject* command) {
  logDebugMessage(3, "Entering ShowSystemCp::process");
  commandOutputState().noController = true;
  lastNeedAttention_ = nullptr;
  KeyValueListRef options(command->getKeyValueList());

  ParsedObject* parsed = controller != nullptr ? controller->getCommand() : nullptr;
  controllers_.clear();
  if (parsed != nullptr)
    controllers_ = CpControllerMgmt::getInstance().getAllCpControllers(*parsed);

  const bool busy = frontEndState().controllerBusy;
  logDebugMessage(4, "the property ctrlBusy is set to %d ", busy ? 1 : 0);
  if (busy) {
    // No document of its own: the selection's busy reply is the only one.
    commandOutputState().outputPrinted = true;
    return 250;
  }

  const uint8_t count = static_cast<uint8_t>(controllers_.size());
  int32_t code = 0;
  if (options.countOfKey(tok::TOKEN_CTRL_CNT) > 0) {
    PrintCtrlCount(count);
  } else if (options.countOfKey(tok::TOKEN_ALL) > 0) {
    ShwSystemOverview(count);
  } else if (options.countOfKey(tok::TOKEN_FILEPATH) > 0) {
    json::Object status;
    getHeadline(status);
    image::FirmwareImageShow show(status);
    code = show.ShowFirmwareImage(options);
    buildCmdResponse(show.status(), show.response());
  } else {
    ShowSystemSummary(count);
  }
  // The document is printed: the framework adds no second one.
  commandOutputState().outputPrinted = true;
  if (code == 0) code = commandOutputState().cmdStatus;
  return code;
}

void ShowSystemCp::getHeadline(json::Object& status) {
  logDebugMessage(3, "Entering ShowSystemCp::getHeadline");
  status["CLI Version"] = kCliVersion;
  status["Operating system"] = operatingSystemText();
}

void ShowSystemCp::PrintCtrlCount(uint8_t count) {
  logDebugMessage(3, "Entering ShowSystemCp::PrintCtrlCount count=%d", count);
  json::Object status;
  getHeadline(status);
  json::Object response;
  response["Controller Count"] = json::Number(count);
  CtError::getInstance().buildStatus(0, "", json::Object(), status);
  buildCmdResponse(status, response);
  commandOutputState().cmdStatus = 0;
}

int32_t ShowSystemCp::GetBasicSystemInfo(uint8_t count, json::Object& out) {
  out["Number of Controllers"] = json::Number(count);
  int32_t result = 0;
  std::string host;
  if (System::getInstance().getHostName(&host)) {
    out["Host Name"] = host.substr(0, 255);
    std::string os;
    if (System::getInstance().getOsName(&os)) {
      out["Operating System "] = os.substr(0, 255);
    } else {
      result = -1;
    }
  } else {
    result = -1;
  }
  std::string version;
  if (getDVITVersion(&version) == 0) out["Dravlib IT Version"] = version;
  version.clear();
  if (getDVIR3Version(&version) == 0) out["Dravlib IR3 Version"] = version;
  return result;
}

int32_t ShowSystemCp::getDVITVersion(std::string* out) {
  DravlibItDp* provider = DravlibItDp::getInstance(kItLibrary);
  if (provider == nullptr) return -1;
  uint8_t answer[28] = {};
  DravlibRequest request;
  request.setCmdType(DV_SYSTEM_CMD_TYPE);
  request.setCmd(kDvVersionCmd);
  request.setData(answer, sizeof answer);
  int32_t code = static_cast<int32_t>(provider->processLibCommand(&request));
  if (code == 0) {
    // Seven 4-byte text fields; a field without its NUL ends at its fourth byte.
    out->clear();
    for (size_t field = 0; field < 7; ++field) *out += boundedText(answer + 4 * field, 4);
  }
  logDebugMessage(4, "Entering ShowSystemCp::getDVITVersion = %s", out->c_str());
  return code;
}

int32_t ShowSystemCp::getDVIR3Version(std::string* out) {
  DravlibItDp* provider = DravlibItDp::getInstance(kIr3Library);
  if (provider == nullptr) return -1;
  uint8_t answer[15] = {};
  DravlibRequest request;
  request.setCmdType(DV_SYSTEM_CMD_TYPE);
  request.setCmd(kDvIr3VersionCmd);
  request.setData(answer, sizeof answer);
  int32_t code = static_cast<int32_t>(provider->processLibCommand(&request));
  if (code != 0) {
    // Text mode tells the screen; a JSON document must stay whole, so there
    // the line goes to the debug log only.
    if (getOutputFormat() == kOutputText) {
      std::printf("LibraryVersion: ProcessLibCommandCall failed; rval = 0x%X\n",
                  static_cast<unsigned>(code));
    }
    logDebugMessage(2, "LibraryVersion: ProcessLibCommandCall failed; rval = 0x%X",
                    static_cast<unsigned>(code));
    return code;
  }
  *out = boundedText(answer + 7, 8) + "." + boundedText(answer, 7);
  logDebugMessage(4, "Entering ShowSystemCp::getDVIR3Version = %s", out->c_str());
  return 0;
}

void ShowSystemCp::ShowSystemSummary(uint8_t count) {
  logDebugMessage(3, "Entering ShowSystemCp::ShowSystemSummary");
  json::Object status;
  getHeadline(status);
  json::Object basic;
  int32_t code = GetBasicSystemInfo(count, basic);
  std::string description;
  int32_t kept = 0;
  if (code != 0) {
    description = getfwerrordescription(code);
    if (description.empty()) description = "Failed to get Information from Host";
    keepFirst(&kept, code);
  } else if (count == 0) {
    CtError::getInstance().buildStatus(0, "", json::Object(), status);
    buildCmdResponse(status, basic);
    commandOutputState().cmdStatus = 0;
    return;
  }

  json::Object response = basic;
  json::Array raidRows;
  json::Array itRows;
  for (auto& controller : controllers_) {
    if (!controller) continue;
    if (controller->kindCode() == kRaidKind) {
      IStarsk = true;
      code = GetBasicCtrlInfo(kRaidKind, controller.get(), raidRows);
      if (code != 0 && description.empty()) description = "Failed to get Controller Information";
      keepFirst(&kept, code);
      response["System Overview"] = raidRows;
    } else if (uint32_t type = hbaTypeOf(controller.get()); type != 0) {
      code = GetBasicCtrlInfo(type, controller.get(), itRows);
      keepFirst(&kept, code);
      response["IT System Overview"] = itRows;
    }
  }
  if (!raidRows.Empty()) response["Legacy Message"] = getOverviewLegend();
  CtError::getInstance().buildStatus(kept, description, json::Object(), status);
  buildCmdResponse(status, response);
  commandOutputState().cmdStatus = kept;
}

void ShowSystemCp::ShwSystemOverview(uint8_t count) {
  logDebugMessage(3, "Entering ShowSystemCp::ShwSystemOverview");
  logDebugMessage(3, "ShowSystemCp::ShwSystemOverview - Getting headline");
  json::Object status;
  getHeadline(status);
  logDebugMessage(3, "ShowSystemCp::ShwSystemOverview - Getting BasicSystemInfo");
  json::Object basic;
  int32_t code = GetBasicSystemInfo(count, basic);
  logDebugMessage(3,
                  "ShowSystemCp::ShwSystemOverview - Getting BasicSystemInfo retCode:%d Count:%d",
                  code, count);
  std::string description;
  int32_t kept = 0;
  if (code != 0) {
    description = getfwerrordescription(code);
    if (description.empty()) description = "Failed to get Host Info";
    keepFirst(&kept, code);
  } else if (count == 0) {
    CtError::getInstance().buildStatus(0, "", json::Object(), status);
    buildCmdResponse(status, basic);
    commandOutputState().cmdStatus = 0;
    return;
  }

  json::Object response = basic;
  json::Array raidRows;
  json::Array itRows;
  bool raidSeen = false;
  for (auto& controller : controllers_) {
    if (!controller) continue;
    if (controller->kindCode() == kRaidKind) {
      raidSeen = true;
      IStarsk = true;
      logDebugMessage(3, "ShowSystemCp::ShwSystemOverview - Getting BasicCtrlInfo");
      code = GetBasicCtrlInfo(kRaidKind, controller.get(), raidRows);
      logDebugMessage(3, "ShowSystemCp::ShwSystemOverview - Getting BasicCtrlInfo retCode:%d",
                      code);
      if (code != 0 && description.empty()) {
        description = getfwerrordescription(code);
        if (description.empty()) description = "Failed to get Controller Information";
      }
      keepFirst(&kept, code);
      response["System Overview"] = raidRows;
    } else if (uint32_t type = hbaTypeOf(controller.get()); type != 0) {
      logDebugMessage(3, "ShowSystemCp::ShwSystemOverview - IT / IT3 - Getting BasicCtrlInfo");
      code = GetBasicCtrlInfo(type, controller.get(), itRows);
      logDebugMessage(
          3, "ShowSystemCp::ShwSystemOverview - IT / IT3 - Getting BasicCtrlInfo retCode:%d", code);
      keepFirst(&kept, code);
      response["IT System Overview"] = itRows;
    }
  }

  if (raidSeen) {
    logDebugMessage(3, "ShowSystemCp::ShwSystemOverview - Getting NAPD Information");
    json::Object needAttention;
    code = GetNAPdInfo(needAttention);
    if (code != 0) {
      if (description.empty()) description = getfwerrordescription(code);
      if (description.empty()) {
        description = oem3Wording ? "Failed to get Drive Info" : "Failed to get PD Info";
      }
      keepFirst(&kept, code);
    }
    if (!raidRows.Empty()) {
      response["System Overview"] = raidRows;
      response["Legacy Message"] = getOverviewLegend();
    }
    if (!needAttention.Empty()) {
      response["Need Attention"] = needAttention;
      response["Legacy Message"] = driveLegend();
    }
  } else if (!itRows.Empty()) {
    response["IT System Overview"] = itRows;
    response["Legacy Message"] = getOverviewLegend();
  }
  logDebugMessage(3, "ShowSystemCp::ShwSystemOverview - Building status JSON object");
  CtError::getInstance().buildStatus(kept, description, json::Object(), status);
  buildCmdResponse(status, response);
  commandOutputState().cmdStatus = kept;
}

}  // namespace tolmar

#include "tolmar/cli/MWCliRootCp.h"

#include <cstring>

#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/ControllerAccess.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/CtError.h"
#include "tolmar/cli/ExitStatus.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/cli/Registry.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/FwStatusTable.h"
#include "tolmar/infra/CtPrint.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/System.h"
#include "tolmar/infra/Writers.h"

namespace tolmar {

SharedResponse& sharedResponse() {
  static SharedResponse shared;
  return shared;
}

CommandOutputState& commandOutputState() {
  static CommandOutputState state;
  return state;
}

std::string operatingSystemText() {
  std::string name;
  if (!System::getInstance().getOsName(&name) || name.empty()) return "Unknown";
  return name.substr(0, 255);
}

MWCliRootCp::MWCliRootCp(uint16_t kindCode) : kindCode_(kindCode) {}

std::unique_ptr<CommandProcessor> MWCliRootCp::create(uint16_t kindCode) {
  return createForKinds<MWCliRootCp>(kindCode, {0});
}

std::vector<uint16_t> MWCliRootCp::getCpidList() {
  return {131, 132, 147, 148, 133, 152, 145, 146, 151, 150, 164, 136, 153, 159, 135,
          154, 137, 140, 142, 166, 161, 163, 158, 171, 162, 174, 240, 960, 149};
}

int32_t MWCliRootCp::process(CpController* controller, CmdObject* command) {
  logDebugMessage(3, "Entering MWCliRootCp::process (%s)", kCliVersion);
  uint16_t id = command->getSubTokenId();
  CommandOutputState& state = commandOutputState();
  state = CommandOutputState();
  SharedResponse& out = sharedResponse();
  out.statusMessage.clear();
  out.detailedStatus.Clear();
  out.responseData.Clear();
  out.responseArray.Clear();
  // Each command starts without the title of the one before.
  out.operationTitle.clear();

  Controller* hardware = controller->getController();
  if (hardware == nullptr) {
    state.noController = true;
  } else {
    ControllerAccess& access = controllerAccess();
    state.currentCtrlNum = access.idCtrlNum(access.idOf(hardware));
    state.currentController = hardware;
    state.currentCpController = controller;
  }

  std::unique_ptr<CommandProcessor> sub = CpSubRegistry::getInstance().find(controller, command);
  if (!sub) {
    logDebugMessage(1, "MWCliRootCp::process Un-supported command");
    out.statusMessage = "Un-supported command";
    handleOuput(-1, out.statusMessage);
    return exitStatusFor(RunEnd::kUnsupported, kUnsupportedStatus);
  }
  state.cmdStatus = sub->process(controller, command);
  logDebugMessage(1, "MWCliRootCp::process processed for subtokenID=%d errorCode=%d", id,
                  state.cmdStatus);
  int32_t status = handleOuput(state.cmdStatus, std::string(out.statusMessage));
  return exitStatusOf(status);
}

int32_t MWCliRootCp::handleOuput(int32_t status, const std::string& description) {
  OutputFlags& flags = outputFlags();
  CommandOutputState& state = commandOutputState();
  SharedResponse& out = sharedResponse();
  logDebugMessage(3, "Entering MWCliRootCp::handleOuput retCode=%d, DriveFull=%d", status,
                  flags.driveFull ? 1 : 0);
  CtPrint::getInstance().print("", true);
  if (state.outputPrinted) return status;

  json::Object header;
  header["CLI Version"] = kCliVersion;
  header["Operating system"] = operatingSystemText();
  if (!state.noController) header["Controller"] = json::Number(state.currentCtrlNum);

  json::Object document;
  int32_t result = status;
  if (flags.driveFull || flags.fileCreateFailed) {
    bool full = flags.driveFull;
    flags.driveFull = false;
    flags.fileCreateFailed = false;
    outputState().outputToFile = false;
    header["Status"] = "Failure";
    header["Description"] =
        full ? "Destination does not have enough space" : "Could not generate log file";
    document["Command Status"] = header;
    result = status != 0 ? status : -1;
  } else {
    header["Status"] = status == 0 ? "Success" : "Failure";
    if (!description.empty()) {
      header["Description"] = description;
    } else if (!out.operationTitle.empty()) {
      header["Description"] = out.operationTitle + (status == 0 ? " Succeeded." : " Failed.");
    } else {
      header["Description"] = "None";
    }
    if (!out.detailedStatus.Empty() && (status != 0 || state.showDetailedStatus)) {
      header["Detailed Status"] = out.detailedStatus;
    }
    document["Command Status"] = header;
    if (!out.responseData.Empty()) {
      document["Response Data"] = out.responseData;
    } else if (!out.responseArray.Empty()) {
      document["Response Data"] = out.responseArray;
    }
  }
  closeOutputFile(document);

  // The document itself could not be written to the output file: say so on
  // the screen.
  for (int pass = 0; pass < 2; ++pass) {
    bool failed = pass == 0 ? flags.driveFull : flags.fileCreateFailed;
    if (!failed) continue;
    outputState().outputToFile = false;
    json::Object status2;
    if (!state.noController) status2["Controller"] = json::Number(state.currentCtrlNum);
    status2["Status"] = "Failure";
    status2["Description"] =
        pass == 0 ? "Destination does not have enough space" : "Destination Path given is worng";
    json::Object again;
    again["Command Status"] = status2;
    closeOutputFile(again);
    if (result == 0) result = -1;
  }
  state.outputPrinted = true;
  return result;
}

void MWCliRootCp::setStatus(int32_t code, const std::string& message) {
  commandOutputState().cmdStatus = code;
  sharedResponse().statusMessage = message;
}

void MWCliRootCp::buildCmdResponse(const json::Object& status, const json::Object& data) {
  json::Object document;
  document["Command Status"] = status;
  if (!data.Empty()) document["Response Data"] = data;
  closeOutputFile(document);
}

void MWCliRootCp::finishOutput() {
  closeOutputFile(sharedResponse().responseData);
  sharedResponse().responseData.Clear();
  outputState().outputFileName.clear();
}

void MWCliRootCp::closeOutputFile(const json::Object& document) {
  printResponse(document);
  tolmar::closeOutputFile();
}

void MWCliRootCp::crtDtldStatusForPdOp(const std::string& drive, const std::string& errorMessage,
                                       int32_t errorCode) {
  json::Object row;
  row["Drive"] = drive;
  row["Status"] = errorCode == 0 ? "Success" : "Failure";
  row["ErrCd"] = json::Number(errorCode);
  row["ErrMsg"] = errorMessage;
  sharedResponse().detailedStatus.Insert(row);
}

void MWCliRootCp::crtDtldStatusForLdOp(uint8_t number, const std::string& operation,
                                       int32_t errorCode, const std::string& errorMessage,
                                       json::Object& row, bool vd, bool epd) {
  row[vd ? "VD" : epd ? "EPD" : "JBOD"] = json::Number(number);
  row["Operation"] = operation.empty() ? "-" : operation;
  row["Status"] = errorCode == 0 ? "Success" : "Failed";
  row["ErrCd"] = json::Number(errorCode);
  row["ErrMsg"] = errorCode == 0 ? std::string("-") : errorMessage;
}

void MWCliRootCp::getFWErrorMsg(int32_t code, std::string* out) {
  if (code < 1 || code > 254) {
    *out = "-";
    return;
  }
  const char* text = findFwStatusText(code, oem3Wording);
  if (text != nullptr) *out = text;
}

std::string MWCliRootCp::getfwerrordescription(int32_t code) {
  if (code < 1 || code > 254) return std::string();
  const char* text = findFwStatusText(code, oem3Wording);
  return text == nullptr ? std::string() : std::string(text);
}

std::string MWCliRootCp::getLegend() {
  return "DG=Arrays | Slot=Drive Bay No|VD=Virtual Drive/Logical Drive|EID=Enclosure Device ID";
}

int32_t MWCliRootCp::printError(uint8_t code, uint8_t ctrlNum, const char* message) {
  std::string text = message != nullptr
                         ? std::string(message).substr(0, 99)
                         : "On Controller " + std::to_string(ctrlNum) + ", Operation failed!";
  json::Object status;
  json::Object document;
  BuildnPrntJsonResponse(code, text, status, document);
  return -1;
}

int32_t MWCliRootCp::BuildJsonResponse(int32_t code, const std::string& message,
                                       json::Object& status, json::Object& document) {
  CtError::getInstance().buildStatus(code, message, json::Object(), status);
  document["Command Status"] = status;
  return 0;
}

int32_t MWCliRootCp::BuildnPrntJsonResponse(int32_t code, const std::string& message,
                                            json::Object& status, json::Object& document) {
  BuildJsonResponse(code, message, status, document);
  printResponse(document);
  return code;
}

}  // namespace tolmar

#include "tolmar/cli/CpControllerMgmt.h"

#include <cstdio>

#include "tolmar/cli/ExitStatus.h"
#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CmdToolManager.h"
#include "tolmar/cli/ControllerAccess.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/cli/FrontEndTokens.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/cli/Registry.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"

namespace tolmar {

namespace {

bool isHbaType(uint8_t type) { return type == 15 || type == 16; }

// The worse of two statuses: the first failure of a run is kept, so that a
// later success never hides it.
int32_t keepFailure(int32_t current, int32_t next) { return current != 0 ? current : next; }

std::unique_ptr<CmdObject> copyFor(const ParsedObject& parsed, uint8_t number) {
  const auto* command = dynamic_cast<const CmdObject*>(&parsed);
  if (command == nullptr) return nullptr;
  return std::make_unique<CmdObject>(*command, number);
}

}  // namespace

CpControllerMgmt& CpControllerMgmt::getInstance() {
  static CpControllerMgmt instance;
  return instance;
}

CpControllerMgmt::CpControllerMgmt() {
  registerCpControllerKinds();
  frontEndState().controllerBusy = false;
}

void CpControllerMgmt::discoverControllerIds() {
  if (discovered_) return;
  discovered_ = true;
  ids_ = controllerAccess().discoverIds();
}

Controller* CpControllerMgmt::findController(uint8_t number) const {
  ControllerAccess& access = controllerAccess();
  for (Controller* c : controllers_) {
    if (access.idCtrlNum(access.idOf(c)) == number) return c;
  }
  return nullptr;
}

bool CpControllerMgmt::accept(Controller* controller, bool single, bool* stop) {
  ControllerAccess& access = controllerAccess();
  FrontEndState& fe = frontEndState();
  ControllerId* id = access.idOf(controller);
  uint8_t type = access.idType(id);
  uint8_t oem = 0;
  if (isHbaType(type)) {
    if (fe.qvOnlyRequested) return false;  // RAID controllers only: skip HBA ones
    if (!access.hbaLibraryAvailable(type)) {
      *stop = true;
      return false;
    }
    int32_t status = access.hbaOemCode(id, &oem);
    if (status != 0) {
      logDebugMessage(1, "CpControllerMgmt: HBA controller information failed status=%d", status);
      oem = 0;
    }
    return isBuildIdAllowed(oem);
  }
  int32_t status = access.probeOemCode(controller, &oem);
  if (status == 250) fe.controllerBusy = true;
  if (status != 0 && status != 250 && status != 251) return false;
  if (oem == 3) oem3Wording = true;
  if (single && status == 250) return true;
  return isBuildIdAllowed(oem);
}

std::unique_ptr<CpController> CpControllerMgmt::getCpController(
    std::unique_ptr<ParsedObject> parsed) {
  ControllerAccess& access = controllerAccess();
  uint8_t n = parsed->getCtrlNum();
  if (n == ParsedObject::kNoController) {
    return std::make_unique<CpController>(nullptr, std::move(parsed));
  }
  Controller* found = findController(n);
  if (found == nullptr) {
    discoverControllerIds();
    if (ids_.empty()) return nullptr;
    int last = -1;
    for (int i = static_cast<int>(ids_.size()) - 1; i >= 0; --i) {
      if (access.idCtrlNum(ids_[i]) != ParsedObject::kNoController) {
        last = i;
        break;
      }
    }
    if (last == static_cast<int>(ids_.size()) - 1) return nullptr;
    for (size_t i = static_cast<size_t>(last + 1); i < ids_.size(); ++i) {
      Controller* controller = access.createController(ids_[i]);
      if (controller == nullptr) continue;
      bool stop = false;
      if (!accept(controller, true, &stop)) {
        access.deleteController(controller);
        if (stop) return nullptr;
        continue;
      }
      uint8_t number;
      if (controllers_.empty()) {
        number = static_cast<uint8_t>(access.ctrlIndex(controller) + access.ctrlIdOffset());
      } else {
        number = static_cast<uint8_t>(access.idCtrlNum(access.idOf(controllers_.back())) + 1);
      }
      access.setIdCtrlNum(ids_[i], number);
      controllers_.push_back(controller);
      haveControllers_ = true;
      if (number == n) {
        found = controller;
        break;
      }
    }
    if (found == nullptr) return nullptr;
  }
  auto object = CpControllerFactory::getInstance().create(found, std::move(parsed));
  if (!object) printMessage(0x30004);
  return object;
}

std::vector<std::unique_ptr<CpController>> CpControllerMgmt::getAllCpControllers(
    const ParsedObject& parsed) {
  ControllerAccess& access = controllerAccess();
  std::vector<std::unique_ptr<CpController>> objects;
  if (!haveControllers_) {
    discoverControllerIds();
    if (ids_.empty()) return objects;
    std::vector<Controller*> kept;
    for (ControllerId* id : ids_) {
      Controller* controller = access.createController(id);
      if (controller == nullptr) continue;
      bool stop = false;
      if (accept(controller, false, &stop)) {
        kept.push_back(controller);
      } else {
        access.deleteController(controller);
      }
    }
    if (kept.empty()) return objects;
    uint8_t number = static_cast<uint8_t>(access.ctrlIndex(kept.front()) + access.ctrlIdOffset());
    for (Controller* c : kept) access.setIdCtrlNum(access.idOf(c), number++);
    controllers_ = kept;
    haveControllers_ = true;
  }
  for (Controller* c : controllers_) {
    auto copy = copyFor(parsed, access.idCtrlNum(access.idOf(c)));
    auto object = copy ? CpControllerFactory::getInstance().create(c, std::move(copy)) : nullptr;
    if (!object) return {};
    objects.push_back(std::move(object));
  }
  return objects;
}

void CpControllerMgmt::printStatus(int32_t status, const std::string& message, uint8_t ctrlNum) {
  json::Object reply;
  if (ctrlNum != ParsedObject::kAllControllers) reply["Controller"] = json::Number(ctrlNum);
  reply["Status"] = status == 0 ? "Success" : "Failure";
  if (status != 0) reply["ErrCd"] = json::Number(status < 0 ? 1000 - status : status);
  reply["Description"] = message.empty() ? std::string("None") : message;
  json::Object document;
  document["Command Status"] = reply;
  printResponse(document);
}

int32_t CpControllerMgmt::run(std::vector<std::unique_ptr<ParsedObject>> parsed) {
  logDebugMessage(3, "Entering CpControllerMgmt::run parsedObjects=%d",
                  static_cast<int>(parsed.size()));
  ControllerAccess& access = controllerAccess();
  FrontEndState& fe = frontEndState();
  OutputState& out = outputState();
  int32_t status = 0;
  out.controllerReplyCount = out.controllerRepliesLeft = parsed.size();

  for (auto& object : parsed) {
    if (!object) continue;
    uint8_t number = object->getCtrlNum();
    std::vector<std::unique_ptr<CpController>> list;
    if (number == ParsedObject::kAllControllers) {
      list = getAllCpControllers(*object);
      if (list.empty() && !fe.controllerBusy) {
        if (object->getTokenId() == fe::TOKEN_HELP_MWCLI) {
          list.push_back(std::make_unique<CpController>(nullptr, copyFor(*object, number)));
        } else {
          CmdToolManager::printCommandStatus(-1, "No Controller found", number);
          status = keepFailure(status, exitStatusFor(RunEnd::kNoController, -1));
          continue;
        }
      }
      if (!list.empty()) out.controllerReplyCount = out.controllerRepliesLeft = list.size();
    } else {
      auto single = getCpController(std::move(object));
      if (single || fe.controllerBusy) {
        list.push_back(std::move(single));
      } else {
        CmdToolManager::printCommandStatus(
            -1, formatText("Controller %d not found", static_cast<int>(number)), number);
        status = keepFailure(status, -1);
        continue;
      }
    }

    if (fe.controllerBusy) {
      // The busy reply is the only one this run prints.
      out.controllerReplyCount = out.controllerRepliesLeft = 1;
      CmdToolManager::printCommandStatus(-1, "At least one controller is busy, try after sometime",
                                         ParsedObject::kNoController);
      // Every closing step still runs: libraries are told to exit.
      finish(0);
      return -1;
    }

    int32_t last = 0;
    int remembered = -1;
    for (auto& cp : list) {
      if (!cp) continue;
      Controller* hardware = cp->getController();
      if (hardware != nullptr) remembered = access.idCtrlNum(access.idOf(hardware));
      uint8_t type = hardware == nullptr ? 0 : access.idType(access.idOf(hardware));
      if (isHbaType(type)) {
        registerItCommandProcessors();
      } else {
        registerRaidCommandProcessors();
      }
      uint8_t cpNumber = cp->getCommand()->getCtrlNum();
      uint64_t repliesBefore = out.repliesPrinted;
      last = cp->execute();
      // A failure that no reply told of gets the manager's reply; a processor
      // that told of it itself keeps its one reply.
      const bool untold = out.repliesPrinted == repliesBefore;
      if (last != 0 && last != 250 && last != -1 && untold) {
        std::string text = MWCliRootCp::getfwerrordescription(last);
        printStatus(last, text.empty() ? std::string("Operation failed") : text, cpNumber);
      } else if (last == 250 && untold) {
        CmdToolManager::printCommandStatus(
            -1, "At least one controller is busy, try after sometime", cpNumber);
      } else if (last == -1 && untold) {
        CmdToolManager::printCommandStatus(-1, "Incomplete configuration data received", cpNumber);
      }
      status = keepFailure(status, last);
      // A processor that is not done yet runs again after every group.
      if (last == 0 && !cp->isProcessorComplete()) kept_.push_back(std::move(cp));
      cp.reset();
    }
    endJsonReplyGroup();
    std::fputc('\n', stdout);
    if (last == -9 && remembered >= 0) {
      printStatus(-1, "Un-supported command", static_cast<uint8_t>(remembered));
    }
  }
  // Further passes for the processors that asked for them.
  bool pending = true;
  while (status == 0 && pending) {
    pending = false;
    for (auto& cp : kept_) {
      if (cp->isProcessorComplete()) continue;
      status = cp->execute();
      if (status != 0) break;
      pending = pending || !cp->isProcessorComplete();
    }
  }
  kept_.clear();
  return finish(status);
}

int32_t CpControllerMgmt::finish(int32_t status) {
  ControllerAccess& access = controllerAccess();
  int32_t exitStatus = 0;
  for (uint8_t type : {uint8_t{15}, uint8_t{16}}) {
    int32_t code = access.hbaExit(type);
    if (code != 0) {
      printMessage(kMsgText, type == 15 ? "Failed to Exit From Dravlib IT Library.\n"
                                        : "Failed to Exit From Dravlib IR3 Library.\n");
      if (exitStatus == 0) exitStatus = code;
    }
  }
  closeRun();
  logDebugMessage(3, "Exiting CpControllerMgmt::run status=%d", status != 0 ? status : exitStatus);
  return status != 0 ? status : exitStatus;
}

void CpControllerMgmt::closeRun() {
  kept_.clear();
  ControllerAccess& access = controllerAccess();
  access.releaseModels();
  access.releaseAll();
  controllers_.clear();
  ids_.clear();
  haveControllers_ = false;
  discovered_ = false;
}

}  // namespace tolmar

#include "tolmar/cli/CpController.h"

#include <vector>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/ControllerAccess.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/cli/Registry.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"

namespace tolmar {

namespace {
constexpr uint32_t kObjectTypeNoProbe = 8;
}  // namespace

OemCpController::~OemCpController() = default;
ProtocolCpController::~ProtocolCpController() = default;
RAIDCpController::~RAIDCpController() = default;
TarskCpController::~TarskCpController() = default;
SasCpController::~SasCpController() = default;
HwrCpController::~HwrCpController() = default;

CpController::CpController(Controller* controller, std::unique_ptr<ParsedObject> command)
    : controller_(controller), command_(std::move(command)) {}

CpController::~CpController() = default;

CmdObject* CpController::getCmdObject() const { return dynamic_cast<CmdObject*>(command_.get()); }

bool CpController::isProcessorComplete() const { return !processor_ || processor_->isComplete(); }

int32_t CpController::execute() {
  logDebugMessage(3, "Entering CpController::execute kind=%d", kindCode());
  int32_t status = -1;
  CmdObject* command = getCmdObject();
  if (command == nullptr) return -1;
  if (controller_ != nullptr) {
    ControllerAccess& access = controllerAccess();
    int n = command->getCtrlNum();
    uint8_t type = access.idType(access.idOf(controller_));
    bool hba = type == 15 || type == 16;
    if (command->getObjectType() != static_cast<int32_t>(kObjectTypeNoProbe) && !hba) {
      if (!access.modelAvailable(controller_)) {
        printMessage(0x30021, n);
        return -1;
      }
      int32_t info = access.getControllerInfo(controller_);
      if (info == 250) return 250;
      if (info != 0) {
        logDebugMessage(1, "CpController::execute controller information failed status=%d", info);
        printMessage(0x3000A, n);
        return info < 0 ? -1 : info;
      }
      status = access.modelInitialize(controller_);
      if (status != 0) return status;
      int32_t oem = 0;
      status = access.modelGetOem(controller_, &oem);
      if (status != 0) {
        printMessage(0x30023, n);
        return status;
      }
      Resource::getInstance().setOem(oem);
      if (oem == 3) oem3Wording = true;
      CompatibilityCheck app = access.appNeedsUpdate(controller_);
      if (app.status != 0) return app.status;
      if (app.updateNeeded) {
        printMessage(0x36019, n, app.firmwareVersion, app.applicationVersion);
        return -1;
      }
      CompatibilityCheck fw = access.firmwareNeedsUpdate(controller_);
      if (fw.updateNeeded) {
        printMessage(0x36018, n, fw.firmwareVersion, fw.applicationVersion);
        return -1;
      }
      status = fw.status;
    }
  }
  if (!processor_) {
    processor_ = CpRegistry::getInstance().find(this, command);
    if (!processor_) {
      printMessage(kMsgText, "Un-supported command\n");
      // Nothing was done: never a success.
      return status == 0 ? -1 : status;
    }
  }
  return processor_->process(this, command);
}

CpControllerFactory& CpControllerFactory::getInstance() {
  static CpControllerFactory factory;
  return factory;
}

void CpControllerFactory::registerCreator(uint16_t kindCode, Creator creator) {
  if (kindCode < kSlots) creators_[kindCode] = std::move(creator);
}

std::unique_ptr<CpController> CpControllerFactory::create(
    Controller* controller, std::unique_ptr<ParsedObject> command) const {
  uint16_t kind = controllerAccess().kindCode(controller);
  if (kind >= kSlots || !creators_[kind]) return nullptr;
  return creators_[kind](controller, std::move(command));
}

void registerCpControllerKinds() {
  static bool pending = true;
  if (!pending) return;
  pending = false;
  CpControllerFactory& factory = CpControllerFactory::getInstance();
  factory.registerCreator(kCpKindTarskSasHwr, [](Controller* c, std::unique_ptr<ParsedObject> cmd) {
    return std::make_unique<TarskSasHwrCpController>(c, std::move(cmd));
  });
  factory.registerCreator(kCpKindIt, [](Controller* c, std::unique_ptr<ParsedObject> cmd) {
    return std::make_unique<ITCpController>(c, std::move(cmd));
  });
}

}  // namespace tolmar

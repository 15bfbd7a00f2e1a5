#include "tolmar/controllers/Controller.h"

#include <cstring>

#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/DcmdOpcodeTable.h"
#include "tolmar/controllers/DpParams.h"

namespace tolmar {

namespace {

// A direct command the opcode table lists as a plain read, or a query of the
// driver itself, leaves the controller as it was; anything else (a write, an
// action without data, an opcode the table does not know, a frame passed
// through to a drive) may have changed it.
bool commandMayChangeController(DpParams* params) {
  switch (params->getKind()) {
    case kParamDcmd: {
      auto* dcmd = static_cast<DcmdKfxDpParams*>(params);
      // The flash command of the cache-protection module only reports its
      // size unless mailbox byte 0 is 0, which erases the flash.
      if (dcmd->getOpcode() == 0x010F0600) return (dcmd->getMbox0() & 0xFF) == 0;
      // The automatic-configuration record: requests 0 and 3 read it, 1 and 2
      // write it.
      if (dcmd->getOpcode() == 0x04070100) {
        const uint32_t request = dcmd->getMbox0();
        return request != 0 && request != 3;
      }
      const DcmdOpcodeRule* rule = findDcmdRule(dcmd->getOpcode());
      return rule == nullptr || rule->direction != kFrameFlagRead;
    }
    case kParamDriver:
      return false;
    default:
      return true;
  }
}

}  // namespace

Controller::Controller(ControllerId* id)
    : ctrlId_(id), dataProviders_(std::make_unique<ArrayList<DataProvider*>>(4)) {
  addTypeCode(kKindController);
}

Controller::~Controller() = default;

void Controller::addDataProvider(DataProvider* dp) {
  if (dp != nullptr) dataProviders_->add(dp);
}

int32_t Controller::processCommand(DpParams* params) {
  if (params == nullptr) return -1;
  uint32_t kind = params->getKind();
  params->setCtrlId(getControllerId());
  if (kind == kParamDcmd && ctrlId_ != nullptr && ctrlId_->getType() == kCtrlTypeSwRaidNode) {
    uint32_t op = static_cast<DcmdKfxDpParams*>(params)->getOpcode();
    if (op == 0x01090100 || op == 0x01090200 || op == 0x01140100 || op == 0x01140200) return 2;
  }
  if (commandMayChangeController(params)) ++changeCount_;
  for (uint16_t i = 0; i < dataProviders_->getCount(); ++i) {
    DataProvider* dp = dataProviders_->get(i);
    if (dp != nullptr && dp->supportsKind(kind)) return dp->process(params);
  }
  return -1;
}

int32_t Controller::getPciInfo(uint8_t* out) {
  if (out == nullptr) return -1;
  // The detector of the controller's own management module fills it.
  ControllerDetectorDataProvider* cddp = nullptr;
  uint8_t type = ctrlId_ != nullptr ? ctrlId_->getType() : 0;
  if (type == kCtrlTypeHbaIt || type == kCtrlTypeHbaIr3)
    cddp = DvItCddp::getInstance();
  else
    cddp = LinuxCddp::getInstance();
  if (cddp == nullptr) return -1;
  int32_t rc = cddp->getPciLocation(ctrlId_, pciInfo_);
  if (rc != 0) return static_cast<uint8_t>(rc);
  std::memcpy(out, pciInfo_, kPciInfoSize);
  return 0;
}

}  // namespace tolmar

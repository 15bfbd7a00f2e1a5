#include "tolmar/controllers/Controller.h"

#include <cstring>

#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/CommandEffects.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/RecordCache.h"

namespace tolmar {


Controller::Controller(ControllerId* id)
    : ctrlId_(id),
      dataProviders_(std::make_unique<ArrayList<DataProvider*>>(4)),
      records_(std::make_unique<RecordCache>()) {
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
  const CommandEffect effect = commandEffect(params);
  std::string key;
  if (keepRecords_ && effect == CommandEffect::kReadsRecord && RecordCache::keeps(params)) {
    key = RecordCache::keyOf(params);
    int32_t kept = 0;
    if (records_->answer(key, params, &kept)) return kept;
  }
  if (effect == CommandEffect::kMayChange) {
    ++changeCount_;
    records_->clear();
  }
  for (uint16_t i = 0; i < dataProviders_->getCount(); ++i) {
    DataProvider* dp = dataProviders_->get(i);
    if (dp == nullptr || !dp->supportsKind(kind)) continue;
    const int32_t status = dp->process(params);
    if (!key.empty()) records_->keep(key, params, status);
    return status;
  }
  return -1;
}

void Controller::dropRecords() {
  ++changeCount_;
  records_->clear();
}

void Controller::keepRecord(DpParams* params) {
  if (params == nullptr) return;
  params->setCtrlId(getControllerId());
  if (commandEffect(params) == CommandEffect::kReadsRecord && RecordCache::keeps(params))
    records_->keep(RecordCache::keyOf(params), params);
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

// The front end's access to the system's controllers: discovery and the
// transports of the controller layer.
#include <vector>

#include "common/ByteView.h"
#include "tolmar/cli/ControllerAccess.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

constexpr uint32_t kOemProbeOpcode = 0x010E8481;
constexpr uint32_t kCtrlGetInfoOpcode = 0x01010000;
constexpr uint32_t kCtrlInfoSize = 2488;
// The system vendor's PCI id in the HBA library's controller information.
constexpr uint16_t kSystemVendorPciId = 0x1D49;

class SystemControllerAccess : public ControllerAccess {
 public:
  ~SystemControllerAccess() override { releaseAll(); }

  std::vector<ControllerId*> discoverIds() override {
    releaseAll();
    const FrontEndState& fe = frontEndState();
    hbaLibraryOff = fe.qvOnlyRequested;
    // Download, erase and set/get commands may also reach HBA adapters in a
    // recoverable state.
    recoveryFlags[0] = fe.downloadCommand;
    recoveryFlags[1] = fe.eraseCommand;
    recoveryFlags[2] = fe.setOrGetCommand;
    registerOnce();
    controllerBusySeen = false;
    ArrayList<ControllerId*>* found = ControllerMgmt::getInstance(255)->discoverCtrlIds();
    std::vector<ControllerId*> ids;
    if (found != nullptr) {
      for (uint16_t i = 0; i < found->getCount(); ++i) ids.push_back(found->get(i));
      delete found;
    }
    for (ControllerId* id : ids) ids_.emplace_back(id);
    return ids;
  }

  Controller* createController(ControllerId* id) override {
    Controller* controller = ControllerMgmt::getInstance(255)->createController(id);
    if (controller != nullptr) {
      // Within one command a record is read once unless a command that may
      // change it was sent since.
      controller->keepRecords(true);
      controllers_.emplace_back(controller);
    }
    // A controller that answered busy is not created: the ones after it would
    // take its number, so the selection must stop rather than run a command
    // on the wrong controller.
    if (controllerBusySeen) frontEndState().controllerBusy = true;
    return controller;
  }

  void deleteController(Controller* controller) override {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
      if (it->get() == controller) {
        controllers_.erase(it);
        return;
      }
    }
  }

  uint8_t ctrlIdOffset() override { return getCtrlIdOffset(); }
  uint8_t idType(const ControllerId* id) override { return id == nullptr ? 0 : id->getType(); }
  uint8_t idCtrlNum(const ControllerId* id) override {
    return id == nullptr ? 255 : id->getCtrlNum();
  }
  void setIdCtrlNum(ControllerId* id, uint8_t number) override {
    if (id != nullptr) id->setCtrlNum(number);
  }
  ControllerId* idOf(const Controller* controller) override {
    return controller == nullptr ? nullptr : controller->getControllerId();
  }
  uint16_t kindCode(const Controller* controller) override {
    return controller == nullptr ? 0 : controller->getKindCode();
  }
  uint8_t ctrlIndex(const Controller* controller) override {
    return controller == nullptr ? 0 : controller->getCtrlIndex();
  }

  int32_t probeOemCode(Controller* controller, uint8_t* oem) override {
    uint8_t reply[24] = {};
    DcmdKfxDpParams params(kOemProbeOpcode, 0, 0, 0, reply, 0);
    int32_t status = controller->processCommand(&params);
    *oem = reply[0];
    return status;
  }

  bool hbaLibraryAvailable(uint8_t type) override {
    return DravlibItDp::getInstance(type) != nullptr;
  }

  int32_t hbaOemCode(ControllerId* id, uint8_t* oem) override {
    *oem = 0;
    auto* hba = dynamic_cast<DvItCtrlId*>(id);
    DravlibItDp* provider = hba == nullptr ? nullptr : DravlibItDp::getInstance(id->getType());
    if (provider == nullptr) return -1;
    std::vector<uint8_t> reply(kCtrlInfoSize, 0);
    DravlibRequest request;
    request.setCmdType(1);
    request.setCmd(0);
    request.setCtrlId(hba->getLibCtrlId());
    request.setData(reply.data(), kCtrlInfoSize);
    int32_t status = static_cast<int32_t>(provider->processLibCommand(&request));
    const uint16_t vendor = common::ByteView(reply).u16le(4).value_or(0);
    if (status == 0 && vendor == kSystemVendorPciId) *oem = 2;
    return status;
  }

  int32_t hbaExit(uint8_t type) override {
    DravlibItDp* provider = DravlibItDp::getInstance(type);
    if (provider == nullptr || !provider->isInitialized()) return 0;
    DravlibRequest request;
    request.setCmdType(0);
    request.setCmd(9);
    return static_cast<int32_t>(provider->processLibCommand(&request));
  }

  int32_t getControllerInfo(Controller* controller) override {
    std::vector<uint8_t> reply(kCtrlInfoSize, 0);
    DcmdKfxDpParams params(kCtrlGetInfoOpcode, 0, 0, 0, reply.data(), kCtrlInfoSize);
    return controller->processCommand(&params);
  }

  bool modelAvailable(Controller* controller) override {
    return VuruZivager::getInstance(controller) != nullptr;
  }
  int32_t modelInitialize(Controller* controller) override {
    VuruZivager* model = VuruZivager::getInstance(controller);
    return model == nullptr ? -1 : model->initialize();
  }
  int32_t modelGetOem(Controller* controller, int32_t* oem) override {
    Adapter* adapter = adapterOf(controller);
    if (adapter == nullptr) return -1;
    return adapter->getOem(oem);
  }
  CompatibilityCheck appNeedsUpdate(Controller* controller) override {
    CompatibilityCheck check;
    Adapter* adapter = adapterOf(controller);
    if (adapter == nullptr) return {-1, false, 0, 0};
    uint8_t flag = 0;
    check.status =
        adapter->doesAppNeedToBeUpdated(&flag, &check.firmwareVersion, &check.applicationVersion);
    check.updateNeeded = flag != 0;
    return check;
  }
  CompatibilityCheck firmwareNeedsUpdate(Controller* controller) override {
    CompatibilityCheck check;
    Adapter* adapter = adapterOf(controller);
    if (adapter == nullptr) return {-1, false, 0, 0};
    uint8_t flag = 0;
    check.status =
        adapter->doesFwNeedToBeUpdated(&flag, &check.firmwareVersion, &check.applicationVersion);
    check.updateNeeded = flag != 0;
    return check;
  }
  void releaseModels() override { VuruZivager::releaseInstances(); }

  void releaseAll() override {
    controllers_.clear();
    ids_.clear();
  }

  void freeVendorDeviceIds() override { freeCtVendorDeviceIdList(); }

 private:
  static Adapter* adapterOf(Controller* controller) {
    VuruZivager* model = VuruZivager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (model == nullptr || model->getAdapter(&adapter) != 0) return nullptr;
    return adapter;
  }

  static void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    registerControllerMgmts();
  }

  struct ControllerDeleter {
    void operator()(Controller* c) const { Controller::release(c); }
  };
  std::vector<std::unique_ptr<ControllerId>> ids_;
  std::vector<std::unique_ptr<Controller, ControllerDeleter>> controllers_;
};

std::unique_ptr<ControllerAccess>& current() {
  static std::unique_ptr<ControllerAccess> access;
  return access;
}

}  // namespace

std::unique_ptr<ControllerAccess> makeSystemControllerAccess() {
  return std::make_unique<SystemControllerAccess>();
}

ControllerAccess& controllerAccess() {
  if (!current()) current() = makeSystemControllerAccess();
  return *current();
}

std::unique_ptr<ControllerAccess> setControllerAccess(std::unique_ptr<ControllerAccess> next) {
  std::unique_ptr<ControllerAccess> previous = std::move(current());
  current() = std::move(next);
  return previous;
}

}  // namespace tolmar

#include "tolmar/controllers/DvItControllerMgmt.h"

#include <memory>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerKinds.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/controllers/Log.h"

namespace tolmar {

namespace {

constexpr uint32_t kListSize = 260;
constexpr uint32_t kMaxListed = 64;
constexpr uint32_t kPciInfoBytes = 112;
constexpr uint32_t kCtrlInfoBytes = 2488;

struct PciLocation {
  uint32_t bus = 0;
  uint8_t device = 0;
  uint8_t function = 0;
  uint16_t domain = 0;
};

// The listed controller ids (at most 64, whatever count the library claims).
std::vector<uint32_t> getCtrlList(DravlibItDp* dp, uint32_t* status, uint16_t* listed) {
  std::vector<uint8_t> data(kListSize, 0);
  DravlibRequest req;
  req.setCmdType(DV_SYSTEM_CMD_TYPE);
  req.setCmd(DV_GET_CTRL_LIST);
  req.setData(data.data(), kListSize);
  *status = dp->processLibCommand(&req);
  uint16_t count = bytes::get16(data, 0);
  *listed = count;
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < count && i < kMaxListed; ++i)
    ids.push_back(bytes::get32(data, 4 + 4 * i));
  return ids;
}

uint32_t getPciInfo(DravlibItDp* dp, uint32_t libId, PciLocation* loc) {
  std::vector<uint8_t> data(kPciInfoBytes, 0);
  DravlibRequest req;
  req.setCmdType(DV_CTRL_CMD_TYPE);
  req.setCmd(DV_GET_PCI_INFO);
  req.setCtrlId(libId);
  req.setData(data.data(), kPciInfoBytes);
  uint32_t status = dp->processLibCommand(&req);
  loc->bus = bytes::get32(data, 0);
  loc->device = data[4];
  loc->function = data[5];
  loc->domain = static_cast<uint16_t>(bytes::get32(data, 80));
  return status;
}

uint32_t getCtrlInfo(DravlibItDp* dp, uint32_t libId) {
  std::vector<uint8_t> data(kCtrlInfoBytes, 0);
  DravlibRequest req;
  req.setCmdType(DV_CTRL_CMD_TYPE);
  req.setCmd(DV_GET_CTRL_INFO);
  req.setCtrlId(libId);
  req.setData(data.data(), kCtrlInfoBytes);
  return dp->processLibCommand(&req);
}

// The ids of one variant's listed controllers.
std::vector<ControllerId*> exploreIr3(DravlibItDp* dp, uint16_t* listed) {
  std::vector<ControllerId*> out;
  uint32_t status = 0;
  std::vector<uint32_t> ids = getCtrlList(dp, &status, listed);
  dp->setEnclCtrlId(ids.empty() ? 0 : ids[0]);
  std::vector<bool> infoOk;
  for (uint32_t id : ids) infoOk.push_back(getCtrlInfo(dp, id) == 0);
  for (size_t i = 0; i < ids.size(); ++i) {
    PciLocation loc;
    uint32_t st = getPciInfo(dp, ids[i], &loc);
    DvItCtrlId* ctrl = nullptr;
    if (st == 0 && infoOk[i]) {
      ctrl = new DvItCtrlId(ids[i], loc.bus, loc.device, loc.function, loc.domain, kAdapterUsable,
                            255);
    } else if (st == kDvRecoverable && !anyRecoveryFlag()) {
      ctrl = new DvItCtrlId(ids[i], 0, 0, 0, 0, kAdapterRecoverable, 255);
    } else if (st == kDvRecoverable) {
      ctrl = new DvItCtrlId(ids[i], loc.bus, loc.device, loc.function, loc.domain, kAdapterUsable,
                            255);
    }
    if (ctrl != nullptr) {
      ctrl->setType(kCtrlTypeHbaIr3);
      out.push_back(ctrl);
    }
  }
  return out;
}

std::vector<ControllerId*> exploreIt(DravlibItDp* dp, uint16_t* listed) {
  std::vector<ControllerId*> out;
  ctlLog(3, "DvItControllerExplorer::explore - Issuing DV_GET_CTRL_LIST to DVIT");
  uint32_t status = 0;
  std::vector<uint32_t> ids = getCtrlList(dp, &status, listed);
  ctlLog(3, "DvItControllerExplorer::explore - Issuing DV_GET_CTRL_LIST to DVIT - retCode:0x%x",
         status);
  dp->setEnclCtrlId(ids.empty() ? 0 : ids[0]);
  ctlLog(3, "DvItControllerExplorer::explore - Controller count:%d", static_cast<int>(*listed));
  for (size_t i = 0; i < ids.size(); ++i) {
    ctlLog(3, "DvItControllerExplorer::explore - Controller count index:%d", static_cast<int>(i));
    ctlLog(3, "DvItControllerExplorer::explore - Issuing DV_GET_PCI_INFO to DVIT");
    PciLocation loc;
    uint32_t st = getPciInfo(dp, ids[i], &loc);
    ctlLog(3, "DvItControllerExplorer::explore - Issuing DV_GET_PCI_INFO to DVIT - retCode:0x%x",
           st);
    if (st == 0) {
      ctlLog(3, "DvItControllerExplorer::explore - Domain:%d Bus:%d device:%d Function:%d",
             loc.domain, static_cast<int>(loc.bus), loc.device, loc.function);
    } else {
      loc = PciLocation{};
    }
    ctlLog(3, "DvItControllerExplorer::explore - Issuing DV_GET_CTRL_INFO to DVIT");
    uint32_t info = getCtrlInfo(dp, ids[i]);
    ctlLog(3, "DvItControllerExplorer::explore - Issuing DV_GET_CTRL_INFO to DVIT - retCode:0x%x",
           info);
    uint32_t adapterState;
    if (info == 0) {
      ctlLog(3, "DvItControllerExplorer::explore - Adapter is good");
      adapterState = kAdapterUsable;
    } else if (info == kDvRecoverable) {
      ctlLog(3,
             "DvItControllerExplorer::explore - Adapter is in invalid state but can be recovered");
      adapterState = anyRecoveryFlag() ? kAdapterUsable : kAdapterRecoverable;
    } else if (info == kDvTampered) {
      ctlLog(3,
             "DvItControllerExplorer::explore - Adapter is in invalid/tampered state but cannot be "
             "recovered");
      adapterState = kAdapterTampered;
    } else {
      continue;
    }
    auto* ctrl =
        new DvItCtrlId(ids[i], loc.bus, loc.device, loc.function, loc.domain, adapterState, 255);
    ctrl->setType(kCtrlTypeHbaIt);
    out.push_back(ctrl);
  }
  return out;
}

}  // namespace

DvItControllerMgmt::DvItControllerMgmt(uint8_t platform) : platform_(platform) {
  if (ControllerFactory* factory = ControllerFactory::getInstance())
    factory->registerCreator(kKindDvIt, &DvItController::create);
}

DvItControllerMgmt* DvItControllerMgmt::getInstance(uint8_t platform) {
  static DvItControllerMgmt* instance = new DvItControllerMgmt(platform);
  return instance;
}

ArrayList<ControllerId*>* DvItControllerMgmt::discoverCtrlIds() {
  if (platform_ != 0) return nullptr;
  DvItControllerExplorer* explorer = DvItControllerExplorer::getInstance();
  if (explorer == nullptr) return nullptr;
  return explorer->explore(getVendorDeviceIdList());
}

Controller* DvItControllerMgmt::createController(ControllerId* id) {
  if (platform_ != 0 || id == nullptr) return nullptr;
  std::unique_ptr<CddpData> data(DvItCddp::getInstance()->getCddpData(id));
  if (!data) return nullptr;
  uint16_t kind = DvItController::detectType(data.get());
  data.reset();
  if (kind == kKindNone) return nullptr;
  ControllerFactory* factory = ControllerFactory::getInstance();
  if (factory == nullptr) return nullptr;
  Controller* controller = factory->create(kind, id);
  if (controller == nullptr) return nullptr;
  controller->addDataProvider(DravlibItDp::getInstance(id->getType()));
  return controller;
}

DvItControllerExplorer* DvItControllerExplorer::getInstance() {
  static DvItControllerExplorer instance;
  return &instance;
}

ArrayList<ControllerId*>* DvItControllerExplorer::explore(ArrayList<CtVendorDeviceId*>*) {
  ctlLog(3, "DvItControllerExplorer::explore - Entering");
  // Each variant is asked on its own: one that cannot be loaded does not hide
  // the other's controllers.
  uint16_t ir3Listed = 0, itListed = 0;
  std::vector<ControllerId*> ir3Ids;
  if (DravlibItDp* ir3 = DravlibItDp::getInstance(kCtrlTypeHbaIr3))
    ir3Ids = exploreIr3(ir3, &ir3Listed);
  ctlLog(3,
         "DvItControllerExplorer::explore - Getting the Dravlib instance for Quelix IT controller");
  std::vector<ControllerId*> itIds;
  DravlibItDp* it = DravlibItDp::getInstance(kCtrlTypeHbaIt);
  if (it == nullptr) {
    ctlLog(1, "DvItControllerExplorer::explore - Could not get DravlibIT instance.Returning NULL");
  } else {
    itIds = exploreIt(it, &itListed);
  }
  if (uint32_t{ir3Listed} + itListed == 0) {
    for (ControllerId* id : ir3Ids) delete id;
    for (ControllerId* id : itIds) delete id;
    return nullptr;
  }
  auto* result = new ArrayList<ControllerId*>(4);
  for (ControllerId* id : itIds) result->add(id);
  for (ControllerId* id : ir3Ids) result->add(id);
  return result;
}

}  // namespace tolmar

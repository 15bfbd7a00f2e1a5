#include "tolmar/controllers/ControllerKinds.h"

#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerMgmt.h"

namespace tolmar {

namespace {

uint16_t defaultDetect(const CddpData*) { return 6; }

// One detect-method list per class level, created on the first registration.
struct LevelLists {
  ControllerDetectMethodList* controller = nullptr;
  ControllerDetectMethodList* tarsk = nullptr;
  ControllerDetectMethodList* tarskSasHwr = nullptr;
  ControllerDetectMethodList* dvIt = nullptr;
  ControllerDetectMethodList* itSasHwr = nullptr;
};
LevelLists& levels() {
  static LevelLists l;
  return l;
}

void registerAt(ControllerDetectMethodList*& list, DetectMethod method) {
  if (list == nullptr) {
    list = new ControllerDetectMethodList();
    ControllerDetectMethodListContainer::getInstance()->add(list);
  }
  list->add(method);
}

uint16_t detectAtLevel(const ControllerDetectMethodList* list, const CddpData* data, uint16_t own) {
  if (list != nullptr && list->getCount() > 0) return list->detect(data);
  return own;
}

// Walks the own list from the most derived code back; the first code found in
// the other list wins.
uint16_t commonType(const ControllerTypeList& own, const ControllerTypeList* other) {
  if (other == nullptr) return kKindNone;
  for (int i = own.getCount() - 1; i >= 0; --i) {
    uint16_t code = own.get(static_cast<uint16_t>(i));
    for (uint16_t j = 0; j < other->getCount(); ++j)
      if (other->get(j) == code) return code;
  }
  return kKindNone;
}

// Maker and system vendor PCI ids of the supported chips.
constexpr uint32_t kSystemVendor = 0x1D49;
constexpr uint32_t kMakerVendor = 0x1E8A;
constexpr uint32_t kRaidDevices[] = {0x0014, 0x0015, 0x0016, 0x0017, 0x001B, 0x001C, 0x0010, 0x0011,
                                     0x0012, 0x0013, 0x00E0, 0x00E1, 0x00E2, 0x00E5, 0x00E6};
constexpr uint32_t kHbaDevices[] = {0x00E0, 0x00E1};

}  // namespace

void ControllerDetectMethodList::add(DetectMethod method) {
  if (count_ <= 31) methods_[count_++] = method;
}

DetectMethod ControllerDetectMethodList::get(uint8_t index) const {
  if (index >= count_ || index > 31) return &defaultDetect;
  return methods_[index];
}

uint16_t ControllerDetectMethodList::detect(const CddpData* data) const {
  uint16_t result = kKindNone;
  for (uint8_t i = 0; i < count_; ++i) {
    result = methods_[i](data);
    if (result != kKindNone) break;
  }
  return result;
}

ControllerDetectMethodListContainer* ControllerDetectMethodListContainer::getInstance() {
  static ControllerDetectMethodListContainer instance;
  return &instance;
}

void ControllerDetectMethodListContainer::add(ControllerDetectMethodList* list) {
  lists_.emplace_back(list);
}

ControllerFactory* ControllerFactory::getInstance() {
  static ControllerFactory instance;
  return &instance;
}

void ControllerFactory::registerCreator(uint16_t code, ControllerCreator creator) {
  if (code < creators_.size()) creators_[code] = creator;
}

Controller* ControllerFactory::create(uint16_t code, ControllerId* id) const {
  if (code >= creators_.size() || creators_[code] == nullptr) return nullptr;
  return creators_[code](id);
}

// ---- Controller level ----

void Controller::registerDetectMethod(DetectMethod method) {
  registerAt(levels().controller, method);
}

uint16_t Controller::detectType(const CddpData* data) {
  const ControllerDetectMethodList* list = levels().controller;
  return list != nullptr ? list->detect(data) : uint16_t{kKindNone};
}

// ---- the kind classes ----

OemController::OemController(ControllerId* id) : Controller(id) { addTypeCode(kKindOem); }
ProtocolController::ProtocolController(ControllerId* id) : Controller(id) {
  addTypeCode(kKindProtocol);
}
RaidBaseController::RaidBaseController(ControllerId* id) : Controller(id) {
  addTypeCode(kKindRaidBase);
}
SasController::SasController(ControllerId* id) : Controller(id), ProtocolController(id) {
  addTypeCode(kKindSas);
}
HwrController::HwrController(ControllerId* id) : Controller(id), RaidBaseController(id) {
  addTypeCode(kKindHwr);
}
TarskController::TarskController(ControllerId* id) : Controller(id), OemController(id) {
  addTypeCode(kKindTarsk);
}

void TarskController::registerDetectMethod(DetectMethod method) {
  registerAt(levels().tarsk, method);
}
uint16_t TarskController::detectType(const CddpData* data) {
  return detectAtLevel(levels().tarsk, data, kKindTarsk);
}

TarskSasHwrController::TarskSasHwrController(ControllerId* id)
    : Controller(id), TarskController(id), SasController(id), HwrController(id) {
  addTypeCode(kKindTarskSasHwr);
}

const std::string& TarskSasHwrController::getName() const {
  static const std::string name = "Tarsk Sas Controller";
  return name;
}

uint16_t TarskSasHwrController::findCommonType(const ControllerTypeList* other) const {
  return commonType(*getTypeList(), other);
}

void TarskSasHwrController::registerDetectMethod(DetectMethod method) {
  registerAt(levels().tarskSasHwr, method);
}
uint16_t TarskSasHwrController::detectType(const CddpData* data) {
  return detectAtLevel(levels().tarskSasHwr, data, kKindTarskSasHwr);
}
Controller* TarskSasHwrController::create(ControllerId* id) {
  return new TarskSasHwrController(id);
}

ArrayList<CtVendorDeviceId*>* TarskSasHwrController::getSupportedDeviceIds() {
  auto* list = new ArrayList<CtVendorDeviceId*>(4);
  list->add(new CtVendorDeviceId(kSystemVendor, 0x0014));
  for (uint32_t dev : kRaidDevices) list->add(new CtVendorDeviceId(kMakerVendor, dev));
  return list;
}

DvItController::DvItController(ControllerId* id) : Controller(id), OemController(id) {
  addTypeCode(kKindDvIt);
}

const std::string& DvItController::getName() const {
  static const std::string name = "Dravlib IT Controller";
  return name;
}

void DvItController::registerDetectMethod(DetectMethod method) {
  registerAt(levels().dvIt, method);
}
uint16_t DvItController::detectType(const CddpData* data) {
  return detectAtLevel(levels().dvIt, data, kKindDvIt);
}
Controller* DvItController::create(ControllerId* id) { return new DvItController(id); }

ITSasHwrController::ITSasHwrController(ControllerId* id)
    : Controller(id), DvItController(id), SasController(id), HwrController(id) {
  addTypeCode(kKindDvIt);
}

const std::string& ITSasHwrController::getName() const {
  static const std::string name = "Dravlib IT SAS HWR Controller";
  return name;
}

uint16_t ITSasHwrController::findCommonType(const ControllerTypeList* other) const {
  return commonType(*getTypeList(), other);
}

void ITSasHwrController::registerDetectMethod(DetectMethod method) {
  registerAt(levels().itSasHwr, method);
}
uint16_t ITSasHwrController::detectType(const CddpData* data) {
  return detectAtLevel(levels().itSasHwr, data, kKindDvIt);
}
Controller* ITSasHwrController::create(ControllerId* id) { return new ITSasHwrController(id); }

ArrayList<CtVendorDeviceId*>* ITSasHwrController::getSupportedDeviceIds() {
  auto* list = new ArrayList<CtVendorDeviceId*>(4);
  for (uint32_t dev : kHbaDevices) list->add(new CtVendorDeviceId(kMakerVendor, dev));
  return list;
}

void registerSupportedDeviceIds() {
  for (ArrayList<CtVendorDeviceId*>* ids : {TarskSasHwrController::getSupportedDeviceIds(),
                                            ITSasHwrController::getSupportedDeviceIds()}) {
    ControllerMgmt::registerVendorDeviceIds(ids);
    delete ids;
  }
}

void registerControllerKinds() {
  ControllerFactory* factory = ControllerFactory::getInstance();
  // Controller level learns the Tarsk detector.
  Controller::registerDetectMethod(&TarskController::detectType);
  // The device ids of the RAID kind, then of the HBA kind.
  registerSupportedDeviceIds();
  // The RAID kind: detector at the Tarsk level, creator in slot 7.
  TarskController::registerDetectMethod(&TarskSasHwrController::detectType);
  if (factory != nullptr)
    factory->registerCreator(kKindTarskSasHwr, &TarskSasHwrController::create);
  // The HBA kind: detector at the DvIt level, creator in slot 15.
  DvItController::registerDetectMethod(&ITSasHwrController::detectType);
  if (factory != nullptr) factory->registerCreator(kKindDvIt, &ITSasHwrController::create);
  Controller::registerDetectMethod(&DvItController::detectType);
}

}  // namespace tolmar

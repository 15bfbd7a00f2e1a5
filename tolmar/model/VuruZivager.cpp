#include "tolmar/model/VuruZivager.h"

#include <array>

#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"

namespace tolmar {

namespace {
struct Registry {
  std::array<VuruZivager*, 32> table{};
  uint8_t count = 0;
  bool initialized = false;
  ModelCreatorRegistration registration = nullptr;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

RmCfg::~RmCfg() {
  if (arrays_ != nullptr)
    for (uint16_t i = 0; i < arrays_->getCount(); ++i) delete arrays_->get(i);
  delete arrays_;
  if (diskGroups_ != nullptr)
    for (uint16_t i = 0; i < diskGroups_->getCount(); ++i) delete diskGroups_->get(i);
  delete diskGroups_;
  if (vds_ != nullptr)
    for (uint16_t i = 0; i < vds_->getCount(); ++i) delete vds_->get(i);
  delete vds_;
  delete spares_;
  for (Spare* s : ownedSpares_) delete s;
}

int32_t RmCfg::addVd(VirtualDisk* vd) {
  if (vds_ == nullptr) vds_ = new ArrayList<VirtualDisk*>(4);
  vds_->add(vd);
  return 0;
}
int32_t RmCfg::addArray(Array* array) {
  if (arrays_ == nullptr) arrays_ = new ArrayList<Array*>(4);
  arrays_->add(array);
  return 0;
}
int32_t RmCfg::addDiskGroup(DiskGroup* group) {
  if (diskGroups_ == nullptr) diskGroups_ = new ArrayList<DiskGroup*>(4);
  diskGroups_->add(group);
  return 0;
}

RmDataFactory* RmDataFactory::getInstance() {
  static RmDataFactory instance;
  return &instance;
}

void RmDataFactory::registerCreator(Creator creator) { creators_.push_back(std::move(creator)); }

RmData* RmDataFactory::create(Controller* controller) const {
  for (Creator c : creators_)
    if (RmData* data = c(controller)) return data;
  return nullptr;
}

void setModelCreatorRegistration(ModelCreatorRegistration registration) {
  registry().registration = registration;
}

VuruZivager::~VuruZivager() { delete rmData_; }

VuruZivager* VuruZivager::getInstance(Controller* controller) {
  Registry& r = registry();
  if (!r.initialized) {
    r.table.fill(nullptr);
    registerKfxDataCreators();
    if (r.registration != nullptr) r.registration();
    r.initialized = true;
  }
  for (uint8_t i = 0; i < r.count; ++i)
    if (r.table[i] != nullptr && r.table[i]->getController() == controller) return r.table[i];
  // The table holds one manager per controller, 32 at most.
  if (r.count >= r.table.size()) return nullptr;
  logDebugMessage(4, "initializing the VuruZivager Instance ");
  RmData* data = RmDataFactory::getInstance()->create(controller);
  if (data == nullptr) return nullptr;
  auto* rm = new SnapShotVuruZivager(data, controller);
  r.table[r.count++] = rm;
  return rm;
}

void VuruZivager::releaseInstances() {
  Registry& r = registry();
  for (uint8_t i = 0; i < r.count; ++i) {
    delete r.table[i];
    r.table[i] = nullptr;
  }
  r.count = 0;
}

uint8_t VuruZivager::getInstanceCount() { return registry().count; }

}  // namespace tolmar

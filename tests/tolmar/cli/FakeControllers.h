// A machine of fake controllers behind the front end's controller access.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/cli/ControllerAccess.h"

namespace tolmar::testing {

struct FakeController {
  uint8_t type = 0;         // id type: 15/16 HBA, else RAID
  uint8_t oem = 0;          // OEM code the probe answers
  int32_t probeStatus = 0;  // status of the OEM-code probe
  int32_t infoStatus = 0;   // status of the controller-information command
  bool created = true;      // a controller can be made for the id
  int32_t initStatus = 0;
  bool appUpdate = false;
  // Filled by the front end:
  uint8_t number = 255;
  int probes = 0;
  bool alive = false;
};

class FakeControllerAccess : public ControllerAccess {
 public:
  explicit FakeControllerAccess(std::vector<FakeController> machine)
      : machine_(std::move(machine)) {}

  std::vector<FakeController>& machine() { return machine_; }
  std::vector<std::string>& calls() { return calls_; }
  bool hbaLibrary = true;
  int32_t hbaExitStatus = 0;
  bool modelPresent = true;

  static FakeController* of(const void* p) {
    return const_cast<FakeController*>(static_cast<const FakeController*>(p));
  }
  static ControllerId* idPtr(FakeController* f) { return reinterpret_cast<ControllerId*>(f); }
  static Controller* ctrlPtr(FakeController* f) { return reinterpret_cast<Controller*>(f); }
  static FakeController* fromId(const ControllerId* id) {
    return reinterpret_cast<FakeController*>(const_cast<ControllerId*>(id));
  }
  static FakeController* fromCtrl(const Controller* c) {
    return reinterpret_cast<FakeController*>(const_cast<Controller*>(c));
  }

  std::vector<ControllerId*> discoverIds() override {
    calls_.push_back("discover");
    std::vector<ControllerId*> ids;
    for (FakeController& f : machine_) ids.push_back(idPtr(&f));
    return ids;
  }
  Controller* createController(ControllerId* id) override {
    FakeController* f = fromId(id);
    if (!f->created) return nullptr;
    f->alive = true;
    return ctrlPtr(f);
  }
  void deleteController(Controller* c) override { fromCtrl(c)->alive = false; }
  uint8_t ctrlIdOffset() override { return 0; }
  uint8_t idType(const ControllerId* id) override { return id ? fromId(id)->type : 0; }
  uint8_t idCtrlNum(const ControllerId* id) override { return id ? fromId(id)->number : 255; }
  void setIdCtrlNum(ControllerId* id, uint8_t n) override { fromId(id)->number = n; }
  ControllerId* idOf(const Controller* c) override { return c ? idPtr(fromCtrl(c)) : nullptr; }
  uint16_t kindCode(const Controller* c) override {
    uint8_t t = fromCtrl(c)->type;
    return (t == 15 || t == 16) ? 15 : 7;
  }
  uint8_t ctrlIndex(const Controller*) override { return 0; }
  int32_t probeOemCode(Controller* c, uint8_t* oem) override {
    FakeController* f = fromCtrl(c);
    ++f->probes;
    *oem = f->oem;
    return f->probeStatus;
  }
  bool hbaLibraryAvailable(uint8_t) override { return hbaLibrary; }
  int32_t hbaOemCode(ControllerId* id, uint8_t* oem) override {
    FakeController* f = fromId(id);
    ++f->probes;
    *oem = f->oem;
    return 0;
  }
  int32_t hbaExit(uint8_t type) override {
    calls_.push_back("hbaExit " + std::to_string(type));
    return hbaExitStatus;
  }
  int32_t getControllerInfo(Controller* c) override { return fromCtrl(c)->infoStatus; }
  bool modelAvailable(Controller*) override { return modelPresent; }
  int32_t modelInitialize(Controller* c) override { return fromCtrl(c)->initStatus; }
  int32_t modelGetOem(Controller* c, int32_t* oem) override {
    *oem = fromCtrl(c)->oem;
    return 0;
  }
  CompatibilityCheck appNeedsUpdate(Controller* c) override {
    return {0, fromCtrl(c)->appUpdate, 5, 6};
  }
  CompatibilityCheck firmwareNeedsUpdate(Controller*) override { return {0, false, 0, 0}; }
  void releaseModels() override { calls_.push_back("releaseModels"); }
  void releaseAll() override {
    calls_.push_back("releaseAll");
    for (FakeController& f : machine_) {
      f.alive = false;
      f.number = 255;
    }
  }
  void freeVendorDeviceIds() override {}

 private:
  std::vector<FakeController> machine_;
  std::vector<std::string> calls_;
};

}  // namespace tolmar::testing

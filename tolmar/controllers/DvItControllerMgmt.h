// The management module of controllers served by the HBA controller library.
#pragma once

#include <cstdint>

#include "tolmar/controllers/ControllerMgmt.h"

namespace tolmar {

class DvItControllerMgmt : public ControllerMgmt {
 public:
  // The first call fixes the platform byte; only 0 discovers anything.
  static DvItControllerMgmt* getInstance(uint8_t platform = 0);
  ArrayList<ControllerId*>* discoverCtrlIds() override;
  Controller* createController(ControllerId* id) override;

 private:
  explicit DvItControllerMgmt(uint8_t platform);
  uint8_t platform_;
};

class DvItControllerExplorer : public ControllerExplorer {
 public:
  static DvItControllerExplorer* getInstance();
  // IT controllers first, then IR3, each in library-list order; nullptr when
  // neither variant lists a controller.
  ArrayList<ControllerId*>* explore(ArrayList<CtVendorDeviceId*>* supported) override;
};

}  // namespace tolmar

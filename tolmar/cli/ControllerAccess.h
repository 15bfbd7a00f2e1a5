// What the front end asks of controller discovery, the transports and the
// RAID manager model. The program uses the system's implementation; tests
// put small fakes in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tolmar {

class Controller;
class ControllerId;

// Outcome of the compatibility checks between this program and a
// controller's firmware.
struct CompatibilityCheck {
  int32_t status = 0;
  bool updateNeeded = false;
  uint16_t firmwareVersion = 0;
  uint16_t applicationVersion = 0;
};

class ControllerAccess {
 public:
  virtual ~ControllerAccess() = default;

  // Discovery. The access object owns the ids and controllers it hands out
  // until releaseAll.
  virtual std::vector<ControllerId*> discoverIds() = 0;
  virtual Controller* createController(ControllerId* id) = 0;
  // Forgets (and frees) a controller that was refused.
  virtual void deleteController(Controller* controller) = 0;
  virtual uint8_t ctrlIdOffset() = 0;

  // Facts of ids and controllers.
  virtual uint8_t idType(const ControllerId* id) = 0;
  virtual uint8_t idCtrlNum(const ControllerId* id) = 0;
  virtual void setIdCtrlNum(ControllerId* id, uint8_t number) = 0;
  virtual ControllerId* idOf(const Controller* controller) = 0;
  virtual uint16_t kindCode(const Controller* controller) = 0;
  virtual uint8_t ctrlIndex(const Controller* controller) = 0;

  // The OEM-code probe of a RAID controller: the transport status, and the
  // code in *oem when the status is an answer.
  virtual int32_t probeOemCode(Controller* controller, uint8_t* oem) = 0;
  // Whether the HBA library of the id type (15 or 16) can be used.
  virtual bool hbaLibraryAvailable(uint8_t type) = 0;
  // The HBA library's controller information: status; *oem is 2 for a
  // controller of the system vendor, else 0.
  virtual int32_t hbaOemCode(ControllerId* id, uint8_t* oem) = 0;
  // Tells the HBA library variant to exit when it was initialised; returns
  // its status (0 when nothing was to be done).
  virtual int32_t hbaExit(uint8_t type) = 0;
  // The controller-information command of a RAID controller.
  virtual int32_t getControllerInfo(Controller* controller) = 0;

  // The RAID manager model of a controller.
  virtual bool modelAvailable(Controller* controller) = 0;
  virtual int32_t modelInitialize(Controller* controller) = 0;
  // The controller's OEM code through its adapter: status, 0 on success.
  virtual int32_t modelGetOem(Controller* controller, int32_t* oem) = 0;
  virtual CompatibilityCheck appNeedsUpdate(Controller* controller) = 0;
  virtual CompatibilityCheck firmwareNeedsUpdate(Controller* controller) = 0;
  virtual void releaseModels() = 0;

  // Frees every controller and id of the run.
  virtual void releaseAll() = 0;
  // Frees the list of supported vendor and device ids.
  virtual void freeVendorDeviceIds() = 0;
};

// The process's access object (the system's unless another was installed).
ControllerAccess& controllerAccess();
// Installs another access object; returns the one it replaces.
std::unique_ptr<ControllerAccess> setControllerAccess(std::unique_ptr<ControllerAccess> next);
// Makes the system's access object (installed by the program at start).
std::unique_ptr<ControllerAccess> makeSystemControllerAccess();

}  // namespace tolmar

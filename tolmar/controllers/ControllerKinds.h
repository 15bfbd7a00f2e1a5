// The controller kinds, their detect methods and the factory that creates
// controller objects by kind code.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/controllers/Controller.h"
#include "tolmar/infra/ArrayList.h"

namespace tolmar {

class CddpData;
class CtVendorDeviceId;

using DetectMethod = uint16_t (*)(const CddpData*);
using ControllerCreator = Controller* (*)(ControllerId*);

// Up to 32 detect methods of one class level.
class ControllerDetectMethodList {
 public:
  void add(DetectMethod method);
  uint8_t getCount() const { return count_; }
  // The default method (answering 6) for an index outside the list.
  DetectMethod get(uint8_t index) const;
  uint16_t detect(const CddpData* data) const;

 private:
  uint8_t count_ = 0;
  std::array<DetectMethod, 32> methods_{};
};

// Owns every level's detect-method list.
class ControllerDetectMethodListContainer {
 public:
  static ControllerDetectMethodListContainer* getInstance();
  void add(ControllerDetectMethodList* list);

 private:
  std::vector<std::unique_ptr<ControllerDetectMethodList>> lists_;
};

class ControllerFactory {
 public:
  static ControllerFactory* getInstance();
  void registerCreator(uint16_t code, ControllerCreator creator);
  Controller* create(uint16_t code, ControllerId* id) const;

 private:
  std::array<ControllerCreator, 32> creators_{};
};

class OemController : public virtual Controller {
 public:
  explicit OemController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindOem; }
  virtual uint16_t findCommonType(const ControllerTypeList* other) const = 0;
};

class ProtocolController : public virtual Controller {
 public:
  explicit ProtocolController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindProtocol; }
};

class RaidBaseController : public virtual Controller {
 public:
  explicit RaidBaseController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindRaidBase; }
};

class SasController : public ProtocolController {
 public:
  explicit SasController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindSas; }
};

class HwrController : public RaidBaseController {
 public:
  explicit HwrController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindHwr; }
};

class TarskController : public OemController {
 public:
  explicit TarskController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindTarsk; }
  uint8_t getCtrlNumBase() const override { return 0; }
  std::string getVendorName() const override { return "Tarsk"; }

  static void registerDetectMethod(DetectMethod method);
  static uint16_t detectType(const CddpData* data);
};

class TarskSasHwrController : public TarskController, public SasController, public HwrController {
 public:
  explicit TarskSasHwrController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindTarskSasHwr; }
  const std::string& getName() const override;
  uint16_t findCommonType(const ControllerTypeList* other) const override;

  static void registerDetectMethod(DetectMethod method);
  static uint16_t detectType(const CddpData* data);
  static Controller* create(ControllerId* id);
  static ArrayList<CtVendorDeviceId*>* getSupportedDeviceIds();
};

class DvItController : public OemController {
 public:
  explicit DvItController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindDvIt; }
  const std::string& getName() const override;
  uint8_t getCtrlNumBase() const override { return 0; }
  std::string getVendorName() const override { return "Tarsk"; }
  uint16_t findCommonType(const ControllerTypeList*) const override { return 0; }

  static void registerDetectMethod(DetectMethod method);
  static uint16_t detectType(const CddpData* data);
  static Controller* create(ControllerId* id);
};

class ITSasHwrController : public DvItController, public SasController, public HwrController {
 public:
  explicit ITSasHwrController(ControllerId* id);
  uint16_t getKindCode() const override { return kKindDvIt; }
  const std::string& getName() const override;
  uint16_t findCommonType(const ControllerTypeList* other) const override;

  static void registerDetectMethod(DetectMethod method);
  static uint16_t detectType(const CddpData* data);
  static Controller* create(ControllerId* id);
  static ArrayList<CtVendorDeviceId*>* getSupportedDeviceIds();
};

// Registers the kinds' detect methods, device ids and creators; run once by
// the first ControllerMgmt constructed.
void registerControllerKinds();
// The supported vendor and device ids of every kind (part of the above).
void registerSupportedDeviceIds();

}  // namespace tolmar

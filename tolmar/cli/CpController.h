// Controller objects: one controller bound to one copy of the parsed
// command and to the processor that carries it out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "tolmar/cli/CommandProcessor.h"
#include "tolmar/cli/ParsedObject.h"

namespace tolmar {

class Controller;
class CmdObject;

// Kind codes of the controller objects.
enum : uint16_t {
  kCpKindNone = 0,
  kCpKindOem = 1,
  kCpKindProtocol = 2,
  kCpKindTarsk = 4,
  kCpKindSas = 5,
  kCpKindTarskSasHwr = 7,
  kCpKindRaid = 10,
  kCpKindHwr = 11,
  kCpKindIt = 15,
};

class CpController {
 public:
  CpController(Controller* controller, std::unique_ptr<ParsedObject> command);
  virtual ~CpController();
  CpController(const CpController&) = delete;
  CpController& operator=(const CpController&) = delete;

  virtual uint16_t kindCode() const { return kCpKindNone; }
  virtual int32_t execute();
  virtual Controller* getController() const { return controller_; }

  bool isProcessorComplete() const;
  ParsedObject* getCommand() const { return command_.get(); }
  CmdObject* getCmdObject() const;

 private:
  Controller* controller_;
  std::unique_ptr<ParsedObject> command_;
  std::unique_ptr<CommandProcessor> processor_;
};

class OemCpController : public virtual CpController {
 public:
  uint16_t kindCode() const override { return kCpKindOem; }
  ~OemCpController() override = 0;

 protected:
  OemCpController() : CpController(nullptr, nullptr) {}
};

class ProtocolCpController : public virtual CpController {
 public:
  uint16_t kindCode() const override { return kCpKindProtocol; }
  ~ProtocolCpController() override = 0;

 protected:
  ProtocolCpController() : CpController(nullptr, nullptr) {}
};

class RAIDCpController : public virtual CpController {
 public:
  uint16_t kindCode() const override { return kCpKindRaid; }
  ~RAIDCpController() override = 0;

 protected:
  RAIDCpController() : CpController(nullptr, nullptr) {}
};

class TarskCpController : public OemCpController {
 public:
  uint16_t kindCode() const override { return kCpKindTarsk; }
  ~TarskCpController() override = 0;
};

class SasCpController : public ProtocolCpController {
 public:
  uint16_t kindCode() const override { return kCpKindSas; }
  ~SasCpController() override = 0;
};

class HwrCpController : public RAIDCpController {
 public:
  uint16_t kindCode() const override { return kCpKindHwr; }
  ~HwrCpController() override = 0;
};

// RAID controllers of the firmware-interface family.
class TarskSasHwrCpController final : public TarskCpController,
                                      public SasCpController,
                                      public HwrCpController {
 public:
  TarskSasHwrCpController(Controller* controller, std::unique_ptr<ParsedObject> command)
      : CpController(controller, std::move(command)) {}
  uint16_t kindCode() const override { return kCpKindTarskSasHwr; }
};

// Controllers in HBA firmware.
class ITCpController final : public TarskCpController {
 public:
  ITCpController(Controller* controller, std::unique_ptr<ParsedObject> command)
      : CpController(controller, std::move(command)) {}
  uint16_t kindCode() const override { return kCpKindIt; }
};

// Makes controller objects by the kind code of the controller.
class CpControllerFactory {
 public:
  using Creator =
      std::function<std::unique_ptr<CpController>(Controller*, std::unique_ptr<ParsedObject>)>;
  static constexpr size_t kSlots = 32;

  static CpControllerFactory& getInstance();
  void registerCreator(uint16_t kindCode, Creator creator);
  // Null when no creator serves the controller's kind (the command is then
  // dropped with it).
  std::unique_ptr<CpController> create(Controller* controller,
                                       std::unique_ptr<ParsedObject> command) const;

 private:
  std::array<Creator, kSlots> creators_{};
};

// Registers the creators of the RAID and the HBA controller objects, once.
void registerCpControllerKinds();

}  // namespace tolmar

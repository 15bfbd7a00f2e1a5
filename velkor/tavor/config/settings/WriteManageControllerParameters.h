// The write operation that changes a group of an array controller's
// settings: rebuild and expand priorities, power-on prompt time-out, drive
// write cache, three NVRAM flags, and the surface-analysis delay with the
// parallel scan count. Read-modify-write of the parameter block (BMIC 0x64,
// then 0x63 when a field changed), then SET SURFACE ANALYSIS DELAY (0x60)
// when a surface argument is given.
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class WriteManageControllerParameters : public Schema::VisitorArrayController,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
 public:
  static constexpr uint16_t SURFACE_DELAY_MAX = 30, SURFACE_DELAY_MIN = 0, SURFACE_DELAY_DEFAULT = 3,
                            SURFACE_DELAY_DEFAULT_FW_UPDATE_REQUIRED = 15, SURFACE_DELAY_MAX_EX = 300,
                            SURFACE_DELAY_MIN_EX = 0, SURFACE_DELAY_DEFAULT_EX = 30,
                            SURFACE_DELAY_DEFAULT_FW_UPDATE_REQUIRED_EX = 150;
  static constexpr uint8_t PARALLEL_SURFACE_COUNT_MIN = 1, PARALLEL_SURFACE_COUNT_DEFAULT = 1;
  static constexpr uint8_t POST_PROMPT_TIMEOUT_DEFAULT = 15, POST_PROMPT_TIMEOUT_MAX = 255,
                           POST_PROMPT_TIMEOUT_MIN = 0;

  WriteManageControllerParameters() : Core::DeviceOperation(7) {}

  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations

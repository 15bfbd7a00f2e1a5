// Whether the server firmware boots from this controller: the first of the
// firmware's controller boot-order records names the controller's slot and
// subsystem ID. Sends nothing to the controller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class ReadArrayControllerBootableStatus : public Schema::VisitorArrayController,
                                          public Core::DeviceOperation {
 public:
  ReadArrayControllerBootableStatus() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  // The slot number the boot records name the device by: the leading digits
  // of its slot text (one family keeps a sub-position in the text's last
  // character, dropped); none above 255, which no record can hold.
  static std::optional<uint8_t> bootSlotOf(const Core::AttributeSource& device);

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS"; }
  int eTypeImpl() const override { return READ; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations

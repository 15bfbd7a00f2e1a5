// The drive identification a controller runs (which drives blink their
// identify LED, for how long): read from the controller's maintenance
// buffer into the operation's result only, never onto the controller.
// Performed by name; a refresh does not run it.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class ReadDeviceLEDInfo : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  ReadDeviceLEDInfo() : Core::DeviceOperation(7) {}

  // On success the result holds "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION",
  // "ATTR_NAME_IDENTIFY_ELAPSED_DURATION" (when a duration is set),
  // "ATTR_NAME_NUM_DEVICES_IDENTIFYING" and
  // "ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS" (when any drive identifies).
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_DEVICE_LED_INFO"; }
  int eTypeImpl() const override { return WRITE; }
  // Refused while the controller runs an online firmware activation.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations

// The temperature sensors a controller reports with SENSE SENSOR INFO: one
// Schema::Sensor per record, with its position, location, current and
// highest reading; the controller chip's, cache module's and capacitor's
// readings also go onto the controller's temperature attributes.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class DiscoverSensors : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  DiscoverSensors() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

  static std::string DecodeLocation(unsigned char code);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_SENSORS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations

// Builds a controller's connector level: one Schema::Port per internal and
// external connector of SENSE SUBSYSTEM INFORMATION, with its name, place,
// SAS address, connection number, modes, rate limit and (external) managed
// cable; internal ports first, each group in the order of their names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class DiscoverPorts : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  DiscoverPorts() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

  static std::string ConvertPhyLimit(uint8_t code);
  // The subsystem information (2048 bytes as the controller filled them)
  // and the controller parameters (512 bytes); entries past a buffer's end
  // read as absent.
  static void PublishPhyRateLimit(Schema::Port* port, const std::vector<uint8_t>& subsystem, bool internal,
                                  unsigned long index);
  static void PublishExternalCableInfo(Core::Device& controller, Schema::Port* port,
                                       const std::vector<uint8_t>& subsystem, unsigned long index);
  static void PublishPortInfo(Schema::ArrayController& controller, Schema::Port* port, const uint8_t* record,
                              const std::vector<uint8_t>& parameters, uint8_t connectionNumber);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_PORTS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// True when a's port name is less than b's, byte by byte.
bool portSortPredicate(const Common::shared_ptr<Core::Device>& a, const Common::shared_ptr<Core::Device>& b);

}  // namespace Operations

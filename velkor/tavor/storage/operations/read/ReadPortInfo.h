// Refreshes a controller port: its SAS address, connection number, modes,
// PHY rate limit and (external ports) managed cable from the controller's
// identify, subsystem information and parameters, then the backplane
// discovery protocols of its connector.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class ReadPortInfo : public Schema::VisitorPort, public Core::DeviceOperation, public Core::CapabilityPublisher {
 public:
  ReadPortInfo() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::Port& port) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Core::OperationReturn readInfo(Schema::Port& port, Schema::ArrayController& controller, BMICDevice& bmic);

  // The protocol tables' texts for a firmware byte.
  static std::string currentProtocolText(uint8_t code);
  static std::string foundProtocolText(uint8_t code);

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return READ; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;

 private:
  // Reads the current, next-reboot and default protocols of connection
  // number n and the protocols it allows; failures of the first three go
  // into `result`.
  static void PublishBPDiscoveryProtocols(Schema::ArrayController& controller, BMICDevice& bmic, Schema::Port& port,
                                          uint8_t connectionNumber, Core::OperationReturn& result);
};

}  // namespace Operations

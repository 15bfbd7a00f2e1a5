#include "velkor/tavor/storage/operations/read/ReadPortInfo.h"
#include "velkor/tavor/storage/operations/read/CommandBytes.h"

#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

// Eight entries of each kind in the subsystem information.
constexpr long kPortEntries = 8;
constexpr std::size_t kInternalCount = 492, kAdditionalInternal = 708, kAdditionalExternal = 964, kEntrySize = 32;

class ReadReadPortInfoFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

}  // namespace

Core::OperationReturn ReadPortInfo::visit(Schema::Port& port) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::Device> found = arrayControllerFinder(port.getDevicePtr());
  auto* controller = dynamic_cast<Schema::ArrayController*>(found.get());
  if (controller == nullptr) return result;
  return readInfo(port, *controller, *controller);
}

Core::OperationReturn ReadPortInfo::readInfo(Schema::Port& port, Schema::ArrayController& controller,
                                             BMICDevice& bmic) {
  Core::OperationReturn result;
  SenseControllerCommand<IdentifyControllerTrait> identify;
  if (!DeviceCommandReturn::executeCommand(identify, bmic, result)) return result;
  const bool rateLimit = controller.hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED");
  const bool internal = port.hasAttributeAndIs("ATTR_NAME_PORT_LOCATION", "ATTR_VALUE_PORT_LOCATION_INTERNAL");
  const uint8_t number = Conversion::toNumber<uint8_t>(port.getValueFor("ATTR_NAME_PORT_ID"));

  SenseControllerCommand<SenseSubsystemInformationTrait> subsystemCommand;
  SenseControllerCommand<SenseControllerParametersTrait> parametersCommand;
  if (subsystemCommand(bmic) && parametersCommand(bmic)) {
    const std::vector<uint8_t> subsystem = commandBytes(subsystemCommand);
    const std::vector<uint8_t> parameters = commandBytes(parametersCommand);
    const long index = internal ? long{number}
                                : long{number} - long{common::ByteView(subsystem).u8(kInternalCount).value_or(0)};
    const std::size_t entry =
        (internal ? kAdditionalInternal : kAdditionalExternal) + kEntrySize * static_cast<std::size_t>(index);
    // A port number without an entry in the tables publishes nothing of
    // them (the port keeps what it had).
    if (index >= 0 && index < kPortEntries && common::ByteView(subsystem).has(entry, kEntrySize)) {
      const auto at = static_cast<unsigned long>(index);
      if (rateLimit) DiscoverPorts::PublishPhyRateLimit(&port, subsystem, internal, at);
      DiscoverPorts::PublishPortInfo(controller, &port, subsystem.data() + entry, parameters, number);
      if (!internal) DiscoverPorts::PublishExternalCableInfo(controller, &port, subsystem, at);
    }
  }
  if (port.hasAttribute("ATTR_NAME_PORT_CONNECTION_NUMBER"))
    PublishBPDiscoveryProtocols(controller, bmic, port,
                                Conversion::toNumber<uint8_t>(port.getValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER")),
                                result);
  return result;
}

std::string ReadPortInfo::nameImpl() const { return "OPERATION_READ_PORT_INFO"; }

Common::shared_ptr<Core::Filter> ReadPortInfo::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadReadPortInfoFilter);
}

}  // namespace Operations

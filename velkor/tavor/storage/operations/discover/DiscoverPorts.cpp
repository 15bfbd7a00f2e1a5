#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"

#include <algorithm>
#include <list>

#include "common/ByteView.h"
#include "velkor/tavor/common/Algorithm.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

constexpr const char* kPortType = "ATTR_VALUE_TYPE_PORT";
constexpr std::size_t kConnectors = 8;  // entries per kind in the subsystem information
constexpr std::size_t kInternalInfo = 496, kExternalInfo = 592, kTotalLength = 704, kAdditionalInternal = 708,
                      kAdditionalExternal = 964, kCables = 1260, kLongInternal = 1584, kLongExternal = 1648;
constexpr std::size_t kConnectorMode = 207;

const char* const kCableAttributes[] = {
    "ATTR_NAME_MANAGED_CABLE_CONNECTED",        "ATTR_NAME_MANAGED_CABLE_NON_OSTREL_CABLE_CONNECTED",
    "ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS",  "ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR",
    "ATTR_NAME_MANAGED_CABLE_FW_DISABLED",      "ATTR_NAME_MANAGED_CABLE_LENGTH",
    "ATTR_NAME_MANAGED_CABLE_SERIALNO",         "ATTR_NAME_MANAGED_CABLE_PARTNO",
    "ATTR_NAME_MANAGED_CABLE_REVISION"};

// Every attribute this operation gives a port: a port found again loses
// those it no longer reports.
const char* const kPortAttributes[] = {
    "ATTR_NAME_PORT_ID",          "ATTR_NAME_PORT_NAME",          "ATTR_NAME_PORT_LOCATION",
    "ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT", "ATTR_NAME_SAS_ADDRESS", "ATTR_NAME_PORT_CONNECTION_NUMBER",
    "ATTR_NAME_PORT_MODE",        "ATTR_NAME_PENDING_PORT_MODE",  "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP",
    "ATTR_NAME_PORT_HAS_ONE_MODE", "ATTR_NAME_PORT_MODE_CHANGED", "ATTR_NAME_PORT_IS_BOOT_CONNECTOR"};

std::string decimalText(unsigned value) { return std::to_string(value); }

// Up to `width` characters, to the first NUL; empty past the buffer's end.
std::string textAt(const std::vector<uint8_t>& b, std::size_t at, std::size_t width) {
  if (at + width > b.size()) return std::string();
  std::string t;
  for (std::size_t i = 0; i < width && b[at + i] != 0; ++i) t += static_cast<char>(b[at + i]);
  return t;
}

// A controller flag is set when its value is the flag's own TRUE text
// ("ATTR_NAME_X" -> "ATTR_VALUE_X_TRUE"); any other value, a short one
// included, is not.
bool isTrue(const Core::Device& device, const char* name) {
  const std::string flag = name;
  const std::string prefix = "ATTR_NAME_";
  if (flag.compare(0, prefix.size(), prefix) != 0 || !device.hasAttribute(flag)) return false;
  return device.getValueFor(flag) == "ATTR_VALUE_" + flag.substr(prefix.size()) + "_TRUE";
}

std::string portName(bool longNames, const std::vector<uint8_t>& subsystem, bool internal, std::size_t k) {
  std::string name;
  if (longNames) name = Common::Trim(textAt(subsystem, (internal ? kLongInternal : kLongExternal) + 8 * k, 8));
  if (name.empty()) name = Common::Trim(textAt(subsystem, (internal ? kInternalInfo : kExternalInfo) + 12 * k + 8, 2));
  if (name.empty()) name = decimalText(static_cast<unsigned>(k + 1)) + (internal ? "I" : "E");
  return name;
}

class DiscoverPortsFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

// The existing child a port will be matched with loses the attributes this
// operation gives, so that nothing it no longer reports stays on it.
void forgetOwnedAttributes(Core::Device& controller, const Core::Device& port) {
  for (auto it = controller.beginChild(); it != controller.endChild(); ++it) {
    if (!(**it == port)) continue;
    for (const char* name : kPortAttributes) (*it)->Clear(name);
    for (const char* name : kCableAttributes) (*it)->Clear(name);
  }
}

}  // namespace

std::string DiscoverPorts::ConvertPhyLimit(uint8_t code) {
  static const char* const kLimits[] = {
      "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_1GB", "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_3GB",
      "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB", "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_12GB",
      "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_24GB"};
  return code >= 8 && code <= 12 ? kLimits[code - 8] : "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_DISABLE";
}

void DiscoverPorts::PublishPhyRateLimit(Schema::Port* port, const std::vector<uint8_t>& subsystem, bool internal,
                                        unsigned long index) {
  const std::size_t at = (internal ? kAdditionalInternal : kAdditionalExternal) + 32 * index + 11;
  if (index >= kConnectors || at >= subsystem.size()) return;
  publishText(*port, "ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT", ConvertPhyLimit(subsystem[at]));
}

void DiscoverPorts::PublishExternalCableInfo(Core::Device&, Schema::Port* port, const std::vector<uint8_t>& subsystem,
                                             unsigned long index) {
  for (const char* name : kCableAttributes) port->Clear(name);
  const std::size_t at = kCables + 40 * index;
  if (index >= kConnectors || common::ByteView(subsystem).u32le(kTotalLength).value_or(0) <= kCables || at + 40 > subsystem.size()) return;
  const uint32_t state = common::ByteView(subsystem).u32le(at).value_or(0);
  if ((state & 1) == 0) {
    publishText(*port, "ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE");
    return;
  }
  publishText(*port, "ATTR_NAME_MANAGED_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE");
  static const struct {
    unsigned bit;
    const char* name;
    const char* value;
  } kBits[] = {
      {2, "ATTR_NAME_MANAGED_CABLE_NON_OSTREL_CABLE_CONNECTED", "ATTR_VALUE_MANAGED_CABLE_NON_OSTREL_CABLE_CONNECTED_TRUE"},
      {3, "ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS", "ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE"},
      {16, "ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR", "ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE"},
      {17, "ATTR_NAME_MANAGED_CABLE_FW_DISABLED", "ATTR_VALUE_MANAGED_CABLE_FW_DISABLED_TRUE"},
  };
  for (const auto& b : kBits)
    if ((state >> b.bit & 1) != 0) publishText(*port, b.name, b.value);
  const std::string part = textAt(subsystem, at + 4, 16), revision = textAt(subsystem, at + 20, 2),
                    serial = textAt(subsystem, at + 22, 16);
  publishText(*port, "ATTR_NAME_MANAGED_CABLE_LENGTH", decimalText(common::ByteView(subsystem).u16le(at + 38).value_or(0)));
  publishText(*port, "ATTR_NAME_MANAGED_CABLE_SERIALNO", Common::Trim(serial));
  publishText(*port, "ATTR_NAME_MANAGED_CABLE_REVISION", Common::Trim(revision));
  publishText(*port, "ATTR_NAME_MANAGED_CABLE_PARTNO", Common::Trim(part));
}

void DiscoverPorts::PublishPortInfo(Schema::ArrayController& controller, Schema::Port* port, const uint8_t* record,
                                    const std::vector<uint8_t>& parameters, uint8_t connectionNumber) {
  publishText(*port, "ATTR_NAME_SAS_ADDRESS", Conversion::arrayToString(record, 8, ""));
  if (!isTrue(controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED")) {
    publishText(*port, "ATTR_NAME_PORT_CONNECTION_NUMBER", decimalText(connectionNumber));
    return;
  }
  const uint8_t connection = record[8];
  const unsigned current = std::min<unsigned>(record[9], 3);
  // A connection number past the parameters' 16 entries has no pending mode.
  const unsigned pending = connection < 16 && kConnectorMode + connection < parameters.size()
                               ? std::min<unsigned>(parameters[kConnectorMode + connection], 3)
                               : 3;
  publishText(*port, "ATTR_NAME_PORT_CONNECTION_NUMBER", decimalText(connection));
  publishText(*port, "ATTR_NAME_PORT_MODE", Schema::Port::sMode[current]);
  if (!isTrue(controller, "ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED"))
    publishText(*port, "ATTR_NAME_PENDING_PORT_MODE", Schema::Port::sPendingMode[pending]);
  const uint8_t support = record[10];
  publishText(*port, "ATTR_NAME_PORT_MODE_SUPPORT_BITMAP", decimalText(support));
  const int modes = __builtin_popcount(support & 0x7F);
  publishText(*port, "ATTR_NAME_PORT_HAS_ONE_MODE",
          modes <= 1 ? "ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE" : "ATTR_VALUE_PORT_HAS_ONE_MODE_FALSE");
  publishText(*port, "ATTR_NAME_PORT_MODE_CHANGED",
          current == pending ? "ATTR_VALUE_PORT_MODE_CHANGED_FALSE" : "ATTR_VALUE_PORT_MODE_CHANGED_TRUE");
  publishText(*port, "ATTR_NAME_PORT_IS_BOOT_CONNECTOR",
          (record[12] & 1) != 0 ? "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE" : "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_FALSE");
}

bool portSortPredicate(const Common::shared_ptr<Core::Device>& a, const Common::shared_ptr<Core::Device>& b) {
  return a->getValueFor("ATTR_NAME_PORT_NAME") < b->getValueFor("ATTR_NAME_PORT_NAME");
}

Core::OperationReturn DiscoverPorts::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  // The port reads of this pass say again whether a connector's protocol
  // changes at the next boot.
  controller.Clear("ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL");
  SenseControllerCommand<IdentifyControllerTrait> identify;
  if (!DeviceCommandReturn::executeCommand(identify, controller, result)) {
    keepChildrenOfType(controller, kPortType);
    return result;
  }
  const bool longNames = isTrue(controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
  const bool rateLimit = isTrue(controller, "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED");
  // A failed read is reported, and the ports found before stay: the
  // controller did not say that its connectors are gone.
  SenseControllerCommand<SenseSubsystemInformationTrait> subsystemCommand;
  SenseControllerCommand<SenseControllerParametersTrait> parametersCommand;
  if (!DeviceCommandReturn::executeCommand(subsystemCommand, controller, result) ||
      !DeviceCommandReturn::executeCommand(parametersCommand, controller, result)) {
    keepChildrenOfType(controller, kPortType);
    return result;
  }
  const std::vector<uint8_t> subsystem(subsystemCommand.data(), subsystemCommand.data() + subsystemCommand.capacity());
  const std::vector<uint8_t> parameters(parametersCommand.data(),
                                        parametersCommand.data() + parametersCommand.capacity());
  if (subsystem.size() < 494) return result;
  const std::size_t internalCount = std::min<std::size_t>(subsystem[492], kConnectors);
  const std::size_t externalCount = std::min<std::size_t>(subsystem[493], kConnectors);
  const uint8_t reportedInternal = subsystem[492];

  for (int external = 0; external < 2; ++external) {
    const bool internal = external == 0;
    std::list<Common::shared_ptr<Core::Device>> ports;
    for (std::size_t k = 0; k < (internal ? internalCount : externalCount); ++k) {
      const std::size_t record = (internal ? kAdditionalInternal : kAdditionalExternal) + 32 * k;
      if (record + 32 > subsystem.size()) break;
      const uint8_t number = static_cast<uint8_t>(internal ? k : reportedInternal + k);
      auto* port = new Schema::Port(static_cast<ConcreteSCSIDevice&>(controller).handle(), number);
      Common::shared_ptr<Core::Device> device(port);
      publishText(*port, "ATTR_NAME_PORT_ID", std::to_string(number));
      publishText(*port, "ATTR_NAME_PORT_NAME", portName(longNames, subsystem, internal, k));
      publishText(*port, "ATTR_NAME_PORT_LOCATION",
              internal ? "ATTR_VALUE_PORT_LOCATION_INTERNAL" : "ATTR_VALUE_PORT_LOCATION_EXTERNAL");
      if (rateLimit) PublishPhyRateLimit(port, subsystem, internal, k);
      PublishPortInfo(controller, port, subsystem.data() + record, parameters, number);
      if (!internal) PublishExternalCableInfo(controller, port, subsystem, k);
      ports.push_back(device);
    }
    Common::sort(ports.begin(), ports.end(), portSortPredicate);
    for (const auto& port : ports) {
      forgetOwnedAttributes(controller, *port);
      controller.receive(port);
    }
  }
  return result;
}

Common::shared_ptr<Core::Filter> DiscoverPorts::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverPortsFilter);
}

void DiscoverPorts::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_PORT"); }

}  // namespace Operations

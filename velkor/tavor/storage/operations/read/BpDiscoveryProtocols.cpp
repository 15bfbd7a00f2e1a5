// The backplane discovery protocols of a port's connector (BMIC 0x83
// sub-commands 0, 1 and 3) and the protocols the connector allows (SENSE
// FEATURE page 0Eh/07h).
#include <optional>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/storage/operations/read/ReadPortInfo.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

// 16 connection numbers, one six-byte entry each from byte 2.
constexpr unsigned kConnections = 16;

struct ProtocolTexts {
  const char* autodetect;
  const char* ubm;
  const char* sgpio;
  const char* unknown;
};
constexpr ProtocolTexts kCurrent = {"ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_AUTODETECT",
                                    "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_UBM_SAS_SATA",
                                    "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_SGPIO",
                                    "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_UNKNOWN"};
constexpr ProtocolTexts kNextReboot = {"ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_AUTODETECT",
                                       "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UBM_SAS_SATA",
                                       "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO",
                                       "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_UNKNOWN"};
constexpr ProtocolTexts kDefault = {"ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_AUTODETECT",
                                    "ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_UBM_SAS_SATA",
                                    "ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_SGPIO",
                                    "ATTR_VALUE_BP_DEFAULT_DISCOVERY_PROTOCOL_UNKNOWN"};

const char* protocolText(const ProtocolTexts& t, uint8_t code) {
  switch (code) {
    case 0: return t.autodetect;
    case 1: return t.ubm;
    case 2: return t.sgpio;
    default: return t.unknown;
  }
}

const char* const kFound[] = {
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_NO_MANAGEMENT",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_DIRECT_SGPIO",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_SGPIO_OVER_SMP",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_SES_OVER_STP_ATAPI",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_OSTREL_VANTLE_CARRIER",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_OSTREL_HOLLIN_BACKPLANE",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_OSTREL_UBM_BACKPLANE",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_I2C_OSTREL_UBM_TYPE1_BACKPLANE",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_NOT_CONNECTED",
    "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_MIXED",
};

void publishPortText(Core::Device& device, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}

// One sub-command's entry for the connection number: (bDiscoveryProtocol,
// bFoundProtocol) when the command was sent, succeeded and its answer holds
// the entry.
template <uint32_t SubCommand>
std::optional<std::pair<uint8_t, uint8_t>> readProtocol(BMICDevice& bmic, uint8_t n, Core::OperationReturn& result) {
  SenseBPDiscoveryProtocolClass<SenseBPDiscoveryProtocolGetCurrentTrait, SubCommand> command;
  if (!DeviceCommandReturn::executeCommand(command, bmic, result)) return std::nullopt;
  const common::ByteView reply(command.data(), command.capacity());
  const std::optional<uint8_t> protocol = reply.u8(2 + 6 * std::size_t{n}), found = reply.u8(3 + 6 * std::size_t{n});
  if (n >= kConnections || !protocol || !found) return std::nullopt;
  return std::make_pair(*protocol, *found);
}

}  // namespace

std::string ReadPortInfo::currentProtocolText(uint8_t code) { return protocolText(kCurrent, code); }
std::string ReadPortInfo::foundProtocolText(uint8_t code) {
  return code < std::size(kFound) ? kFound[code] : "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_UNKNOWN";
}

void ReadPortInfo::PublishBPDiscoveryProtocols(Schema::ArrayController& controller, BMICDevice& bmic,
                                               Schema::Port& port, uint8_t n, Core::OperationReturn& result) {
  if (!controller.hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT")) return;
  std::string current = kCurrent.unknown, nextReboot = kNextReboot.unknown, defaults = kDefault.unknown,
              found = "ATTR_VALUE_BP_FOUND_CONNECTOR_PROTOCOL_UNKNOWN";
  const auto currentReply = readProtocol<0>(bmic, n, result);
  if (currentReply) {
    current = protocolText(kCurrent, currentReply->first);
    found = foundProtocolText(currentReply->second);
  }
  const auto nextReply = readProtocol<1>(bmic, n, result);
  if (nextReply) nextReboot = protocolText(kNextReboot, nextReply->first);
  const auto defaultReply = readProtocol<3>(bmic, n, result);
  if (defaultReply) defaults = protocolText(kDefault, defaultReply->first);
  // A reboot is needed only when both protocols were read and differ: an
  // unanswered read says nothing about the next boot.
  if (currentReply && nextReply && currentReply->first != nextReply->first)
    publishPortText(controller, "ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL",
                    "ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE");
  publishPortText(port, "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL", current);
  publishPortText(port, "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", nextReboot);
  publishPortText(port, "ATTR_NAME_BP_DEFAULT_DISCOVERY_PROTOCOL", defaults);
  publishPortText(port, "ATTR_NAME_BP_FOUND_CONNECTOR_PROTOCOL", found);

  // The feature pages: their failure is not the port read's.
  Core::OperationReturn pagesResult;
  SenseControllerCommand<SenseFeaturePagesTrait> pages;
  pages.setAddress(0xFFFF0000u);
  if (!DeviceCommandReturn::executeCommand(pages, bmic, pagesResult)) return;
  const std::vector<uint8_t> features(pages.data(), pages.data() + pages.capacity());
  const long page = Schema::ArrayController::getSenseFeaturePage(features, 0x0E, 0x07);
  if (page < 0 || n >= kConnections) return;
  const std::optional<uint8_t> allowed = common::ByteView(features).u8(static_cast<std::size_t>(page) + 4 + n);
  if (!allowed) return;
  publishPortText(port, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED",
                  (*allowed & 1) != 0 ? "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_TRUE"
                                      : "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_AUTODETECT_SUPPORTED_FALSE");
  publishPortText(port, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED",
                  (*allowed & 2) != 0 ? "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED_TRUE"
                                      : "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_UBM_SAS_SATA_SUPPORTED_FALSE");
  publishPortText(port, "ATTR_NAME_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED",
                  (*allowed & 4) != 0 ? "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED_TRUE"
                                      : "ATTR_VALUE_BP_DISCOVERY_PROTOCOL_SGPIO_SUPPORTED_FALSE");
}

}  // namespace Operations

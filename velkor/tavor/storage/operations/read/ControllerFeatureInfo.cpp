// Feature publishers that read only identify and the feature pages:
// software RAID, the requery command, NVMe, the backplane discovery
// protocol and the manufacturing data format.
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace Operations::controller_info {

void publishSoftwareRAIDInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                             bool useSenseFeature) {
  const bool on = useSenseFeature ? FeaturePage(senseFeature, true, 0x0A, 1).bit(4, 0)
                                  : bitAt(identify, identify::kYetMoreControllerFlags, 26);
  setFlag(controller, "ATTR_NAME_IS_SOFTWARE_RAID", on);
}

void publishCommandInfo(Schema::ArrayController& controller, const Bytes& /*identify*/, const Bytes& senseFeature,
                        bool useSenseFeature) {
  bool on = false;
  if (useSenseFeature) {
    const FeaturePage page(senseFeature, true, 0x0E, 2);
    // dwDetailBitsSupported at page offset 5, vouched for by a length of 2.
    on = page.found() && page.length() >= 2 && page.bit(5, 0);
  } else {
    const std::string name = controller.getValueFor("ATTR_NAME_CONTROLLER_NAME");
    if (name.find("ATTR_VALUE_CONTROLLER_NAME_BRUND_") != std::string::npos ||
        name.find("ATTR_VALUE_CONTROLLER_NAME_MELRO_TARVO") != std::string::npos) {
      on = true;
    } else if (controller.hasAttribute("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY") &&
               controller.hasAttribute("ATTR_NAME_FIRMWARE_VERSION")) {
      on = controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY")
                   .find("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BARROWE") != std::string::npos &&
           Conversion::toNumber<float>(controller.getValueFor("ATTR_NAME_FIRMWARE_VERSION")) >= 4.5f;
    }
  }
  setFlag(controller, "ATTR_NAME_REQUERY_COMMAND_SUPPORTED", on);
}

void publishNVMEInfo(Schema::ArrayController& controller, const Bytes& /*identify*/, const Bytes& senseFeature,
                     bool useSenseFeature) {
  const FeaturePage page(senseFeature, useSenseFeature, 0x0D, 1);
  const bool nvme = page.bit(4, 0);
  setFlag(controller, "ATTR_NAME_CONTROLLER_SUPPORTS_NVME", nvme);
  if (!nvme) return;
  const bool configuration = page.bit(4, 1);
  setFlag(controller, "ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION", configuration);
  if (configuration)
    publish(controller, "ATTR_NAME_NVME_MAX_STRIPSIZE_KB",
            u16Value(static_cast<uint16_t>(page.byte(6) | page.byte(7) << 8)));
}

void publishBackplaneDiscoveryProtocolInfo(Schema::ArrayController& controller, const Bytes& /*identify*/,
                                           const Bytes& senseFeature, bool useSenseFeature) {
  const FeaturePage page(senseFeature, useSenseFeature, 0x0E, 7);
  if (!page.found()) {
    setFlag(controller, "ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG", false);
    return;
  }
  setFlag(controller, "ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL", false);
  setFlag(controller, "ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG", true);
  // bSupportedSubCommands (page offset 20), read only when the page covers it.
  static const char* const kCommands[] = {
      "ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_CURRENT",
      "ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_NEXT_REBOOT",
      "ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_SET_NEXT_REBOOT",
      "ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_DEFAULTS",
  };
  for (unsigned bit = 0; bit < 4; ++bit) setFlag(controller, kCommands[bit], page.bit(20, bit));
}

void publishManufacturingDataInfo(Schema::ArrayController& controller, const Bytes& /*identify*/,
                                  const Bytes& senseFeature, bool useSenseFeature) {
  const FeaturePage page(senseFeature, useSenseFeature, 0x0E, 8);
  publish(controller, "ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT",
          page.byte(4) == 1 ? "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1"
                            : "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT");
}

}  // namespace Operations::controller_info

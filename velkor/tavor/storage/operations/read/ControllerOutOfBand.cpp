// Out-of-band management over the controller's I2C port: what the
// controller supports, the active and pending messaging interfaces with
// their I2C settings, and the controller's own I2C and MCTP identity.
#include <cstdint>
#include <string>

#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerSenseCommands.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using namespace controller_info;

const char* const kClockSpeeds[] = {"DISABLED", "10KHZ", "100KHZ", "400KHZ", "800KHZ"};
const char* const kDeviceTypes[] = {"DEFAULT", "FIXED", "ARP", "UNKNOWN"};

// One side (ACTIVE or PENDING) of the OOB message interface buffer: its
// interface code, I2C configuration and slave address.
void publishOobSide(Core::Device& controller, const std::string& side, uint8_t code, uint8_t config,
                    uint8_t address) {
  const std::string interfaceName = "ATTR_NAME_OOB_" + side + "_MESSAGING_INTERFACE";
  const std::string interfaceValue = "ATTR_VALUE_OOB_" + side + "_MESSAGING_INTERFACE_";
  const char* kind = code == 1 ? "OBSI" : code == 2 ? "MCTP" : code == 0xFF ? "DISABLE" : code == 0 ? "UNKNOWN" : nullptr;
  if (kind == nullptr) return;
  set(controller, interfaceName.c_str(), interfaceValue + kind);
  const std::string prefix = "ATTR_NAME_OOB_I2C_" + side + "_";
  const std::string value = "ATTR_VALUE_OOB_I2C_" + side + "_";
  auto put = [&](const std::string& stem, const std::string& ending) {
    publish(controller, (prefix + stem).c_str(), value + stem + "_" + ending);
  };
  if (code == 1) {
    const uint8_t speed = config & 0x07;
    put("OBSI_CLOCK_SPEED", speed < 5 ? kClockSpeeds[speed] : "UNKNOWN");
    put("OBSI_CLOCK_STRETCHING", (config & 0x08) ? "TRUE" : "FALSE");
  } else if (code == 2) {
    put("MCTP_SMBUS_DEVICE_TYPE", kDeviceTypes[config & 0x03]);
    put("MCTP_VDM_DISCOVERY_NOTIFY", (config & 0x04) ? "TRUE" : "FALSE");
    put("MCTP_USE_STATIC_EIDS", (config & 0x08) ? "TRUE" : "FALSE");
    put("MCTP_SMBUS_CHANNEL_ENABLED", (config & 0x10) ? "FALSE" : "TRUE");
  }
  if (code == 1 || code == 2) publish(controller, (prefix + "SLAVE_ADDRESS").c_str(), u8Value(address));
}

const char* const kOobConfigurationStems[] = {
    "OBSI_CLOCK_SPEED",     "OBSI_CLOCK_STRETCHING", "MCTP_SMBUS_DEVICE_TYPE", "MCTP_VDM_DISCOVERY_NOTIFY",
    "MCTP_USE_STATIC_EIDS", "MCTP_SMBUS_CHANNEL_ENABLED"};

}  // namespace

void ReadArrayControllerInfo::publishOOBSupport(Schema::ArrayController& controller, const Bytes&,
                                                const Bytes& senseFeature, bool useSenseFeature) {
  bool i2cSet = false, i2cGet = false, mctpGet = false, mctpSet = false, i2cEnabled = false, mctpEnabled = false,
       oob = false;
  const FeaturePage p(senseFeature, useSenseFeature, 0x0E, 0x03);
  if (p.found() && p.length() >= 2) {
    const uint8_t subcommands = p.byte(5), enabled = p.byte(6);
    i2cSet = subcommands & 0x01;
    i2cGet = subcommands & 0x02;
    mctpGet = subcommands & 0x04;
    mctpSet = subcommands & 0x08;
    oob = subcommands & 0x10;
    i2cEnabled = enabled & 0x01;
    mctpEnabled = enabled & 0x02;
  }
  if (!i2cGet && Schema::ArrayController::isBrundController(controller.getDevicePtr())) {
    SenseI2CInfo probe;
    Core::OperationReturn local;
    if (DeviceCommandReturn::executeCommand(probe, controller, local)) i2cSet = i2cGet = i2cEnabled = true;
  }
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_I2C_SET_SUPPORTED, i2cSet);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED, i2cGet);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_MCTP_GET_SUPPORTED, mctpGet);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_MCTP_SET_SUPPORTED, mctpSet);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_I2C_ENABLED, i2cEnabled);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_MCTP_ENABLED, mctpEnabled);
  setFlag(controller, AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED, oob);
}

// Each of the three reads reports into its own result, so that a controller
// refusing one of them still shows what the others return.
void ReadArrayControllerInfo::publishOOBInfo(Schema::ArrayController& controller) {
  const bool i2cGet = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_I2C_GET_SUPPORTED);
  const bool i2cEnabled = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_I2C_ENABLED);
  const bool mctpGet = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_MCTP_GET_SUPPORTED);
  const bool mctpEnabled = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_MCTP_ENABLED);
  const bool oob = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_OOB_MESSAGING_INTERFACE_SUPPORTED);

  if (oob) {
    SenseOOBMessageInterface sense;
    Core::OperationReturn local;
    if (DeviceCommandReturn::executeCommand(sense, controller, local)) {
      const Bytes b(sense.data(), sense.data() + sense.capacity());
      for (const char* side : {"ACTIVE", "PENDING"})
        for (const char* stem : kOobConfigurationStems)
          controller.Clear(std::string("ATTR_NAME_OOB_I2C_") + side + "_" + stem);
      publishOobSide(controller, "ACTIVE", u8At(b, 0), u8At(b, 1), u8At(b, 2));
      publishOobSide(controller, "PENDING", u8At(b, 4), u8At(b, 5), u8At(b, 6));
    }
  }
  if ((i2cGet && i2cEnabled) || Schema::ArrayController::isBrundController(controller.getDevicePtr())) {
    SenseI2CInfo sense;
    Core::OperationReturn local;
    if (DeviceCommandReturn::executeCommand(sense, controller, local)) {
      const Bytes b(sense.data(), sense.data() + sense.capacity());
      const uint8_t configuration = u8At(b, 1), speed = configuration & 0x07;
      if (speed < 5)
        publish(controller, AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED,
                std::string("ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_") + kClockSpeeds[speed]);
      publish(controller, AC::ATTR_NAME_CONTROLLER_I2C_ADDRESS, u8Value(u8At(b, 0)));
      publish(controller, AC::ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING,
              (configuration & 0x08) ? AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_ENABLED
                                     : AC::ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_DISABLED);
    }
  }
  if (mctpGet && mctpEnabled) {
    SenseMCTPInfo sense;
    Core::OperationReturn local;
    if (DeviceCommandReturn::executeCommand(sense, controller, local)) {
      const Bytes b(sense.data(), sense.data() + sense.capacity());
      publish(controller, AC::ATTR_NAME_CONTROLLER_MCTP_EID, u8Value(u8At(b, 0)));
      publish(controller, AC::ATTR_NAME_CONTROLLER_MCTP_BUS, u8Value(u8At(b, 1)));
      publish(controller, AC::ATTR_NAME_CONTROLLER_MCTP_DEVICE, u8Value(u8At(b, 2)));
      publish(controller, AC::ATTR_NAME_CONTROLLER_MCTP_FUNCTION, u8Value(u8At(b, 3)));
    }
  }
}

}  // namespace Operations

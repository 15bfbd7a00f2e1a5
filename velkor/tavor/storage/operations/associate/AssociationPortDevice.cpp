#include "velkor/tavor/storage/operations/associate/AssociationPortDevice.h"

#include <vector>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

Core::OperationReturn AssociationPortDevice::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(source);
  PortDevicePredicate attached(controller);
  buildAssociation(source, &attached, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", controller);
  return Core::OperationReturn();
}

}  // namespace Operations

PortDevicePredicate::PortDevicePredicate(Common::shared_ptr<Core::Device> controllerDevice)
    : AssociationPredicate("ASSOCIATION_PORT_DEVICE", 3),
      controller(controllerDevice),
      mixedModeSupported(controllerDevice && controllerDevice->getValueFor("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED") ==
                                                 "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE") {}

bool PortDevicePredicate::operator()(Common::shared_ptr<Core::Device> source,
                                     Common::shared_ptr<Core::Device> candidate) const {
  // Port discovery publishes the connection number as decimal text; it is
  // read from its text form, whatever type holds it.
  const uint8_t connection =
      source->hasAttribute("ATTR_NAME_PORT_CONNECTION_NUMBER")
          ? static_cast<uint8_t>(Conversion::toNumber<unsigned>(source->getValueFor("ATTR_NAME_PORT_CONNECTION_NUMBER")))
          : 0;
  if (candidate->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") return false;
  if (!mixedModeSupported) {
    return candidate->hasAttribute("ATTR_NAME_PORT") && source->hasAttribute("ATTR_NAME_PORT_NAME") &&
           candidate->getValueFor("ATTR_NAME_PORT") == source->getValueFor("ATTR_NAME_PORT_NAME");
  }
  auto* bmic = dynamic_cast<Schema::ArrayController*>(controller.get());
  if (bmic == nullptr || !candidate->hasAttribute("ATTR_NAME_DEVICE_NUMBER")) return false;
  // The whole 16-bit drive number: on controllers of more than 256 drives
  // a number cut to 8 bits would ask another drive.
  const uint16_t drive =
      static_cast<uint16_t>(Conversion::toNumber<unsigned>(candidate->getValueFor("ATTR_NAME_DEVICE_NUMBER")));
  std::vector<uint8_t> record(3072, 0);
  if (!Schema::PhysicalDrive::identifyPhysicalDrive(controller, *bmic, drive, record)) return false;
  for (unsigned i = 0; i < 4; ++i)
    if (record[1947 + i] == connection) return true;
  return false;
}

#include "velkor/tavor/storage/operations/discover/DiscoverExternalArrayController.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/command/scsi/ScsiPageReaders.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

namespace external_controller_steps {

constexpr const char* kExternalControllerType = "ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER";

class DiscoverExternalArrayControllerFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

// Up to `width` characters of the record, to the first NUL.
std::string externalRecordText(const std::vector<uint8_t>& record, std::size_t at, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && record[at + i] != 0; ++i) text += static_cast<char>(record[at + i]);
  return text;
}

void storeExternalText(Core::Device& device, const char* name, const std::string& value) {
  if (!value.empty()) device.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

void storeExternalIdentity(Core::Device& device, const std::vector<uint8_t>& record) {
  storeExternalText(device, "ATTR_NAME_VENDOR_ID", externalRecordText(record, 12, 8));
  storeExternalText(device, "ATTR_NAME_PRODUCT_ID", externalRecordText(record, 20, 16));
  storeExternalText(device, "ATTR_NAME_FIRMWARE_REVISION", externalRecordText(record, 92, 8));
  const std::string port = externalRecordText(record, 112, 2);
  if (!port.empty() && port != "  ")
    storeExternalText(device, "ATTR_NAME_CONTROLLER_PORT", port == "??" ? "ATTR_VALUE_CONTROLLER_PORT_UNKNOWN" : port);
  storeExternalText(device, "ATTR_NAME_WWID", Conversion::arrayToString(record.data() + 142, 8, ""));
  const uint8_t active = record[1738];
  if (active < 8 && (record[1736] >> active & 1) != 0)
    storeExternalText(device, "ATTR_NAME_ACTIVE_PORT", externalRecordText(record, 1739 + 2 * static_cast<std::size_t>(active), 2));
}

// The addresses of the device identification page: the last vendor
// designator of at least 20 bytes gives the TBM address (bytes 16-19 as
// a.b.c.d); NAA designators of 8 bytes after the first give the enclosure
// address.
void storeExternalAddresses(Schema::ExternalArrayController& device) {
  VPDPage83 page;
  if (!page(device)) return;
  bool firstNaa = true;
  for (const DEVICE_IDENTIFICATION& d : page) {
    const std::string& bytes = d.bIdentifier;
    if (d.bIdentifierType == 0 && d.bIdentifierLength > 19 && bytes.size() >= 20) {
      char text[20];
      std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned char>(bytes[16]),
                    static_cast<unsigned char>(bytes[17]), static_cast<unsigned char>(bytes[18]),
                    static_cast<unsigned char>(bytes[19]));
      storeExternalText(device, "ATTR_NAME_TBM_ADDRESS", text);
    } else if (d.bIdentifierType == 3 && d.bIdentifierLength == 8 && bytes.size() >= 8) {
      if (firstNaa) {
        firstNaa = false;
        continue;
      }
      storeExternalText(device, "ATTR_NAME_ENCLOSURE_ADDRESS",
                Conversion::arrayToString(reinterpret_cast<const uint8_t*>(bytes.data()), 8, ""));
    }
  }
}

}  // namespace external_controller_steps

using namespace external_controller_steps;

Core::OperationReturn DiscoverExternalArrayController::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
  ConcreteSCSIDevice& scsi = controller;
  PhysicalDeviceIterator devices(scsi);
  const std::vector<std::string> handles(devices.begin(7), devices.end(7));
  for (const std::string& handle : handles) {
    auto* external = new Schema::ExternalArrayController(handle);
    Common::shared_ptr<Core::Device> device(external);
    std::vector<uint8_t> record(3072, 0);
    const Core::OperationReturn identified =
        Schema::PhysicalDrive::identifyPhysicalDrive(self, controller, external->bmicIndex(), record);
    if (!identified) {
      // This one could not be read now: it keeps what it was, and the next
      // one is still read.
      if (result) result = identified;
      for (auto it = controller.beginChild(); it != controller.endChild(); ++it)
        if (**it == *external) {
          controller.receive((*it)->clone());
          break;
        }
      continue;
    }
    storeExternalIdentity(*external, record);
    storeExternalAddresses(*external);
    storeExternalText(*external, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX",
              std::to_string(static_cast<unsigned>(Core::SysMod::getDeviceBusIndex(handle))));
    controller.receive(device);
  }
  return result;
}

void DiscoverExternalArrayController::keepChildrenWhenRefused(Core::Device& device) const {
  keepChildrenOfType(device, kExternalControllerType);
}

Common::shared_ptr<Core::Filter> DiscoverExternalArrayController::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverExternalArrayControllerFilter);
}

}  // namespace Operations

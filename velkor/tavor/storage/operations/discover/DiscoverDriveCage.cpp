#include "velkor/tavor/storage/operations/discover/DiscoverDriveCage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/discover/DriveBits.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DriveCage.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace drive_cage_steps {

constexpr std::size_t kBusParametersLength = 1536;
constexpr PhysicalDriveDriveMap3::Layout kCageBusMap{200, 4, 232, 16, 407, 2};

class DiscoverDriveCageFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

std::string driveCageRecordText(const std::vector<uint8_t>& record, std::size_t at, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && record[at + i] != 0; ++i) text += static_cast<char>(record[at + i]);
  return text;
}

}  // namespace drive_cage_steps

using namespace drive_cage_steps;

std::string DiscoveryDriveCagePort(Schema::StorageEnclosure& enclosure, const uint8_t* busParameters,
                                   std::size_t length) {
  std::vector<uint8_t> record(busParameters, busParameters + length);
  record.resize(std::max(record.size(), kBusParametersLength), 0);
  std::string name;
  Common::shared_ptr<Core::Device> parent = enclosure.pParent();
  Common::shared_ptr<Core::Device> controller = parent ? storageSystemFinder(parent) : parent;
  const uint8_t active = record[425];
  if (controller && controller->hasAttributeAndIsTrue("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED") && active < 8)
    name = Common::Trim(driveCageRecordText(record, 1210 + 8 * static_cast<std::size_t>(active), 8));
  if (name.empty()) name = driveCageRecordText(record, 214, 2);
  return name;
}

Core::OperationReturn DiscoverDriveCage::visit(Schema::StorageEnclosure& enclosure) {
  for (const Schema::StorageEnclosure::Location& location : enclosure.driveCageLocationList()) {
    const uint8_t bus = location.first, target = location.second;
    SenseControllerCommand<SenseBusParametersTrait> sense;
    // The location travels in the address: target in byte 4, bus in byte 5.
    sense.setAddress(static_cast<uint32_t>(target) * 256 + bus);
    if (!sense(enclosure)) continue;
    std::vector<uint8_t> record(sense.data(), sense.data() + sense.capacity());
    record.resize(std::max(record.size(), kBusParametersLength), 0);
    const std::string port = DiscoveryDriveCagePort(enclosure, record.data(), record.size());
    // A map whose offset points outside the record reads as empty.
    const DriveBits bits =
        DriveBits::read(enclosure, kCageBusMap, record.data(), record.size(), DriveBits::lengthFor(enclosure));
    DriveMap installed;
    installed.length = DriveBits::lengthFor(enclosure);
    installed.InitializeDriveMap();
    for (std::size_t n = 0; n < bits.size(); ++n)
      if (bits.test(n)) installed.set(n);
    auto* cage = new Schema::DriveCage(bus, target, port, installed);
    Common::shared_ptr<Core::Device> device(cage);
    publishText(*cage, "ATTR_NAME_PRODUCT_ID", driveCageRecordText(record, 16, 16));
    publishText(*cage, "ATTR_NAME_VENDOR_ID", driveCageRecordText(record, 8, 8));
    publishText(*cage, "ATTR_NAME_FIRMWARE_REVISION", driveCageRecordText(record, 32, 4));
    publishText(*cage, "ATTR_NAME_DRIVE_BAYS", std::to_string(static_cast<unsigned>(record[266])));
    publishText(*cage, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    enclosure.receive(device);
  }
  return Core::OperationReturn();
}

void DiscoverDriveCage::keepChildrenWhenRefused(Core::Device& device) const {
  keepChildrenOfType(device, "ATTR_VALUE_TYPE_DRIVE_CAGE");
}

Common::shared_ptr<Core::Filter> DiscoverDriveCage::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverDriveCageFilter);
}

}  // namespace Operations

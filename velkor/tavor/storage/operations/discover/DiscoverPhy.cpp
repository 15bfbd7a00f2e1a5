#include "velkor/tavor/storage/operations/discover/DiscoverPhy.h"

#include <algorithm>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace Operations {

namespace {

constexpr const char* kPhyType = "ATTR_VALUE_TYPE_PHY";
constexpr std::size_t kPhyDeviceType = 120, kPhyCount = 194, kConnectedType = 196, kAttachedIndex = 708,
                      kNegotiatedLogical = 1224, kMaximum = 2031, kNegotiatedPhysical = 2287, kPhyStatusSize = 3072;
// The per-phy arrays of the status have this many entries.
constexpr std::size_t kMaxPhys = 256;

// Every attribute this operation gives a phy besides its type and number:
// a phy found again loses those it no longer reports (a phy whose device
// went away keeps no rates).
const char* const kPhyAttributes[] = {"ATTR_NAME_STATUS", "ATTR_NAME_NEGOTIATED_LINK_RATE",
                                      "ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE", "ATTR_NAME_MAXIMUM_LINK_RATE",
                                      "ATTR_NAME_ATTACHED_DEVICE_TYPE", "ATTR_NAME_ATTACHED_BMIC_INDEX"};

class WriteDiscoverPhyFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    if (finder.find(Core::DeviceFinder::DIRECTION_UP)) return verdict;
    verdict.setAvailable(false);
    verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                    "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
    verdict.Receive(
        Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", "Parent controller not found - probably an HBA."));
    return verdict;
  }
};

void publishOnPhy(Core::Device& phy, const char* name, Core::AttributeValue value) {
  Core::AttributePublisher::Publish(phy, Core::Attribute(name, value), false);
}

}  // namespace

Core::OperationReturn DiscoverPhy::discover(Core::Device& device, BMICDevice& bmic, const unsigned short& index) {
  std::vector<uint8_t> status(kPhyStatusSize, 0);
  Core::OperationReturn result =
      Schema::PhysicalDrive::identifyPhysicalDrive(device.getDevicePtr(), bmic, index, status);
  if (!result) {
    keepChildrenOfType(device, kPhyType);
    return result;
  }
  // A reply shorter than the status reads as zeros past its end.
  status.resize(kPhyStatusSize, 0);
  const bool nvme = status[kPhyDeviceType] == 9;
  const std::size_t count = std::min<std::size_t>(common::ByteView(status).u16le(kPhyCount).value_or(0), kMaxPhys);
  for (std::size_t p = 0; p < count; ++p) {
    auto* phy = new Schema::Phy(static_cast<uint16_t>(p));
    Common::shared_ptr<Core::Device> child(phy);
    const uint8_t connected = status[kConnectedType + p];
    if (connected == 0xFF) {
      publishOnPhy(*phy, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED");
    } else {
      publishOnPhy(*phy, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
      publishOnPhy(*phy, "ATTR_NAME_NEGOTIATED_LINK_RATE",
              Schema::PhysicalDrive::negotiatedLinkRate(status[kNegotiatedLogical + p], nvme));
      publishOnPhy(*phy, "ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE",
              Schema::PhysicalDrive::negotiatedPhysicalLinkRate(status[kNegotiatedPhysical + p], nvme));
      publishOnPhy(*phy, "ATTR_NAME_MAXIMUM_LINK_RATE", Schema::PhysicalDrive::maximumLinkRate(status[kMaximum + p], nvme));
      publishOnPhy(*phy, "ATTR_NAME_ATTACHED_DEVICE_TYPE", Core::AttributeValue(Common::Any(connected)));
      const uint16_t attached =
          static_cast<uint16_t>(status[kAttachedIndex + 2 * p] | status[kAttachedIndex + 2 * p + 1] << 8);
      publishOnPhy(*phy, "ATTR_NAME_ATTACHED_BMIC_INDEX", Core::AttributeValue(Common::Any(attached)));
    }
    for (auto it = device.beginChild(); it != device.endChild(); ++it)
      if (**it == *phy)
        for (const char* name : kPhyAttributes) (*it)->Clear(name);
    device.receive(child);
  }
  return result;
}

Core::OperationReturn DiscoverPhy::visit(Schema::Expander& expander) {
  const unsigned short index = expander.bmicIndex();
  return discover(expander, expander, index);
}
Core::OperationReturn DiscoverPhy::visit(Schema::PhysicalDrive& drive) {
  const unsigned short index = drive.physicalDriveNumber();
  return discover(drive, drive, index);
}
Core::OperationReturn DiscoverPhy::visit(Schema::TapeDrive& tape) {
  const unsigned short index = tape.tapeDriveNumber();
  return discover(tape, tape, index);
}
Core::OperationReturn DiscoverPhy::visit(Schema::SEP& sep) {
  const unsigned short index = sep.bmicIndex();
  return discover(sep, sep, index);
}

Common::shared_ptr<Core::Filter> DiscoverPhy::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteDiscoverPhyFilter);
}

void DiscoverPhy::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_PHY"); }

}  // namespace Operations

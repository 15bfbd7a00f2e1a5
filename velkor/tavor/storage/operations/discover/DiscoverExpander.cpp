#include "velkor/tavor/storage/operations/discover/DiscoverExpander.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

namespace expander_steps {

constexpr const char* kExpanderType = "ATTR_VALUE_TYPE_EXPANDER";
constexpr std::size_t kBusParametersSize = 1536;

Core::FilterReturn expanderNotApplicable() {
  Core::FilterReturn verdict;
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
  return verdict;
}

// Refused during any activation (pending included), on an enclosure without
// a box index, and on any device that is neither controller nor enclosure.
class DiscoverExpanderFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_ARRAY_CONTROLLER")));
    if (Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DIRECTION_UP)) {
      verdict = FilterOFAStatus(true).applyImpl(controller);
      if (!verdict.isAvailable()) return verdict;
    }
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    if (type == "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE") {
      if (!device->hasAttribute("ATTR_NAME_BOX_INDEX")) return expanderNotApplicable();
    } else if (type != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
      return expanderNotApplicable();
    }
    return verdict;
  }
};

std::string expanderRecordText(const std::vector<uint8_t>& record, std::size_t at, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && record[at + i] != 0; ++i) text += static_cast<char>(record[at + i]);
  return text;
}

// The connector name of path n: the long name where the controller has long
// names (n of 8 or more names none), else the short one.
std::string expanderLongName(const std::vector<uint8_t>& record, uint8_t n) {
  return n < 8 ? Common::Trim(expanderRecordText(record, 1951 + 8 * static_cast<std::size_t>(n), 8)) : std::string();
}

void publishExpanderAttributes(Core::Device& expander, const Core::Device* controller, const std::vector<uint8_t>& record) {
  const bool longNames = controller != nullptr && controller->hasAttributeAndIsTrue("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
  const bool multiPath = controller != nullptr && controller->getValueFor("ATTR_NAME_MULTI_PATH_SUPPORTED") ==
                                                      "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE";
  const uint8_t active = record[1738];
  std::string port = longNames ? expanderLongName(record, active) : std::string();
  if (port.empty()) port = expanderRecordText(record, 112, 2);
  publishText(expander, "ATTR_NAME_PORT", port == "??" ? "ATTR_VALUE_PORT_UNKNOWN" : port);
  const uint8_t box = record[114];
  if (box != 0 && box != 255) publishText(expander, "ATTR_NAME_BOX", std::to_string(static_cast<unsigned>(box)));
  publishText(expander, "ATTR_NAME_VENDOR_ID", std::string(record.begin() + 12, record.begin() + 20));
  publishText(expander, "ATTR_NAME_PRODUCT_ID", std::string(record.begin() + 52, record.begin() + 68));
  publishText(expander, "ATTR_NAME_FIRMWARE_REVISION", std::string(record.begin() + 92, record.begin() + 100));
  publishText(expander, "ATTR_NAME_WWID", Conversion::arrayToString(record.data() + 142, 8, ""));
  // A path number of 8 or more names no path: no active-path attributes.
  if (multiPath && active < 8 && (record[1736] >> active & 1) != 0) {
    std::string activePort = longNames ? expanderLongName(record, active) : std::string();
    if (!longNames) activePort = expanderRecordText(record, 1739 + 2 * static_cast<std::size_t>(active), 2);
    publishText(expander, "ATTR_NAME_ACTIVE_PATH_PORT", activePort);
    publishText(expander, "ATTR_NAME_ACTIVE_PATH_BOX", std::to_string(static_cast<unsigned>(record[1755 + active])));
  }
}

}  // namespace expander_steps

using namespace expander_steps;

Core::OperationReturn DiscoverExpander::visit(Schema::ArrayController& controller) {
  const uint8_t box = 255;
  return discover(controller, controller, controller, box, 0, nullptr);
}

Core::OperationReturn DiscoverExpander::visit(Schema::StorageEnclosure& enclosure) {
  Common::shared_ptr<Core::Device> parent = enclosure.pParent();
  Common::shared_ptr<Core::Device> found = parent ? arrayControllerFinder(parent) : parent;
  auto* controller = dynamic_cast<Schema::ArrayController*>(found.get());
  if (controller == nullptr) return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
  const uint8_t box = Common::toByte(enclosure.getValueFor("ATTR_NAME_BOX_INDEX"));
  SenseControllerCommand<SenseBusParametersTrait> sense;
  sense.setAddress(box);
  if (!sense(*controller)) return discover(enclosure, *controller, *controller, box, 0, nullptr);
  std::vector<uint8_t> record(sense.data(), sense.data() + sense.capacity());
  record.resize(std::max(record.size(), kBusParametersSize), 0);
  // The list holds sixteen entries; a larger count names no more.
  const uint8_t count = std::min<uint8_t>(record[267], 16);
  uint16_t list[16] = {};
  const common::ByteView view(record.data(), record.size());
  for (unsigned i = 0; i < 16; ++i) list[i] = view.u16le(373 + 2 * i).value_or(0);
  return discover(enclosure, *controller, *controller, box, count, count != 0 ? list : nullptr);
}

Core::OperationReturn DiscoverExpander::discover(Core::Device& parent, ConcreteBMICDevice& controllerBmic,
                                                 ConcreteSCSIDevice& controllerScsi, const uint8_t& boxIndex,
                                                 uint8_t listCount, const uint16_t* list) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(parent.getDevicePtr());
  PhysicalDeviceIterator devices(controllerScsi);
  const std::vector<std::string> handles(devices.begin(5), devices.end(5));
  listCount = std::min<uint8_t>(listCount, 16);
  for (const std::string& handle : handles) {
    auto* expander = new Schema::Expander(handle);
    Common::shared_ptr<Core::Device> device(expander);
    const uint16_t index = expander->bmicIndex();
    const bool listed = list != nullptr && std::find(list, list + listCount, index) != list + listCount;
    if (listCount != 0 && !listed) continue;
    std::vector<uint8_t> record(3072, 0);
    const Core::OperationReturn identified =
        Schema::PhysicalDrive::identifyPhysicalDrive(controller, controllerBmic, index, record);
    if (!identified) {
      // This one could not be read now: it keeps what it was, and the next
      // one is still read.
      if (result) result = identified;
      for (auto it = parent.beginChild(); it != parent.endChild(); ++it)
        if (**it == *expander) {
          parent.receive((*it)->clone());
          break;
        }
      continue;
    }
    if (!listed && record[1220] != boxIndex) continue;
    publishExpanderAttributes(*expander, controller.get(), record);
    parent.receive(device);
  }
  return result;
}

void DiscoverExpander::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, kExpanderType); }

Common::shared_ptr<Core::Filter> DiscoverExpander::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverExpanderFilter);
}

}  // namespace Operations

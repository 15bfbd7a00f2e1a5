#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/discover/DriveBits.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

constexpr PhysicalDriveDriveMap3::Layout kTapeBusMap{200, 4, 232, 16, 407, 2};
constexpr const char* kTapeType = "ATTR_VALUE_TYPE_TAPE_DRIVE";

class DiscoverTapeDriveFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

// Up to `width` characters, to the first NUL.
std::string field(const uint8_t* b, std::size_t width) {
  std::string t;
  for (std::size_t i = 0; i < width && b[i] != 0; ++i) t += static_cast<char>(b[i]);
  return t;
}

std::string decimal(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return text;
}

// White space and NULs off both ends.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(std::string(" \t\r\n\v\f\0", 7));
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(std::string(" \t\r\n\v\f\0", 7));
  return text.substr(first, last - first + 1);
}

bool flagIsTrue(const Core::Device& controller, const char* name, const char* trueValue) {
  return controller.hasAttribute(name) && controller.getValueFor(name) == trueValue;
}

void publishTape(Schema::TapeDrive& tape, const Core::Device* controller, const uint8_t* inquiry,
                 const std::vector<uint8_t>& status) {
  const uint8_t* s = status.data();
  const uint8_t active = s[1738];
  // Path numbers 8 and above have no entry in the path arrays.
  const bool activeKnown = active < 8;
  std::string port;
  if (controller != nullptr && activeKnown &&
      flagIsTrue(*controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE"))
    port = trimmed(field(s + 1951 + 8 * active, 8));
  if (port.empty()) port = field(s + 112, 2);
  publishText(tape, "ATTR_NAME_PORT", port == "??" ? "ATTR_VALUE_PORT_UNKNOWN" : port);
  publishText(tape, "ATTR_NAME_BOX", s[114] == 255 ? "ATTR_VALUE_BOX_UNKNOWN" : decimal(s[114]));
  publishText(tape, "ATTR_NAME_BAY", s[115] == 255 ? "ATTR_VALUE_BAY_UNKNOWN" : decimal(s[115]));
  const uint8_t present = s[1736], failed = s[1737];
  if (controller != nullptr &&
      flagIsTrue(*controller, "ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE")) {
    Common::list<Core::AttributeValue> paths;
    for (unsigned i = 0; i < 8; ++i) {
      if (((present | failed) >> i & 1) == 0) continue;
      Common::map<std::string, Core::AttributeValue> path;
      path["ATTR_NAME_PORT"] = Core::AttributeValue(field(s + 1739 + 2 * i, 2));
      path["ATTR_NAME_BOX"] = Core::AttributeValue(decimal(s[1755 + i]));
      path["ATTR_NAME_BAY"] = Core::AttributeValue(decimal(s[115]));
      path["ATTR_NAME_MULTI_DOMAIN_STATUS"] = Core::AttributeValue(
          (failed >> i & 1) != 0 ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE" : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK");
      path["ATTR_NAME_IS_PATH_ACTIVE"] =
          Core::AttributeValue(active == i ? "ATTR_VALUE_IS_PATH_ACTIVE_TRUE" : "ATTR_VALUE_IS_PATH_ACTIVE_FALSE");
      paths.push_back(Core::AttributeValue(Common::Any(path)));
    }
    // A list of one record has no text of its own: it is set whenever it
    // holds a record.
    if (!paths.empty())
      tape.Receive(Core::Attribute("ATTR_NAME_MULTI_DOMAIN_PATHS", Core::AttributeValue(Common::Any(paths))));
  }
  publishText(tape, "ATTR_NAME_WWID", Conversion::arrayToString(s + 142, 8, ""));
  publishText(tape, "ATTR_NAME_PRODUCT_ID", field(inquiry + 30, 16));
  publishText(tape, "ATTR_NAME_VENDOR_ID", field(inquiry + 22, 8));
  publishText(tape, "ATTR_NAME_REVISION_LEVEL", field(inquiry + 46, 4));
  publishText(tape, "ATTR_NAME_FERROW_PRODUCT_ID", field(inquiry + 562, 16));
  publishText(tape, "ATTR_NAME_FERROW_VENDOR_ID", field(inquiry + 554, 8));
  publishText(tape, "ATTR_NAME_FERROW_REVISION_LEVEL", field(inquiry + 578, 4));
  publishText(tape, "ATTR_NAME_SERIAL_NUMBER", field(inquiry + 284, 64));
  const std::string vendor(reinterpret_cast<const char*>(inquiry + 22), 8);
  const bool signature = inquiry[58] == 'D' && inquiry[59] == 'R' && inquiry[60] == '-';
  const char* mode = "ATTR_VALUE_TBDR_MODE_NOT_SUPPORTED";
  if ((vendor == "FERROW  " || vendor == "OSTREL  ") && signature)
    mode = (inquiry[14] & 0x1F) == 5 ? "ATTR_VALUE_TBDR_MODE_SUPPORTED_ENABLED" : "ATTR_VALUE_TBDR_MODE_SUPPORTED_DISABLED";
  publishText(tape, "ATTR_NAME_TBDR_MODE", mode);
  tape.Receive(Core::Attribute("ATTR_NAME_STATUS", tape.getValueFor("ATTR_NAME_TBDR_MODE") ==
                                                           "ATTR_VALUE_TBDR_MODE_SUPPORTED_ENABLED"
                                                       ? "ATTR_VALUE_STATUS_OK_TBDR_MODE"
                                                       : "ATTR_VALUE_STATUS_OK"));
  if (present != 0 || failed != 0)
    tape.Receive(Core::Attribute("ATTR_NAME_MULTI_DOMAIN_STATUS", failed != 0
                                                                       ? "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"
                                                                       : "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"));
}

// The attributes this operation gives a tape drive: a drive found again
// loses those it no longer reports.
const char* const kTapeAttributes[] = {
    "ATTR_NAME_PORT", "ATTR_NAME_BOX", "ATTR_NAME_BAY", "ATTR_NAME_MULTI_DOMAIN_PATHS", "ATTR_NAME_WWID",
    "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_VENDOR_ID", "ATTR_NAME_REVISION_LEVEL", "ATTR_NAME_FERROW_PRODUCT_ID",
    "ATTR_NAME_FERROW_VENDOR_ID", "ATTR_NAME_FERROW_REVISION_LEVEL", "ATTR_NAME_SERIAL_NUMBER", "ATTR_NAME_TBDR_MODE",
    "ATTR_NAME_STATUS", "ATTR_NAME_MULTI_DOMAIN_STATUS"};

}  // namespace

namespace {

// The tape drives the visited device reports: a controller those off the
// box buses, a drive cage its own.
Core::OperationReturn discoverTapes(Core::Device& device, BMICDevice& bmic) {
  Core::OperationReturn result;
  Common::shared_ptr<Core::Device> found = arrayControllerFinder(device.getDevicePtr());
  auto* controller = dynamic_cast<Schema::ArrayController*>(found.get());
  if (controller == nullptr) return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
  SenseControllerCommand<IdentifyControllerTrait> identify;
  if (!DeviceCommandReturn::executeCommand(identify, bmic, result) || identify.capacity() < 161) {
    keepChildrenOfType(device, kTapeType);
    return result;
  }
  const std::size_t length = DriveBits::lengthFor(bmic);
  DriveBits selected(length);
  auto* cage = dynamic_cast<Schema::DriveCage*>(&device);
  if (cage == nullptr) {
    const uint8_t boxes = identify.data()[160];
    unsigned found = 0;
    for (uint32_t box = 0; found < boxes && box <= 15; ++box) {
      SenseControllerCommand<SenseBusParametersTrait> sense;
      sense.setAddress(box);
      if (!sense(bmic) || sense.capacity() < 268) continue;
      const uint8_t* b = sense.data();
      if ((b[36] | b[266] | b[267]) == 0) continue;
      selected |= DriveBits::read(bmic, kTapeBusMap, b, sense.capacity(), length);
      ++found;
    }
  } else if (const uint8_t perBus = identify.data()[53]; perBus != 0) {
    // The cage's sixteen numbers, counted in 32 bits: a cage on bus 16 or
    // above does not wrap onto the numbers of a low bus.
    const uint32_t base = (static_cast<uint32_t>(cage->busNumber()) * (perBus / 16) + cage->targetNumber()) * 16;
    for (uint32_t n = base; n < base + 16; ++n) selected.set(n);
  } else {
    selected |= cage->installedDriveList();
  }

  ConcreteSCSIDevice& scsi = *controller;
  PhysicalDeviceIterator devices(scsi);
  const std::vector<std::string> tapes(devices.begin(1), devices.end(1));
  for (const std::string& handle : tapes) {
    Core::SysMod::HandleFields fields;
    Core::SysMod::toPropertyTable(handle, fields);
    const uint16_t n = static_cast<uint16_t>(Conversion::toNumber<unsigned>(fields[Core::SysMod::FIELD_DEVICE_INDEX]));
    const bool marked = n < selected.size() && selected.test(n);
    if (cage == nullptr ? marked : !marked) continue;
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiry(n);
    if (!inquiry(bmic) || inquiry.capacity() < 802) continue;
    const uint8_t type = inquiry.data()[280] & 0x7F;
    if (type != 1 && type != 4 && type != 7) continue;
    std::vector<uint8_t> status(3072, 0);
    const bool identified = Schema::PhysicalDrive::identifyPhysicalDrive(found, bmic, n, status) ? true : false;
    auto* tape = new Schema::TapeDrive(handle, n);
    Common::shared_ptr<Core::Device> child(tape);
    if (identified) {
      publishTape(*tape, controller, inquiry.data(), status);
    } else {
      // Without the drive's status its place and paths are unknown; a zero
      // buffer would read as box 0, bay 0.
      std::vector<uint8_t> none(3072, 0);
      none[114] = none[115] = 255;
      publishTape(*tape, nullptr, inquiry.data(), none);
      tape->Clear("ATTR_NAME_WWID");
    }
    for (auto it = device.beginChild(); it != device.endChild(); ++it)
      if (**it == *tape)
        for (const char* name : kTapeAttributes) (*it)->Clear(name);
    device.receive(child);
  }
  return result;
}

}  // namespace

Core::OperationReturn DiscoverTapeDrive::visit(Schema::ArrayController& controller) {
  return discoverTapes(controller, controller);
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::DriveCage& cage) { return discoverTapes(cage, cage); }

Common::shared_ptr<Core::Filter> DiscoverTapeDrive::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverTapeDriveFilter);
}


void DiscoverTapeDrive::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_TAPE_DRIVE"); }

}  // namespace Operations

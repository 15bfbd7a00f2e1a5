#include "velkor/tavor/storage/operations/discover/DiscoverArrayController.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/common/Algorithm.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/discover/ControllerAttributes.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

namespace Operations {

namespace {

using Core::SysMod::HandleFields;

constexpr std::size_t kIdentifyLength = 1024;
constexpr std::size_t kSenseFeatureLength = 512;

std::string locationKey(const std::string& handle) {
  HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  const std::string& location = fields[Core::SysMod::FIELD_SLOT];
  return location == "UNKNOWN" ? std::string("S:0") : location;
}

}  // namespace

std::string uniqueIdentifier(const HandleFields& fields) {
  using namespace Core::SysMod;
  const std::string text = Common::Trim(fields[FIELD_SLOT]) + ":" + fields[FIELD_PCI_LOCATION] + ":" +
                           fields[FIELD_UNIQUE_KEY];
  unsigned char buffer[256] = {};
  std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), 255));
  return std::to_string(static_cast<uint32_t>(crc32(0L, buffer, sizeof buffer)));
}

namespace {

template <class Command>
std::vector<uint8_t> dataOf(Command& command, std::size_t length) {
  std::vector<uint8_t> data(length, 0);
  std::memcpy(data.data(), command.data(), std::min<std::size_t>(length, command.capacity()));
  return data;
}

// IDENTIFY CONTROLLER (and SENSE FEATURE where the controller answers it);
// the new controller, or null when the controller does not answer.
Common::shared_ptr<Core::Device> identify(const std::string& handle, const std::string& key,
                                          ControllerIdentification& identity) {
  ConcreteBMICDevice bmic(handle, 32, 128);
  SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
  if (!identifyCommand(bmic)) return Common::shared_ptr<Core::Device>();
  const std::vector<uint8_t> data = dataOf(identifyCommand, kIdentifyLength);

  const bool senseFeature = Schema::ArrayController::isEvenMoreControllerFlagsValid(data) &&
                            (common::ByteView(data).u32le(268).value_or(0) >> 31 & 1) != 0;
  std::vector<uint8_t> features(kSenseFeatureLength, 0);
  if (senseFeature) {
    // The first answer is not looked at; the second one is kept.
    SenseControllerCommand<SenseFeaturePagesTrait> first;
    first(bmic);
    SenseControllerCommand<SenseFeaturePagesTrait> second;
    if (second(bmic)) features = dataOf(second, kSenseFeatureLength);
  }
  const common::ByteView view(data);
  const uint16_t maxLogical = view.u16le(152).value_or(0) != 0 ? view.u16le(152).value_or(0) : 32;
  const uint16_t maxPhysical = view.u16le(156).value_or(0) != 0 ? view.u16le(156).value_or(0) : 128;
  const uint32_t fixedLength = view.u32le(240).value_or(0);
  if (fixedLength > 453) {
    identity.firmwareSlot = std::to_string(view.u16le(453).value_or(0));
    identity.shortLayout = false;
  } else {
    identity.firmwareSlot = std::to_string(data[189]);
  }
  auto* controller = new Schema::ArrayController(handle, false, maxLogical, maxPhysical, key);
  Common::shared_ptr<Core::Device> device(controller);
  controller->InitializeSupport(data, features, senseFeature);
  return device;
}

}  // namespace

bool slotSortPredicate(std::string a, std::string b) {
  const std::string keyA = locationKey(a);
  const std::string keyB = locationKey(b);
  // std::string compares char_traits<char>, which orders bytes as unsigned.
  return keyA.compare(keyB) < 0;
}

std::string failedControllerStatus(const std::string& word) {
  if (word == "FAILED_COMMUNICATION") return "ATTR_VALUE_STATUS_COMMUNICATION_FAILED";
  if (word == "OFFLINE") return "ATTR_VALUE_STATUS_OFFLINE";
  if (word == "POWEROFF") return "ATTR_VALUE_STATUS_POWEROFF";
  if (word == "BAD_DRIVER") return "ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT";
  if (word == "MISSING_NODE") return "ATTR_VALUE_STATUS_MISSING_NODE";
  if (word.size() > 5 && word.rfind("FAILED", 0) == 0) return "ATTR_VALUE_STATUS_LOCKED_UP";
  return "ATTR_VALUE_STATUS_UNKNOWN";
}

bool failedControllerLockupCode(const std::string& word, unsigned& code) {
  if (failedControllerStatus(word) != "ATTR_VALUE_STATUS_LOCKED_UP" || word.size() <= 7) return false;
  // The text after the separator ("FAILED:1F" gives 0x1F); a text that is
  // no hexadecimal number of at most eight digits gives no code.
  unsigned value = 0;
  if (Conversion::xtoi(word.substr(7), value) != Conversion::XTOI_OK) return false;
  code = value;
  return true;
}

Core::OperationReturn DiscoverArrayController::visit(Schema::ModRoot& root) {
  Core::OperationReturn result;
  StorageAdapterIterator adapters;
  Common::list<std::string> handles(adapters.m_ArrayControllers);
  if (handles.empty()) return result;
  Common::sort(handles.begin(), handles.end(), slotSortPredicate);

  for (const std::string& handle : handles) {
    using namespace Core::SysMod;
    HandleFields fields;
    toPropertyTable(handle, fields);
    ControllerIdentification identity;
    // A field that is no hexadecimal number counts as 0.
    if (Conversion::xtoi(fields[FIELD_SUBSYSTEM_ID], identity.subsystem) != Conversion::XTOI_OK)
      identity.subsystem = 0;
    if (Conversion::xtoi(fields[FIELD_VENDOR_DEVICE_ID], identity.device) != Conversion::XTOI_OK) identity.device = 0;
    const std::string key = uniqueIdentifier(fields);
    identity.controllerName = ControllerIdentity::controllerIDTostring(std::to_string(identity.subsystem),
                                                                       std::to_string(identity.device));
    if (identity.controllerName.empty()) continue;
    if (!ControllerIdentity::isControllerEnabled(identity.controllerName)) continue;

    std::string status = fields[FIELD_STATUS];
    Common::shared_ptr<Core::Device> device;
    if (status == "OK") {
      device = identify(handle, key, identity);
      if (!device) status = "FAILED_COMMUNICATION";
    }
    if (!device) {
      identity.firmwareSlot = "UNKNOWN";
      identity.shortLayout = true;
      device = Common::shared_ptr<Core::Device>(new Schema::FailedArrayController(key));
      publishText(*device, "ATTR_NAME_STATUS", failedControllerStatus(status));
      unsigned lockup = 0;
      if (failedControllerLockupCode(status, lockup))
        publishText(*device, "ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", std::to_string(lockup));
    }
    publishControllerAttributes(*device, fields, identity);
    root.receive(device);
  }
  return result;
}

}  // namespace Operations

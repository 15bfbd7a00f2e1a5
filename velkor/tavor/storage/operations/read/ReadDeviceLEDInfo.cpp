#include "velkor/tavor/storage/operations/read/ReadDeviceLEDInfo.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/storage/operations/discover/OfaFilter.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

constexpr std::size_t kFixedFlags = 8, kFixedFlagsMax = 256, kExtendedOffsetField = 264;

class ReadDeviceLEDInfoFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

void publishResult(Core::OperationReturn& result, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(result, Core::Attribute(name, Core::AttributeValue(value)), false);
}

}  // namespace

Common::shared_ptr<Core::Filter> ReadDeviceLEDInfo::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadDeviceLEDInfoFilter);
}

// The per-drive bytes lie at byte 8 (up to 128 drives) or at the offset the
// buffer names; an array reaching past the bytes received is cut at their
// end, so no byte outside the answer is read.
Core::OperationReturn ReadDeviceLEDInfo::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  SenseControllerCommand<SenseMaintenanceTrait> sense;
  sense.NoCache(true);
  sense.PassThrough(true);
  if (!DeviceCommandReturn::executeCommand(sense, controller, result)) return result;
  const common::ByteView buffer(sense.data(), sense.capacity());
  const uint16_t drives = controller.maxPhysicalUnits();
  std::size_t at = kFixedFlags;
  std::size_t count = std::min<std::size_t>(drives, kFixedFlagsMax);
  if (drives > 128) {
    at = buffer.u16le(kExtendedOffsetField).value_or(0);
    count = drives;
  }
  const uint32_t duration = buffer.u32le(0).value_or(0);
  const uint32_t elapsed = buffer.u32le(4).value_or(0);
  std::string numbers;
  unsigned identifying = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<uint8_t> flag = buffer.u8(at + i);
    if (!flag) break;
    if (*flag == 0) continue;
    numbers += (numbers.empty() ? "" : ",") + std::to_string(i);
    ++identifying;
  }
  publishResult(result, "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION", std::to_string(duration));
  if (duration != 0) publishResult(result, "ATTR_NAME_IDENTIFY_ELAPSED_DURATION", std::to_string(elapsed));
  publishResult(result, "ATTR_NAME_NUM_DEVICES_IDENTIFYING", std::to_string(identifying));
  publishResult(result, "ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS", numbers);
  return result;
}

}  // namespace Operations

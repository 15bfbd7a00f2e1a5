#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"

#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations::controller_info {

std::string textAt(const Bytes& b, std::size_t offset, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && offset + i < b.size(); ++i) {
    const char c = static_cast<char>(b[offset + i]);
    if (c == '\0') break;
    text.push_back(c);
  }
  return text;
}

namespace identify {
uint16_t configuredLogicalDrives(const Bytes& b) {
  const uint8_t count = u8At(b, kConfiguredLogicalDrives);
  return count == 255 ? u16At(b, kExtendedLogicalUnitCount) : count;
}
bool evenMoreFlag(const Bytes& b, unsigned bit) {
  return ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(b) && bitAt(b, kEvenMoreControllerFlags, bit);
}
bool extraFlag(const Bytes& b, unsigned bit) {
  return ReadArrayControllerInfo::isExtraControllerFlagsValid(b) && bitAt(b, kExtraControllerFlags, bit);
}
}  // namespace identify

FeaturePage::FeaturePage(const Bytes& senseFeature, bool useSenseFeature, uint8_t page, uint8_t subpage)
    : buffer_(senseFeature) {
  if (!useSenseFeature) return;
  offset_ = Schema::ArrayController::getSenseFeaturePage(senseFeature, page, subpage);
  if (offset_ >= 0) length_ = u16At(senseFeature, static_cast<std::size_t>(offset_) + 2);
}

uint8_t FeaturePage::byte(std::size_t k) const {
  if (!found() || k < 4 || length_ <= k - 4) return 0;
  return u8At(buffer_, static_cast<std::size_t>(offset_) + k);
}

void set(Core::AttributeSubscriber& device, const char* name, const Core::AttributeValue& value) {
  device.Receive(Core::Attribute(name, value));
}

void publish(Core::AttributeSubscriber& device, const char* name, const Core::AttributeValue& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, value), false);
}

std::string flagValue(const char* name, bool on) {
  static const std::string kNamePrefix = "ATTR_NAME_";
  std::string stem = name;
  if (stem.compare(0, kNamePrefix.size(), kNamePrefix) == 0) stem.erase(0, kNamePrefix.size());
  return "ATTR_VALUE_" + stem + (on ? "_TRUE" : "_FALSE");
}

void setFlag(Core::AttributeSubscriber& device, const char* name, bool on) {
  set(device, name, Core::AttributeValue(flagValue(name, on)));
}

Core::AttributeValue u8Value(uint8_t value) { return Core::AttributeValue(Common::Any(value)); }
Core::AttributeValue u16Value(uint16_t value) { return Core::AttributeValue(Common::Any(value)); }
Core::AttributeValue u32Value(uint32_t value) { return Core::AttributeValue(Common::Any(value)); }
Core::AttributeValue u64Value(uint64_t value) {
  return Core::AttributeValue(Common::Any(static_cast<unsigned long long>(value)));
}
std::string decimal(uint32_t value) { return std::to_string(value); }

}  // namespace Operations::controller_info

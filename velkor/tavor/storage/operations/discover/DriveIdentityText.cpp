#include "velkor/tavor/storage/operations/discover/DriveIdentityText.h"

#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/operations/helpers/DrivePresentation.h"

namespace Operations::drive_identity {

namespace {
std::string untilNul(const uint8_t* bytes, std::size_t length) {
  std::string text(reinterpret_cast<const char*>(bytes), length);
  return text.substr(0, text.find('\0'));
}
}  // namespace

std::string trimmedField(const uint8_t* bytes, std::size_t length) { return Common::Trim(untilNul(bytes, length)); }

std::string rightTrimmedField(const uint8_t* bytes, std::size_t length) {
  return Common::TrimRight(untilNul(bytes, length));
}

void publishNumber(Core::Device& drive, const char* name, unsigned long long value) {
  Core::AttributePublisher::Publish(drive, Core::Attribute(name, Core::AttributeValue(Common::Any(value))), false);
}

void publishCapacity(Core::Device& drive, uint64_t blocks, uint32_t blockSize) {
  publishText(drive, "ATTR_NAME_TOTAL_BLOCKS", std::to_string(blocks));
  publishNumber(drive, "ATTR_NAME_TOTAL_KB", (blocks * blockSize) >> 10);
  publishText(drive, "ATTR_NAME_BLOCK_SIZE", std::to_string(blockSize));
}

void publishMarketingBlocks(Core::Device& drive) {
  publishText(drive, "ATTR_NAME_MARKETING_BLOCKS", StoragePres::PhysicalDrive::marketingBlocksFor(drive));
}

}  // namespace Operations::drive_identity

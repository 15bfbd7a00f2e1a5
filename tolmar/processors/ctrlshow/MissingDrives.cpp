#include "tolmar/processors/ctrlshow/MissingDrives.h"

#include <algorithm>

#include "common/ByteView.h"
#include "tolmar/model/Elements.h"

namespace tolmar {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDriveEntriesOffset = 32;
constexpr uint16_t kMissingDeviceId = 0xFFFF;

}  // namespace

bool isMissingMember(PhysicalDevice* pd) {
  const RaidElementId* id = pd != nullptr ? pd->getId() : nullptr;
  return id != nullptr && id->getNumber() == kMissingDeviceId;
}

std::vector<MissingDrive> findMissingDrives(const std::vector<uint8_t>& cfg, bool extended) {
  std::vector<MissingDrive> missing;
  if (cfg.size() < kHeaderSize) return missing;
  const size_t recordSize = extended ? 544 : 288;
  const size_t entrySize = extended ? 16 : 8;
  const size_t capacity = (recordSize - kDriveEntriesOffset) / entrySize;
  const common::ByteView config(cfg);
  const size_t arrays = config.u16le(4).value_or(0);
  for (size_t a = 0; a < arrays; ++a) {
    const auto record = config.sub(kHeaderSize + a * recordSize, recordSize);
    if (!record) break;
    const size_t drives = std::min<size_t>(
        extended ? record->u16le(8).value_or(0) : record->u8(8).value_or(0), capacity);
    for (size_t r = 0; r < drives; ++r) {
      if (record->u16le(kDriveEntriesOffset + r * entrySize) != kMissingDeviceId) continue;
      missing.push_back(
          {static_cast<uint8_t>(a), static_cast<uint8_t>(r), record->u64le(0).value_or(0)});
    }
  }
  return missing;
}

}  // namespace tolmar

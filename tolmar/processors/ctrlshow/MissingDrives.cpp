#include "tolmar/processors/ctrlshow/MissingDrives.h"

#include <algorithm>

#include "tolmar/model/Elements.h"

namespace tolmar {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDriveEntriesOffset = 32;
constexpr uint16_t kMissingDeviceId = 0xFFFF;

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t read64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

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
  const size_t arrays = read16(cfg.data() + 4);
  for (size_t a = 0; a < arrays; ++a) {
    const size_t offset = kHeaderSize + a * recordSize;
    if (offset + recordSize > cfg.size()) break;
    const uint8_t* record = cfg.data() + offset;
    const size_t drives = std::min<size_t>(extended ? read16(record + 8) : record[8], capacity);
    for (size_t r = 0; r < drives; ++r) {
      if (read16(record + kDriveEntriesOffset + r * entrySize) != kMissingDeviceId) continue;
      missing.push_back({static_cast<uint8_t>(a), static_cast<uint8_t>(r), read64(record)});
    }
  }
  return missing;
}

}  // namespace tolmar

#include "velkor/tavor/storage/operations/helpers/CacheConfig.h"

#include <algorithm>

#include "common/ByteView.h"

namespace cache_config {

uint16_t u16(const std::vector<uint8_t>& b, std::size_t at) { return common::ByteView(b).u16le(at).value_or(0); }
uint32_t u32(const std::vector<uint8_t>& b, std::size_t at) { return common::ByteView(b).u32le(at).value_or(0); }
void put16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
  if (at + 2 > b.size()) return;
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
  if (at + 4 > b.size()) return;
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void GetReadWriteCachePercent(const std::vector<uint8_t>& block, uint8_t& readPercent, uint8_t& writePercent) {
  readPercent = 100;
  writePercent = 0;
  if (block.size() < kMinimumLength) return;
  if (block[kPercentRead] + block[kPercentWrite] == 100) {
    readPercent = block[kPercentRead];
    writePercent = block[kPercentWrite];
    return;
  }
  const unsigned s = block[kShiftFactor] & 0x1F;
  const uint64_t read = static_cast<uint64_t>(u16(block, kReadCacheSize)) << s;
  const uint64_t write = static_cast<uint64_t>(u16(block, kWriteCacheSize)) << s;
  const uint64_t total = static_cast<uint64_t>(u16(block, kTotalMemorySize)) << s;
  if ((read == 0 && write == 0) || total == 0) return;
  readPercent = static_cast<uint8_t>(std::min<uint64_t>(read * 100 / total, 100));
  writePercent = static_cast<uint8_t>(std::min<uint64_t>(write * 100 / total, 100));
}

}  // namespace cache_config

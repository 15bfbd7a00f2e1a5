// What the array-accelerator, logical-drive acceleration and creation
// operations share about the controller cache: tidying the read/write split
// onto 5 % steps, which logical drives may use the cache, the cache-disable
// map of the cache configuration block, and the texts of ratios and
// logical-drive references.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/core/AttributeValue.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/OperationReturn.h"

namespace cache_ratio {

// The per-logical-drive cache map of a cache configuration block: 4 bytes
// at 0 when the fixed length is 9 or less, else (max logical devices + 7) / 8
// bytes at the offset the block names. Held as enabled bits in memory.
class CacheDisableMap {
 public:
  // False when the map would not lie wholly inside the block.
  bool ReadFrom(const std::vector<uint8_t>& block);
  // Inverts the enabled bits into disable bits and stores them; the
  // extended form clears the 4-byte map, the 4-byte form clears a stale
  // extended offset.
  bool WriteTo(std::vector<uint8_t>& block) const;
  std::size_t bitCount() const { return bits_.size() * 8; }
  bool test(std::size_t n) const { return n < bitCount() && (bits_[n / 8] >> (n % 8) & 1) != 0; }
  void set(std::size_t n, bool on);
  bool any() const;
  void clear();

 private:
  std::vector<uint8_t> bits_;
  std::size_t offset_ = 0;
  bool extended_ = false;
};

// Re-reads the cache configuration (0xC1) and puts the write share back on
// a multiple of 5 % no higher than the allowed maximum (0xC0 only when it
// changes). Failures go into `result`.
void AdjustCacheRatioToIncrement(Common::shared_ptr<Core::Device> controller, BMICDevice& bmic,
                                 Core::OperationReturn& result);
bool IsLogicalDriveCacheable(Common::shared_ptr<Core::Device> logicalDrive, bool& bypass);
void CreateCachingEnabledList(Common::shared_ptr<Core::Device> controller, CacheDisableMap& map,
                              bool allLogicalDrives);
bool AcousticCachingExists(Common::shared_ptr<Core::Device> controller);
// "ATTR_VALUE_CACHE_RATIO_<read>_<write>": false for a text without that
// prefix or whose parts are not numbers.
bool RatioDecoder(const std::string& ratio, double& read, double& write);
bool logicalDriveNumberFrom(Common::shared_ptr<Core::Device> controller, const std::string& name,
                            const Core::AttributeValue& value, unsigned short& number);

}  // namespace cache_ratio

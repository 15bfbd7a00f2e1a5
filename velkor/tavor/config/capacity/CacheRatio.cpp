#include "velkor/tavor/config/capacity/CacheRatio.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/CacheConfig.h"
#include "velkor/tavor/storage/operations/helpers/Numbers.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace cache_ratio {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using namespace cache_config;

template <class Visit>
void walkBelow(const DevicePtr& device, const Visit& visit) {
  for (auto it = device->beginChild(); it != device->endChild(); ++it) {
    visit(*it);
    walkBelow(*it, visit);
  }
}

bool is(const Core::Device& d, const char* name, const char* value) { return d.getValueFor(name) == value; }

}  // namespace

bool CacheDisableMap::ReadFrom(const std::vector<uint8_t>& block) {
  if (block.size() < kMinimumLength) return false;
  extended_ = u32(block, kFixedLength) > 9;
  std::size_t length = 4;
  offset_ = kDisabledMap;
  if (extended_) {
    offset_ = u16(block, kExtendedMapOffset);
    length = (static_cast<std::size_t>(u16(block, kMaxLogicalDevices)) + 7) / 8;
    // The map never overlaps the fixed fields and never passes the end.
    if (offset_ < kMinimumLength || length == 0 || offset_ + length > block.size()) return false;
  }
  bits_.assign(block.begin() + static_cast<long>(offset_), block.begin() + static_cast<long>(offset_ + length));
  for (uint8_t& b : bits_) b = static_cast<uint8_t>(~b);  // disable bits to enabled bits
  return true;
}

bool CacheDisableMap::WriteTo(std::vector<uint8_t>& block) const {
  if (bits_.empty() || offset_ + bits_.size() > block.size()) return false;
  if (extended_) {
    put32(block, kDisabledMap, 0);
  } else {
    const uint16_t stale = u16(block, kExtendedMapOffset);
    if (stale != 0 && stale < block.size()) put16(block, kExtendedMapOffset, 0);
  }
  for (std::size_t i = 0; i < bits_.size(); ++i) block[offset_ + i] = static_cast<uint8_t>(~bits_[i]);
  return true;
}

void CacheDisableMap::set(std::size_t n, bool on) {
  if (n >= bitCount()) return;
  if (on)
    bits_[n / 8] = static_cast<uint8_t>(bits_[n / 8] | 1u << (n % 8));
  else
    bits_[n / 8] = static_cast<uint8_t>(bits_[n / 8] & ~(1u << (n % 8)));
}

bool CacheDisableMap::any() const {
  return std::any_of(bits_.begin(), bits_.end(), [](uint8_t b) { return b != 0; });
}

void CacheDisableMap::clear() { std::fill(bits_.begin(), bits_.end(), 0); }

void AdjustCacheRatioToIncrement(DevicePtr controller, BMICDevice& bmic, Core::OperationReturn& result) {
  SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
  if (!DeviceCommandReturn::executeCommand(sense, bmic, result)) return;
  std::vector<uint8_t> block(sense.data(), sense.data() + sense.capacity());
  if (block.size() < kMinimumLength || block[kDisableFlag] == 1) return;
  uint8_t read = 0, write = 0;
  GetReadWriteCachePercent(block, read, write);
  const auto action = (block[kConfigurationFlags] & kNoBatteryWriteCache) != 0 ? Schema::ArrayController::NBWC_NONE
                                                                                 : Schema::ArrayController::NBWC_BATTERY_BACKED;
  const uint8_t maximum =
      static_cast<uint8_t>(static_cast<int>(Schema::ArrayController::calculateMaxWritePercent(*controller, action)));
  const uint8_t stepped = static_cast<uint8_t>(write / 5 * 5);
  if (write == stepped && maximum >= write) return;
  const uint8_t share = std::min(stepped, maximum);
  const uint16_t total = u16(block, kTotalMemorySize);
  const uint16_t writeSize = static_cast<uint16_t>(static_cast<uint32_t>(share) * total / 100);
  put16(block, kWriteCacheSize, writeSize);
  put16(block, kReadCacheSize, static_cast<uint16_t>(total - writeSize));
  SetControllerCommand<SetControllerCacheConfigStatusTrait> set(block.data(), block.size());
  DeviceCommandReturn::executeCommand(set, bmic, result);
}

bool IsLogicalDriveCacheable(DevicePtr ld, bool& bypass) {
  const bool data = is(*ld, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA");
  const bool primary = is(*ld, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
  bypass = is(*ld, "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS");
  const bool misconnected = is(*ld, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED");
  return data && !primary && !bypass && !misconnected;
}

void CreateCachingEnabledList(DevicePtr controller, CacheDisableMap& map, bool allLogicalDrives) {
  for (const DevicePtr& ld : logicalDriveFinder(controller)) {
    if (!ld->hasAttribute("ATTR_NAME_DRIVE_NUMBER")) continue;
    bool bypass = false;
    if (!allLogicalDrives && IsLogicalDriveCacheable(ld, bypass)) continue;
    uint64_t number = 0;
    if (!numbers::parseDecimal(ld->getValueFor("ATTR_NAME_DRIVE_NUMBER"), 0xFFFF, number)) continue;
    if (is(*ld, "ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED")) map.set(number, true);
  }
}

bool AcousticCachingExists(DevicePtr controller) {
  bool found = false;
  walkBelow(controller, [&](const DevicePtr& d) {
    if (found || !is(*d, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY")) return;
    for (const DevicePtr& ld : logicalDriveFinder(d)) {
      const std::string association = ld->getValueFor("ATTR_NAME_CACHING_ASSOCIATION");
      if (association == "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN" ||
          association == "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN")
        found = true;
    }
  });
  return found;
}

bool RatioDecoder(const std::string& ratio, double& read, double& write) {
  static const std::string kPrefix = "ATTR_VALUE_CACHE_RATIO_";
  if (ratio.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  const std::string rest = ratio.substr(kPrefix.size());
  const std::size_t cut = rest.find('_');
  const std::string readText = cut == std::string::npos ? rest : rest.substr(0, cut);
  const std::string writeText = cut == std::string::npos ? rest : rest.substr(cut + 1);
  uint64_t r = 0, w = 0;
  if (!numbers::parseDecimal(readText, 100, r) || !numbers::parseDecimal(writeText, 100, w)) return false;
  read = static_cast<double>(r);
  write = static_cast<double>(w);
  return true;
}

bool logicalDriveNumberFrom(DevicePtr controller, const std::string& name, const Core::AttributeValue& value,
                            unsigned short& number) {
  const std::string wanted = value.text();
  DevicePtr match;
  if (controller->getValueFor(name) == wanted) match = controller;
  if (!match)
    walkBelow(controller, [&](const DevicePtr& d) {
      if (!match && d->getValueFor(name) == wanted) match = d;
    });
  uint64_t n = 0;
  if (!match || !numbers::parseDecimal(match->getValueFor("ATTR_NAME_DRIVE_NUMBER"), 0xFFFF, n)) return false;
  number = static_cast<unsigned short>(n);
  return true;
}

}  // namespace cache_ratio

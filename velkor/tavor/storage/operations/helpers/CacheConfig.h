// The controller cache configuration block (BMIC 0xC1 reads it, 0xC0 writes
// it): field offsets, and the read/write shares it describes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cache_config {

inline constexpr std::size_t kDisabledMap = 0;
inline constexpr std::size_t kReadCacheSize = 4;
inline constexpr std::size_t kWriteCacheSize = 6;
inline constexpr std::size_t kDisableFlag = 8;
inline constexpr std::size_t kExtendedMapOffset = 9;
inline constexpr std::size_t kConfigurationFlags = 15;
inline constexpr std::size_t kMaxLogicalDevices = 20;
inline constexpr std::size_t kFixedLength = 24;
inline constexpr std::size_t kTotalMemorySize = 38;
inline constexpr std::size_t kShiftFactor = 217;
inline constexpr std::size_t kNonBackedSize = 218;
inline constexpr std::size_t kPercentRead = 224;
inline constexpr std::size_t kPercentWrite = 225;
inline constexpr std::size_t kMinimumLength = 226;  // every field above lies below
inline constexpr uint8_t kNoBatteryWriteCache = 0x02;
inline constexpr uint8_t kWaitForCacheRoom = 0x04;

uint16_t u16(const std::vector<uint8_t>& b, std::size_t at);
uint32_t u32(const std::vector<uint8_t>& b, std::size_t at);
void put16(std::vector<uint8_t>& b, std::size_t at, uint16_t v);
void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v);

// The shares: the percent fields when they add up to 100, else computed from
// the sizes (each limited to 100), else all read. A block shorter than its
// fields, or a total of 0, reads as all read.
void GetReadWriteCachePercent(const std::vector<uint8_t>& block, uint8_t& readPercent, uint8_t& writePercent);

}  // namespace cache_config

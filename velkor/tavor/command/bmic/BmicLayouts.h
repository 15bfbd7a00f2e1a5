// The field layouts of the BMIC buffers whose byte order is converted.
#pragma once

#include <array>

#include "velkor/tavor/command/bmic/BufferLayout.h"

namespace bmic_layout {

#define BMIC_OFFSETS(name, ...) inline constexpr uint16_t name[] = {__VA_ARGS__};
#define BMIC_FIELDS(name) FieldOffsets{name, sizeof(name) / sizeof(name[0])}

BMIC_OFFSETS(kIdCtl16, 102, 143, 158, 272, 274, 280)
BMIC_OFFSETS(kIdCtl32, 1, 18, 22, 26, 31, 45, 49)
BMIC_OFFSETS(kIdLd16, 0, 6, 11, 15, 18)
BMIC_OFFSETS(kIdLd32, 2, 26)
BMIC_OFFSETS(kIdLd64, 94)
BMIC_OFFSETS(kLdStatus16, 996, 998)
BMIC_OFFSETS(kLdStatus32, 1, 421, 490, 494, 531)
BMIC_OFFSETS(kLdStatus64, 988)
BMIC_OFFSETS(kIdPd16, 2, 194, 1796, 1858, 1860)
BMIC_OFFSETS(kIdPd32, 4, 8, 108, 116, 138)
BMIC_OFFSETS(kIdPd64, 122, 130)
BMIC_OFFSETS(kTwoWords32, 0, 4)
BMIC_OFFSETS(kLdConfig16, 4, 8, 10, 12, 14, 24, 30, 35, 39, 42, 50, 62)
BMIC_OFFSETS(kLdConfig32, 0, 46, 52, 66, 74, 78)
BMIC_OFFSETS(kLdConfig64, 16, 234, 242)
BMIC_OFFSETS(kFirstWord16, 0)
BMIC_OFFSETS(kCtlParams16, 3, 6, 8)
BMIC_OFFSETS(kCtlParams32, 116, 132)
BMIC_OFFSETS(kBusParams16, 128)
BMIC_OFFSETS(kSurface16, 0, 100)
BMIC_OFFSETS(kMnpStatus16, 0, 2, 4)
BMIC_OFFSETS(kSpecialInquiry32, 0, 8, 274, 540)
BMIC_OFFSETS(kMnpStats16, 132, 134, 136, 138, 140, 150, 152, 154, 156, 158, 160, 162, 164, 186,
             188, 198, 200, 202, 204, 206)
BMIC_OFFSETS(kMnpStats32, 68, 80, 84, 104, 108, 128, 142, 146, 166, 170, 174, 178, 182, 208)
BMIC_OFFSETS(kMnpStats64, 72, 88, 96, 112, 120)
BMIC_OFFSETS(kCacheStatus16, 4, 6, 36, 38, 40, 42, 44, 46, 208, 218, 222)
BMIC_OFFSETS(kCacheStatus32, 0, 28, 32, 211)

// The drive error log: a header, 64 records of 20 bytes from offset 8, and
// one word after the last record.
constexpr std::array<uint16_t, 65> errorLog16() {
  std::array<uint16_t, 65> a{};
  a[0] = 1;
  for (int i = 0; i < 64; ++i) a[1 + i] = static_cast<uint16_t>(8 + 20 * i + 16);
  return a;
}
constexpr std::array<uint16_t, 130> errorLog32() {
  std::array<uint16_t, 130> a{};
  a[0] = 4;
  for (int i = 0; i < 64; ++i) {
    a[1 + 2 * i] = static_cast<uint16_t>(8 + 20 * i + 8);
    a[2 + 2 * i] = static_cast<uint16_t>(8 + 20 * i + 12);
  }
  a[129] = 1288;
  return a;
}
inline constexpr auto kErrorLog16 = errorLog16();
inline constexpr auto kErrorLog32 = errorLog32();

inline constexpr BufferLayout kNone{};
inline constexpr BufferLayout kIdentifyController{BMIC_FIELDS(kIdCtl16), BMIC_FIELDS(kIdCtl32), {}};
inline constexpr BufferLayout kIdentifyLogicalDrive{BMIC_FIELDS(kIdLd16), BMIC_FIELDS(kIdLd32),
                                                    BMIC_FIELDS(kIdLd64)};
inline constexpr BufferLayout kLogicalDriveStatus{BMIC_FIELDS(kLdStatus16), BMIC_FIELDS(kLdStatus32),
                                                  BMIC_FIELDS(kLdStatus64)};
inline constexpr BufferLayout kPhysicalDriveStatus{BMIC_FIELDS(kIdPd16), BMIC_FIELDS(kIdPd32),
                                                   BMIC_FIELDS(kIdPd64)};
inline constexpr BufferLayout kTwoWords{{}, BMIC_FIELDS(kTwoWords32), {}};
inline constexpr BufferLayout kLogicalDriveConfig{BMIC_FIELDS(kLdConfig16), BMIC_FIELDS(kLdConfig32),
                                                  BMIC_FIELDS(kLdConfig64)};
inline constexpr BufferLayout kFirstWord{BMIC_FIELDS(kFirstWord16), {}, {}};
inline constexpr BufferLayout kControllerParameters{BMIC_FIELDS(kCtlParams16),
                                                    BMIC_FIELDS(kCtlParams32), {}};
inline constexpr BufferLayout kBusParameters{BMIC_FIELDS(kBusParams16), {}, {}};
inline constexpr BufferLayout kSurfaceStatus{BMIC_FIELDS(kSurface16), {}, {}};
inline constexpr BufferLayout kMnpStatus{BMIC_FIELDS(kMnpStatus16), {}, {}};
inline constexpr BufferLayout kSpecialInquiry{{}, BMIC_FIELDS(kSpecialInquiry32), {}};
inline constexpr BufferLayout kMnpStatistics{BMIC_FIELDS(kMnpStats16), BMIC_FIELDS(kMnpStats32),
                                             BMIC_FIELDS(kMnpStats64)};
inline constexpr BufferLayout kCacheConfigStatus{BMIC_FIELDS(kCacheStatus16),
                                                 BMIC_FIELDS(kCacheStatus32), {}};
inline constexpr BufferLayout kDriveErrorLog{FieldOffsets{kErrorLog16.data(), kErrorLog16.size()},
                                             FieldOffsets{kErrorLog32.data(), kErrorLog32.size()}, {}};

#undef BMIC_FIELDS
#undef BMIC_OFFSETS

}  // namespace bmic_layout

// The byte images of the SCSI data the single-block commands read. Fields
// are big-endian on the wire; the commands that convert a field say so.
#pragma once

#include <cstdint>

struct _StandardInquiry {
  uint8_t bytes[95];
};
struct _VPD_PAGE_80 {
  uint8_t bytes[255];
};
struct _VPD_PAGE_86 {
  uint8_t bytes[64];
};
struct _VPD_PAGE_D0 {
  uint8_t bytes[60];
};
struct _SSMLOG_PAGE_11 {
  uint8_t bytes[12];
};
// Background scan results: after the read, the 32-bit field at 8 and the
// 16-bit fields at 14, 16 and 18 are in host order.
struct _PDLOG_PAGE_15 {
  uint8_t bytes[20];
};
// Vendor wear page: after the read, the 16-bit field at 21 and the 64-bit
// fields at 36 and 44 are in host order.
struct _WLL_PAGE_36 {
  uint8_t bytes[260];
};
struct _WLL_PAGE_2F_PARAM_0 {
  uint8_t bytes[16];
};
struct _WLL_PAGE_2F_PARAM_4 {
  uint8_t bytes[12];
};
struct READ_CAPACITY_10 {
  uint32_t lastLba;
  uint32_t blockLength;
};
struct READ_CAPACITY_16 {
  uint64_t lastLba;
  uint32_t blockLength;
  uint8_t rest[20];
};
static_assert(sizeof(READ_CAPACITY_10) == 8);
static_assert(sizeof(READ_CAPACITY_16) == 32);

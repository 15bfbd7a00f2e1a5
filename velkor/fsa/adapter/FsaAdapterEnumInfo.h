// The record that adapter enumeration hands to its callback, one per adapter
// found; callers copy it whole.
#pragma once

#include <cstdint>

struct _tagFSA_ADAPTER_ENUM_INFO {
  uint8_t reserved0[1028];
  wchar_t hostName[256];
  uint32_t reserved1;
  wchar_t adapterName[17];
  wchar_t adapterTypeText[21];
  uint32_t adapterType;     // FSA_ADAPTER_TYPE; 0 when nothing could be read
  int32_t availability;     // FSA_ADAPTER_AVAIL_TYPE: 1 unknown, 2 read-only, 3 read-write
  uint32_t reservedWord;
  uint32_t serialNumber[2];
  uint32_t firmwareMajor;
  uint32_t firmwareMinor;
  uint32_t oemId;
  uint32_t maxPorts;
  uint32_t clusterFlag;
  uint32_t manufacturingWord;  // 0xFFFFFFFF when GetMfgPcbaSN was not read
  uint8_t reserved2[32];
};
static_assert(sizeof(_tagFSA_ADAPTER_ENUM_INFO) == 2284, "the record callers copy whole");

using FSA_ADAPTER_ENUM_INFO = _tagFSA_ADAPTER_ENUM_INFO;

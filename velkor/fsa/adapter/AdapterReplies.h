// The firmware's replies about the adapter itself, decoded from the data area
// of their FIBs: RequestAdapterInfo (703), RequestSupplementAdapterInfo (706),
// GetMfgPcbaSN (906), RequestSupplementAdapterInfoExt (707),
// AdapterEnvironmentInfo (803), the out-of-band interface settings (916) and
// the dynamic adapter properties (container command, VM 25).
#pragma once

#include <cstdint>
#include <string>

#include "common/ByteView.h"
#include "velkor/fsa/adapter/FieldTable.h"
#include "velkor/fsa/adapter/FsaRevision.h"

// 703, `_ADAPTER_INFO_STRUCT` (88 bytes).
enum class AdapterInfoField {
  platform, processor, processorSubType, clock, executableMemory, bufferMemory, totalMemory,
  kernelRevision, kernelBuild, monitorRevision, monitorBuild, hardwareRevision, hardwareBuild,
  biosRevision, biosBuild, cluster, clusterChannelMask, serial0, serial1, battery, options, oem,
  count_
};
inline constexpr size_t kAdapterInfoSize = 88;
using AdapterInfo = FieldRecord<AdapterInfoField, static_cast<size_t>(AdapterInfoField::count_)>;
AdapterInfo decodeAdapterInfo(common::ByteView data);

// 706, `_ADAPTER_SUPPLEMENT_INFO_STRUCT`. Which fields count depends on the
// version (see the general-information filler).
enum class SupplementField {
  maxPorts, version, featureBits, slot, seepromFlag, seepromLoaded, seepromFlash, currentPorts,
  flashRevision, flashBuild, migrationOptions, bootRevision, bootBuild, manufacturingWwn,
  supportedOptions2, supportedPerformanceModes, hostBusType, hostBusWidth, hostBusSpeed,
  maxCacheDrives, maxDiskTasks, cpldLoaded, cpldFlash, maxCacheCapacity,
  compiledMaxHistoryLogLevel, controllerModes, customisationVersion, supportedOptions3,
  virtualDeviceAddress,
  count_
};
using SupplementFields = FieldRecord<SupplementField, static_cast<size_t>(SupplementField::count_)>;
struct SupplementInfo {
  SupplementFields fields;
  // The adapter type text: the byte at 19 is taken as NUL, so at most 19 characters.
  std::string typeText;
  // Four vital-product-data texts of 8 characters (bytes 60-91).
  std::string productText[4];
};
SupplementInfo decodeSupplementInfo(common::ByteView data);

// 906 GetMfgPcbaSN: status word (1 = valid), two serial words, the manufacturing word.
struct PcbaSerial {
  uint32_t status = 0;
  uint32_t serial[2] = {0, 0};
  uint32_t manufacturingWord = 0;
};
PcbaSerial decodePcbaSerial(common::ByteView data);

// 707: the two on-board expanders' world-wide names.
struct ExpanderWwns {
  uint64_t wwn[2] = {0, 0};
};
ExpanderWwns decodeExpanderWwns(common::ByteView data);

// 803: heat-sink temperature and its low and high thresholds.
struct EnvironmentInfo {
  int16_t temperature = 0;
  int16_t low = 0;
  int16_t high = 0;
};
EnvironmentInfo decodeEnvironmentInfo(common::ByteView data);

// 916: the out-of-band interface settings byte and address.
struct ObsiSettings {
  uint8_t settings = 0;
  uint8_t address = 0;
};
ObsiSettings decodeObsiSettings(common::ByteView data);

// A revision field pair (four bytes, then the build) of a decoded record.
inline FSA_REVISION revisionOf(uint64_t word, uint64_t build) {
  return FSA_REVISION::fromWords(static_cast<uint32_t>(word), static_cast<uint32_t>(build));
}

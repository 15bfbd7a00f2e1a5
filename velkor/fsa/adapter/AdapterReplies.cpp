#include "velkor/fsa/adapter/AdapterReplies.h"

#include <array>

namespace {

constexpr std::array<FieldSpec, static_cast<size_t>(AdapterInfoField::count_)> kAdapterInfo = {{
    {0, 4, "platform"},
    {4, 4, "processor"},
    {8, 4, "processorSubType"},
    {12, 4, "clock"},
    {16, 4, "executableMemory"},
    {20, 4, "bufferMemory"},
    {24, 4, "totalMemory"},
    {28, 4, "kernelRevision"},
    {32, 4, "kernelBuild"},
    {36, 4, "monitorRevision"},
    {40, 4, "monitorBuild"},
    {44, 4, "hardwareRevision"},
    {48, 4, "hardwareBuild"},
    {52, 4, "biosRevision"},
    {56, 4, "biosBuild"},
    {60, 4, "cluster"},
    {64, 4, "clusterChannelMask"},
    {68, 4, "serial0"},
    {72, 4, "serial1"},
    {76, 4, "battery"},
    {80, 4, "options"},
    {84, 4, "oem"},
}};

constexpr std::array<FieldSpec, static_cast<size_t>(SupplementField::count_)> kSupplement = {{
    {28, 4, "maxPorts"},
    {32, 4, "version"},
    {36, 4, "featureBits"},
    {40, 1, "slot"},
    {41, 1, "seepromFlag"},
    {42, 1, "seepromLoaded"},
    {43, 1, "seepromFlash"},
    {56, 2, "currentPorts"},
    {104, 4, "flashRevision"},
    {108, 4, "flashBuild"},
    {112, 4, "migrationOptions"},
    {116, 4, "bootRevision"},
    {120, 4, "bootBuild"},
    {136, 8, "manufacturingWwn"},
    {144, 4, "supportedOptions2"},
    {156, 4, "supportedPerformanceModes"},
    {160, 1, "hostBusType"},
    {161, 1, "hostBusWidth"},
    {162, 2, "hostBusSpeed"},
    {164, 1, "maxCacheDrives"},
    {165, 1, "maxDiskTasks"},
    {166, 1, "cpldLoaded"},
    {167, 1, "cpldFlash"},
    {168, 8, "maxCacheCapacity"},
    {176, 4, "compiledMaxHistoryLogLevel"},
    {192, 2, "controllerModes"},
    {194, 1, "customisationVersion"},
    {196, 4, "supportedOptions3"},
    {200, 6, "virtualDeviceAddress"},
}};

constexpr size_t kTypeTextBytes = 19;
constexpr size_t kProductTextOffset = 60;
constexpr size_t kProductTextBytes = 8;

// A fixed-width text up to its first NUL, or as much of it as was returned.
std::string textAt(common::ByteView data, size_t offset, size_t length) {
  const common::ByteView field = data.within(offset, length);
  std::string text;
  for (uint8_t c : field) {
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

}  // namespace

AdapterInfo decodeAdapterInfo(common::ByteView data) { return AdapterInfo(data, kAdapterInfo); }

SupplementInfo decodeSupplementInfo(common::ByteView data) {
  SupplementInfo info;
  info.fields = SupplementFields(data, kSupplement);
  info.typeText = textAt(data, 0, kTypeTextBytes);
  for (size_t i = 0; i < 4; ++i) {
    info.productText[i] = textAt(data, kProductTextOffset + i * kProductTextBytes, kProductTextBytes);
  }
  return info;
}

PcbaSerial decodePcbaSerial(common::ByteView data) {
  PcbaSerial s;
  s.status = data.u32le(0).value_or(0);
  s.serial[0] = data.u32le(4).value_or(0);
  s.serial[1] = data.u32le(8).value_or(0);
  s.manufacturingWord = data.u32le(12).value_or(0);
  return s;
}

ExpanderWwns decodeExpanderWwns(common::ByteView data) {
  ExpanderWwns w;
  w.wwn[0] = data.u64le(0).value_or(0);
  w.wwn[1] = data.u64le(8).value_or(0);
  return w;
}

EnvironmentInfo decodeEnvironmentInfo(common::ByteView data) {
  EnvironmentInfo e;
  e.temperature = data.s16le(36).value_or(0);
  e.low = data.s16le(40).value_or(0);
  e.high = data.s16le(42).value_or(0);
  return e;
}

ObsiSettings decodeObsiSettings(common::ByteView data) {
  ObsiSettings o;
  o.settings = data.u8(4).value_or(0);
  o.address = data.u8(5).value_or(0);
  return o;
}

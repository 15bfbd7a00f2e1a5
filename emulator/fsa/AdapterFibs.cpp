// The adapter-level FIB commands the enumeration and the open send: the
// revision check, adapter information and its supplement, the paused
// query, the on-board expanders, the environment, the PCBA serial and the
// OBSI configuration. Offsets are within the FIB's data area.
#include <algorithm>
#include <cstring>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;

void putRevision(common::ByteWriter out, std::size_t at, const Revision& r) {
  out.u8(at, r.dash);
  out.u8(at + 1, r.type);
  out.u8(at + 2, r.minor);
  out.u8(at + 3, r.major);
  put32(out, at + 4, r.build);
}

// At most `room` bytes of the text (the field's rest stays as it is).
void putText(common::ByteWriter out, std::size_t at, const std::string& text, std::size_t room) {
  out.bytes(at, common::ByteView::of(text).within(0, room));
}

// 701: word 0 compatible, bytes 4-11 the firmware revision.
void checkRevision(Command& c, Reply& r) {
  const GeneralInfo& g = c.adapter.generalInfo;
  r.data.assign(12, 0);
  put32(r.data, 0, g.compatible);
  putRevision(r.data, 4, g.firmwareRevision);
}

// 703: the 88-byte adapter information.
void adapterInfo(Command& c, Reply& r) {
  const GeneralInfo& g = c.adapter.generalInfo;
  r.data.assign(88, 0);
  common::ByteWriter d(r.data);
  put32(d, 0, g.platform);
  put32(d, 4, g.processor);
  put32(d, 8, g.processorSubType);
  put32(d, 12, g.processorClockSpeedInMhz);
  put32(d, 16, g.adapterExecutionMemoryInBytes);
  put32(d, 20, g.adapterBufferMemoryInBytes);
  put32(d, 24, g.adapterMemorySizeInBytes);
  putRevision(d, 28, g.kernelRevision);
  putRevision(d, 36, g.monitorRevision);
  d.u8(44, g.hardwareRevision.step);
  d.u8(45, g.hardwareRevision.letter);
  put16(d, 46, g.hardwareRevision.board);
  put32(d, 48, g.hardwareRevision.build);
  putRevision(d, 52, g.biosRevision);
  put32(d, 60, g.clusteringSupport);
  put32(d, 64, g.clusterChannelMask);
  put32(d, 68, c.adapter.enumeration.serialNumber0);
  put32(d, 72, c.adapter.enumeration.serialNumber1);
  put32(d, 76, g.battery);
  put32(d, 80, g.options);
  put32(d, 84, g.oem);
}

// 704: word 0 non-zero while paused: while the adapter's I/O is paused, and
// for its first "pausedOpens" queries of the run (and as the fault plan says).
void isAdapterPaused(Command& c, Reply& r) {
  r.data.assign(4, 0);
  if (++c.session.pausedQueries[c.index] <= c.adapter.pausedOpens || c.adapter.paused) r.data[0] = 1;
}

// 706: the supplement; its virtual device address (200-205) stays zero.
void supplementInfo(Command& c, Reply& r) {
  const GeneralInfo& g = c.adapter.generalInfo;
  r.data.assign(480, 0);
  common::ByteWriter d(r.data);
  putText(d, 0, c.adapter.enumeration.model, 28);
  put32(d, 28, g.maxNumberPorts);
  put32(d, 32, g.supplementInfoVersion);
  put32(d, 36, g.supportedOptions);
  d.u8(40, g.pciPhysicalSlotNumber);
  d.u8(41, g.seepromFlag);
  d.u8(42, g.seepromLoadedVersion);
  d.u8(43, g.seepromFlashVersion);
  put16(d, 56, g.numSasPorts);
  for (std::size_t i = 0; i < 4; ++i) putText(d, 60 + 8 * i, g.vpd[i], 8);
  putRevision(d, 104, g.stagedFirmwareRevision);
  put32(d, 112, g.morphSupportMask);
  putRevision(d, 116, g.firmwareBootRevision);
  // The controller's world-wide name goes out as its 8 bytes in order, most
  // significant first, as the firmware keeps it (the program prints them so).
  d.u64be(136, g.controllerWwn);
  put32(d, 144, g.supportedOptions2);
  put32(d, 156, g.supportedPerformanceModes);
  d.u8(160, g.hostBusType);
  d.u8(161, g.hostBusWidth);
  put16(d, 162, g.hostBusSpeed);
  d.u8(164, g.maxQuickstowAssignedDrives);
  d.u8(165, g.maxDiskXtasks);
  d.u8(166, g.cpldLoadedVersion);
  d.u8(167, g.cpldFlashVersion);
  put64(d, 168, g.quickstowCapacity);
  put32(d, 176, g.maxCompiledMonitorLogSeverityLevel);
  put16(d, 192, g.supportedFunctionalModes);
  d.u8(194, g.fctCustInitStringVersion);
  put32(d, 196, g.supportedOptions3);
  put32(d, 200, static_cast<std::uint32_t>(g.virtualDeviceAddress));
  put16(d, 204, static_cast<std::uint32_t>(g.virtualDeviceAddress >> 32));
}

// 707: the two on-board expanders' world-wide names.
void supplementInfoExt(Command& c, Reply& r) {
  r.data.assign(16, 0);
  put64(r.data, 0, c.adapter.generalInfo.onBoardExpanderWwn0);
  put64(r.data, 8, c.adapter.generalInfo.onBoardExpanderWwn1);
}

// 803: the heat-sink temperature and its thresholds (signed 16-bit at 36, 40, 42).
void environmentInfo(Command& c, Reply& r) {
  const GeneralInfo& g = c.adapter.generalInfo;
  r.data.assign(44, 0);
  put16(r.data, 36, static_cast<std::uint16_t>(g.heatSensorTemperature));
  put16(r.data, 40, static_cast<std::uint16_t>(g.heatSensorThresholdLo));
  put16(r.data, 42, static_cast<std::uint16_t>(g.heatSensorThresholdHi));
}

// 906: status word (1 valid), the two serial words and the manufacturing word.
void pcbaSerial(Command& c, Reply& r) {
  const Enumeration& e = c.adapter.enumeration;
  r.data.assign(16, 0);
  put32(r.data, 0, e.pcbaStatus);
  put32(r.data, 4, e.pcbaSerial0);
  put32(r.data, 8, e.pcbaSerial1);
  put32(r.data, 12, e.longSerialNumber);
}

// 916: OBSI settings byte at 4, address at 5.
void obsi(Command& c, Reply& r) {
  r.data.assign(8, 0);
  r.data[4] = c.adapter.generalInfo.obsiSettings;
  r.data[5] = c.adapter.generalInfo.obsiAddress;
}

}  // namespace

Rows adapterFibRows() {
  return {
      {{kFibCheckRevision}, "check the revision", Effect::reads(), checkRevision},
      {{kFibAdapterInfo}, "read the adapter information", Effect::reads(), adapterInfo},
      {{kFibIsAdapterPaused}, "ask whether the adapter is paused", Effect::reads(),
       isAdapterPaused},
      {{kFibSupplementInfo}, "read the supplement information", Effect::reads(), supplementInfo},
      {{kFibSupplementInfoExt}, "read the on-board expanders", Effect::reads(),
       supplementInfoExt},
      {{kFibEnvironmentInfo}, "read the environment", Effect::reads(), environmentInfo},
      {{kFibPcbaSerial}, "read the PCBA serial number", Effect::reads(), pcbaSerial},
      {{kFibObsi}, "read the OBSI configuration", Effect::reads(), obsi},
  };
}

}  // namespace emulator::fsa

// The first family's command table and what the runner knows of it.
#include <cstdio>
#include <string>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

// A frame the firmware cannot read (a wrong structure type, a request
// longer than the data area, a container command too short for its words).
void refuseMalformed(Command&, core::Reply& r) { r.status = kStInvalid; }

Table makeTable() {
  Rows rows{{{kMalformed}, "refuse a malformed frame", core::Effect::reads(), refuseMalformed}};
  for (Rows (*group)() : {adapterFibRows, containerRows, containerSettingRows, transferRows, taskRows, phyRows, driverCallRows, configurationRows, peripheralRows, probeRows, driveReadRows, flashRows, logRows, maintenanceRows, rawSrbRows}) {
    Rows more = group();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  Rows partitions = partitionRows();
  rows.insert(rows.end(), partitions.begin(), partitions.end());
  Rows changes = containerChangeRows();  // creation and deletion of containers, spares
  rows.insert(rows.end(), changes.begin(), changes.end());
  Rows security = driveSecurityRows();  // drive tasks and ATA security
  rows.insert(rows.end(), security.begin(), security.end());
  Rows properties = propertySettingRows();  // dynamic adapter properties changed
  rows.insert(rows.end(), properties.begin(), properties.end());
  return Table(std::move(rows));
}

bool refusable(const core::Key&) { return true; }

}  // namespace

std::string countName(const core::Key& key) {
  const std::uint32_t first = key.levels[0];
  char text[32];
  if (first == kDriverCall) {
    std::snprintf(text, sizeof text, "ioctl 0x%X", key.levels[1]);
    return text;
  }
  if (first == kMalformed) return "malformed";
  if (first == kFibAifRequest && key.depth >= 2) return "aif " + std::to_string(key.levels[1]);
  if (first == kFibContainerCommand && key.depth >= 2) {
    const std::uint32_t vm = key.levels[1];
    if (key.depth >= 3 && vm == kVmContainerConfig) return "ct " + std::to_string(key.levels[2]);
    if (key.depth >= 3 && vm == kVmIoctl) return "device " + std::to_string(key.levels[2]);
    return "vm " + std::to_string(vm);
  }
  return "fib " + std::to_string(first);
}

core::Key keyOfFib(std::uint16_t command, const std::uint8_t* data, std::size_t dataSize) {
  if (command == kFibAifRequest && dataSize >= 4) return {command, le32({data, dataSize}, 0)};
  if (command != kFibContainerCommand) return {command};
  const std::uint32_t vm = le32({data, dataSize}, 0);
  if (vm == kVmContainerConfig && dataSize >= 8) return {command, vm, le32({data, dataSize}, 4)};
  if (vm == kVmIoctl && dataSize >= 20) return {command, vm, le32({data, dataSize}, 16)};
  return {command, vm};
}

const Table& commandTable() {
  static const Table table = makeTable();
  return table;
}

core::FamilySpec familySpec() {
  core::FamilySpec spec;
  spec.family = "fsa";
  // A FIB command no row answers: its first reply word says "not supported".
  spec.invalidCommand = kStNotSupported;
  // A description the handler cannot read: the command failed.
  spec.unreadable = kStFailed;
  spec.countName = countName;
  spec.refusable = refusable;
  return spec;
}

}  // namespace emulator::fsa

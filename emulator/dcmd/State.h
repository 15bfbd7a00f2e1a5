// The third family's part of a machine description, typed: the machine-wide
// "zorvath" settings and each controller with its drives, arrays, virtual
// drives, spares and enclosures. Reading refuses an unknown key, a value of
// the wrong type and an item without its id, with one line naming the field
// ("controllers[0].drives[3].state: expected a number"). Items are named by
// their ids (a drive's "deviceId", an array's "ref", a virtual drive's
// "target", a spare's and an enclosure's "deviceId"), never by their place
// in a list. Fields a controller keeps as raw firmware data (records, the
// information record's fields, event lists, security keys...) are checked
// for their shape (an object or a list) and kept as JSON.
//
// Writing gives back exactly the fields that were read or set: an absent
// optional field stays absent, so the firmware's defaults still apply.
#pragma once

#include <nlohmann/json.hpp>

#include "emulator/dcmd/InfoRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emulator::zorvath {

struct Span {
  std::optional<std::int64_t> array, start, blocks;
};

struct Drive {
  std::int64_t deviceId = 0;  // the id
  std::optional<std::int64_t> enclosure, enclosureIndex, slot, state, blocks, coercedBlocks,
      interface, medium, blockSize, scsiType, flags, security, powerState, interfaceType,
      pciVendor, progress;
  std::optional<std::uint64_t> sasAddress;
  std::optional<std::string> vpd83, vendor, model, serial, firmware;
  std::optional<bool> nvme, piEligible, unsupported, satBridge, epd, copybackAllowed, exposed;
  nlohmann::json raw;  // {"0xC2": "00 ff"}, or null
};

struct Array {
  std::int64_t ref = 0;  // the id
  std::optional<std::int64_t> size;
  std::vector<std::int64_t> drives;  // device ids
  bool hasDrives = false;
};

struct VirtualDrive {
  std::int64_t target = 0;  // the id
  std::optional<std::string> name, vpd83;
  std::optional<std::int64_t> level, qualifier, secondaryLevel, drivesPerSpan, state, cachePolicy,
      accessPolicy, diskCache, ssdCache, blocks, progress;
  std::optional<bool> consistent, keepOnRemoval, flashVolume, exposed, epd;
  std::optional<std::vector<Span>> spans;
};

struct Spare {
  std::int64_t deviceId = 0;  // the id
  std::optional<std::vector<std::int64_t>> dedicated;  // array refs
  std::optional<bool> revertible, enclosureAffinity;
};

struct EnclosurePath {
  std::optional<std::uint64_t> sasAddress;
  std::optional<std::int64_t> connector, port;
};

struct Enclosure {
  std::int64_t deviceId = 0;  // the id
  std::optional<std::int64_t> slots, powerSupplies, fans, tempSensors, alarms, sims, type,
      subtype, further, position, connector, drives, partner, bays;
  std::optional<std::uint64_t> logicalId;
  std::optional<std::string> vendor, product, revision, vendorSpecific;
  std::optional<bool> faulty, listed;
  std::optional<std::vector<EnclosurePath>> paths;
};

// A foreign configuration: arrays, virtual drives and spares in the form of
// the controller's own (its drives are the controller's, flagged foreign).
struct ForeignConfig {
  std::optional<std::vector<Array>> arrays;
  std::optional<std::vector<VirtualDrive>> virtualDrives;
  std::optional<std::vector<Spare>> spares;
};

// One firmware image component: its name (at most 8 characters, "APP",
// "BIOS"...) and version text (at most 32).
struct ImageComponent {
  std::string name, version;
};

struct Controller {
  std::string family = "zorvath";
  std::int64_t host = 0;  // required: the SCSI host number
  std::string pci;        // required
  std::optional<std::string> driver, keyId;
  std::optional<bool> busy, sasDisabled;
  std::optional<std::int64_t> linkWidth, oem, maintenanceMode;
  std::optional<std::int64_t> clockOffset;  // the controller's clock minus the machine's, seconds
  // The cache module's flash size (MB) and bad blocks; the power draw (mW).
  std::optional<std::int64_t> flashModuleMB, flashBadBlocks, powerMilliwatts;
  // The configured SSD-cache size in 512-byte blocks (the configuration
  // record's 64-bit field at 16).
  std::optional<std::int64_t> ssdCacheBlocks;
  nlohmann::json alarm;  // a number, null (no alarm fitted) or absent (discarded)
  bool hasAlarm = false;
  std::optional<std::vector<Drive>> drives;
  std::optional<std::vector<Array>> arrays;
  std::optional<std::vector<VirtualDrive>> virtualDrives;
  std::optional<std::vector<Spare>> spares;
  std::optional<std::vector<Enclosure>> enclosures;
  std::optional<std::vector<ForeignConfig>> foreignConfigs;
  // The firmware's image components: running (also the information record's
  // table at 0xB8), pending in flash (the table at 0x2FC) and the backup image.
  std::optional<std::vector<ImageComponent>> imageComponents, pendingComponents,
      backupComponents;
  // Kept as JSON, checked for their shape. Objects:
  nlohmann::json info, records, statuses, eventLog, patrolRead, consistencyCheck, configPages,
      security, mfgPages, securityPages;
  // Lists:
  nlohmann::json failFrom, events, muxModes, connectors, phys, lanes, diagnostics,
      expanders, scanWrites, accepted;

  const Drive* drive(std::int64_t id) const;
  Drive* drive(std::int64_t id);
  const VirtualDrive* virtualDrive(std::int64_t target) const;
  VirtualDrive* virtualDrive(std::int64_t target);
};

// The top-level "zorvath" object.
struct Settings {
  std::optional<std::int64_t> major, swrMajor, staleNodeMajor, supportDeviceChange;
  std::optional<bool> registered, sysfs;
  std::optional<std::string> driverVersion;
  nlohmann::json procScsiWrites;  // a list, or null
};

// The items of an optional list (absent: none).
template <class T>
const std::vector<T>& itemsOf(const std::optional<std::vector<T>>& list) {
  static const std::vector<T> none;
  return list ? *list : none;
}

// Throw std::runtime_error with one line naming the field; `where` is the
// object's own name ("controllers[2]").
Controller controllerFromJson(const nlohmann::json& j, const std::string& where);
Settings settingsFromJson(const nlohmann::json& j, const std::string& where);
nlohmann::json toJson(const Controller& c);
nlohmann::json toJson(const Settings& s);

// The image components the controller information record carries.
InfoComponents infoComponentsOf(const Controller& c);

// Every zorvath controller of the description (other families are skipped),
// with its place in "controllers", and the settings (absent: all defaults).
struct FamilyState {
  Settings settings;
  std::vector<std::pair<std::size_t, Controller>> controllers;
};
FamilyState readState(const nlohmann::json& description);

}  // namespace emulator::zorvath

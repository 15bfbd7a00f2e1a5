// The groups of the physical-drive read, one routine each, over what one
// run shares. Internal to the read.
#pragma once

#include <memory>
#include <string>

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/storage/operations/helpers/Sanitize.h"
#include "velkor/tavor/storage/operations/read/DriveStatus.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations::drive_read {

struct Run {
  Run(Schema::PhysicalDrive& d, const DriveStatus& s) : drive(d), status(s) {}
  Schema::PhysicalDrive& drive;
  const DriveStatus& status;
  Common::shared_ptr<Core::Device> owner;       // the nearest storage system above
  Common::shared_ptr<Core::Device> controller;  // the array controller above
  Common::shared_ptr<Core::Device> pathController;  // the array controller at or below the owner
  bool identified = false;
  bool over2TiB = false;
  std::string interface, protocol, smr;
  bool eraseRunning = false;
  // The drive's sanitize facts, probed once per run.
  std::unique_ptr<Sanitize> sanitize;
  // The total block count the sizes use.
  uint64_t totalBlocks() const;
};

// "ATTR_NAME_<stem>" holds "ATTR_VALUE_<stem>_TRUE".
bool isTrue(const Common::shared_ptr<Core::Device>& device, const char* name);
void publishText(Core::Device& device, const char* name, const std::string& value);
void storeText(Core::Device& device, const char* name, const std::string& value);
std::string decimal(unsigned long long value);

// Identity (interface, protocol, media, SMR; write-buffer modes; unique ids;
// serial, model and firmware facts).
void publishInterface(Run& run);
void publishWriteBufferModes(Run& run);
void publishUniqueIds(Run& run);
void publishIdentity(Run& run);
void publishUnsupportedConfig(Run& run);
void publishRpiCapable(Run& run);
// Location and capacity.
void publishPortBoxBay(Run& run);
void publishSizes(Run& run);
void publishCreatingController(Run& run);
void publishBootTarget(Run& run);
// Status and role.
void publishStatus(Run& run);
void publishQrbDriveType(Run& run);
void publishDriveTypeChecks(Run& run);
void publishUnsupportedReasons(Run& run);
// Sanitize.
void publishSanitizeSupport(Run& run);
void checkEraseRunning(Run& run);
void publishControllerEraseStatus(Run& run);
// Connectors and paths.
void publishConnectors(Run& run);
void publishPaths(Run& run);
void publishPathStatus(Run& run);
// Security.
void publishAuthentication(Run& run);
void publishEncryption(Run& run);
void publishSelfEncryption(Run& run);
// Wear and temperatures.
void publishWear(Run& run);
void publishTemperatures(Run& run);

}  // namespace Operations::drive_read

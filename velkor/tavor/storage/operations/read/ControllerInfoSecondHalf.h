// The steps of the controller information read that run on the later sense
// buffers (subsystem, cache configuration, surface status) and the checks
// that stop the read's known-family work early. Each takes the controller
// first and the buffers as the controller returned them (a field beyond the
// bytes received reads as 0); none sends the command whose buffer it gets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations::controller_info {

using Bytes = std::vector<uint8_t>;

// A firmware family's stem ("PYXEN" for ..._FAMILY_PYXEN); the OEM family,
// which also goes by a second spelling, is "OEM1"; no family gives "".
std::string familyStemOf(const std::string& family);
bool familyIsOneOf(const std::string& stem, std::initializer_list<const char*> stems);

// Identity, limits and capability flags from IDENTIFY CONTROLLER; it first
// refreshes the controller's support flags and RAID mode from the buffers.
void publishIdentifyInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                         bool useSenseFeature);

// Disabled configuration (the swapped-cable and drive-state flags of
// identify) and the abnormal logical-drive scan (SENSE LOGICAL DRIVE STATUS
// per logical unit, sent here).
void publishDisabledConfigInfo(Schema::ArrayController& controller, const Bytes& identify);
void checkForAbnormalLogicalDriveStatus(Schema::ArrayController& controller, const Bytes& identify,
                                        uint16_t logicalDriveCount);

// The feature publishers that need nothing beyond identify and the feature
// pages: software RAID, the requery command, NVMe, the backplane discovery
// protocol and the manufacturing data format.
void publishSoftwareRAIDInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                             bool useSenseFeature);
void publishCommandInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                        bool useSenseFeature);
void publishNVMEInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                     bool useSenseFeature);
void publishBackplaneDiscoveryProtocolInfo(Schema::ArrayController& controller, const Bytes& identify,
                                           const Bytes& senseFeature, bool useSenseFeature);
// RAID features (page 2/1, else identify); all but clearing the
// configuration only in RAID mode.
void publishRAIDSupport(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                        bool useSenseFeature);
// Wiring (page 5/1, else identify) and no-battery write caching (page 3/1,
// else identify).
void publishControllerConnectivityInfo(Schema::ArrayController& controller, const Bytes& identify,
                                       const Bytes& senseFeature, bool useSenseFeature);
void publishControllerBackupInfo(Schema::ArrayController& controller, const Bytes& identify,
                                 const Bytes& senseFeature, bool useSenseFeature);
// Physical-drive features (page 6/1, else identify).
void publishPhysicalDriveInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                              bool useSenseFeature);
void publishManufacturingDataInfo(Schema::ArrayController& controller, const Bytes& identify,
                                  const Bytes& senseFeature, bool useSenseFeature);

// The controller's settable parameters from CONTROLLER PARAMETERS, gated
// by the support flags the earlier steps published.
void publishParameterInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& parameters,
                          const Bytes& subsystem, const Bytes& senseFeature, bool useSenseFeature);

// Its RAID-mode part, with the logical-drive count (zero or not) and the
// transform flag worked out by the caller.
void publishRaidModeSettings(Schema::ArrayController& controller, const Bytes& identify, const Bytes& parameters,
                             const Bytes& senseFeature, bool useSenseFeature, bool logicalDrives, bool transformer);

// Backup (cache configuration status), surface status and subsystem data.
void publishFenlowBackupInfo(Schema::ArrayController& controller, const Bytes& cache);
void publishSurfaceStatusInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& surface);
void publishSubsystemSystemInfo(Schema::ArrayController& controller, const Bytes& subsystem);

}  // namespace Operations::controller_info

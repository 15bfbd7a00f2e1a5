// The steps of the controller information read that run on the later sense
// buffers (subsystem, cache configuration, surface status) and the checks
// that stop the read's known-family work early. Each takes the controller
// first and the buffers as the controller returned them (a field beyond the
// bytes received reads as 0); none sends the command whose buffer it gets.
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations::controller_info {

using Bytes = std::vector<uint8_t>;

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
void publishManufacturingDataInfo(Schema::ArrayController& controller, const Bytes& identify,
                                  const Bytes& senseFeature, bool useSenseFeature);

// Backup (cache configuration status), surface status and subsystem data.
void publishFenlowBackupInfo(Schema::ArrayController& controller, const Bytes& cache);
void publishSurfaceStatusInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& surface);
void publishSubsystemSystemInfo(Schema::ArrayController& controller, const Bytes& subsystem);

}  // namespace Operations::controller_info

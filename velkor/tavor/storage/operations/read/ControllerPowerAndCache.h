// The power-mode, cache and logical-unit cache publishers of the controller
// information read, and the drive-type counts of its bottom-up pass. Each
// publisher first removes the attributes it owns, so that a value an
// earlier read left never outlives the condition that set it.
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations::controller_info {

// Power modes (page 9/1, else identify byte 128), the board's power draw,
// the configured/operational/default modes and survival mode. Sends GET
// TOTAL BOARD POWER, GET POWER MODE and GET DEFAULT POWER MODE, each with
// its own return: a failure leaves out only that command's attributes.
void publishPowerMode(Schema::ArrayController& controller, const std::vector<uint8_t>& identify,
                      const std::vector<uint8_t>& senseFeature, bool useSenseFeature);

// Split cache, its read allocation error and backup status support (page
// 1/1, else identify). Sends nothing.
void publishCacheInfo(Schema::ArrayController& controller, const std::vector<uint8_t>& identify,
                      const std::vector<uint8_t>& senseFeature, bool useSenseFeature);

// SSD caching of logical units (page 1/2, else identify bytes 124/125), in
// RAID mode only; sends the LU cache RAM information sense when supported.
void publishLUCacheSupport(Schema::ArrayController& controller, const std::vector<uint8_t>& identify,
                           const std::vector<uint8_t>& senseFeature, bool useSenseFeature);

// Counts of arrays, logical drives and physical drives by kind below the
// controller, from the attributes their own reads published. Sends nothing.
void publishDriveTypeCounts(Schema::ArrayController& controller);
// Removes every count, the cache-array error and the no-battery warning: a
// controller outside RAID mode keeps none from an earlier pass.
void clearDriveTypeCounts(Schema::ArrayController& controller);

}  // namespace Operations::controller_info

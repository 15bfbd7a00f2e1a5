// What the readers of drives behind host bus adapters share: the text of a
// fixed-width identity field, and the capacity attributes every reader
// publishes in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velkor/tavor/core/Device.h"

namespace Operations::drive_identity {

// The field's bytes up to the first NUL, white space and NULs removed at
// both ends.
std::string trimmedField(const uint8_t* bytes, std::size_t length);
// As above, removed at the end only.
std::string rightTrimmedField(const uint8_t* bytes, std::size_t length);

// ATTR_NAME_TOTAL_BLOCKS, ATTR_NAME_TOTAL_KB (blocks x block size / 1024)
// and ATTR_NAME_BLOCK_SIZE, in that order.
void publishCapacity(Core::Device& drive, uint64_t blocks, uint32_t blockSize);
// ATTR_NAME_MARKETING_BLOCKS from the drive's published block count and size.
void publishMarketingBlocks(Core::Device& drive);
// ATTR_NAME_TOTAL_KB as a number.
void publishNumber(Core::Device& drive, const char* name, unsigned long long value);

}  // namespace Operations::drive_identity

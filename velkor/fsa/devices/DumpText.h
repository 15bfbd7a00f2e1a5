// The text pieces of the diagnostic dumps: size texts, chunk texts, type and
// location names, the partition table's rows and the container table's
// rows, each from the firmware's records.
//
// Offers:
//   FsaDumpCallback       the caller's output: one call per piece of text
//   MSC_DTprintf          one formatted piece (at most 4095 characters)
//   SizeString / SizeString64 / PChunk
//   MSC_PartitionRow      one row of the partition table
//   MSC_ContainerRow      the container table's text of one container
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/PartitionElement.h"

using FsaDumpCallback = void (*)(const char* text, void* data);

void MSC_DTprintf(FsaDumpCallback callback, void* data, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Sizes of 512-byte blocks: "%4dKB", "%4.1fMB"... SizeString takes the
// whole 64-bit count so that large containers are not shown modulo 2 TiB;
// SizeString64 pads to eight characters.
std::string SizeString(uint64_t blocks);
std::string SizeString64(uint64_t blocks);
// "%2dKB" of the stripe of a striped first-level type, else four blanks.
std::string PChunk(common::ByteView partition);

const char* MSC_ContainerTypeName(uint32_t type, bool primaryRow);
const char* MSC_ContainerTypeLetter(uint32_t type);
const char* MSC_LocationName(uint32_t kind);
const char* MSC_FaultToleranceText(uint32_t word);

// The header lines of the two tables.
std::string MSC_PartitionTableHeader(size_t elements);
std::string MSC_ContainerTableHeader();

// One element of the sorted partition list.
std::string MSC_PartitionRow(const FSA_PARTITION_CACHE_ELEMENT& element);

// What one container row is built from: its number, the type (the command
// status of its record), the 1160-byte record, its member partitions (420
// bytes each; all zero for an empty slot) with their partition numbers, and
// the bus, target and LUN of each member's drive.
struct MSC_ContainerRecord {
  uint32_t number = 0;
  uint32_t type = 0;
  std::vector<uint8_t> record;
  struct Member {
    std::vector<uint8_t> partition;
    uint32_t index = 0;
    uint32_t bus = 0, target = 0, lun = 0;
  };
  std::vector<Member> members;
};

// The row text, and the containers a secondary row lists after it (the
// slice-number fields of its members with a non-zero sector count).
struct MSC_ContainerText {
  std::string text;
  std::vector<uint32_t> secondaries;
};
MSC_ContainerText MSC_ContainerRow(const MSC_ContainerRecord& container, bool numberFirst);

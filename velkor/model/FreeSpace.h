// The free extents of a drive, cut from its capacity by the controller's
// reserved areas and the chunks on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FreeSpace {
  FreeSpace() = default;
  FreeSpace(uint64_t start, uint64_t count) : startSector(start), numSectors(count) {}
  uint64_t startSector = 0;
  uint64_t numSectors = 0xFFFFFFFFFFFFFFFFULL;  // 0 marks an extent used up
};

class FreeSpaceVector {
 public:
  FreeSpaceVector() : extents_(1) {}

  // Sets the first extent's size (and the largest size).
  void SetNumSectors(uint64_t count);
  // Removes blocks start to start + count - 1 from the extents.
  void SubtractUsedSpace(uint64_t start, uint64_t count);
  // count in: the size wanted (0: the largest extent); out: the smallest
  // extent that fits (first among equals), or start 0 and count 0.
  void FindAdequate(uint64_t& start, uint64_t& count) const;
  uint64_t BigFreeStartSector() const { return bigStart_; }
  uint64_t BigFreeNumSectors() const { return bigCount_; }
  const std::vector<FreeSpace>& extents() const { return extents_; }
  void reset() { *this = FreeSpaceVector(); }

 private:
  void findLargest();

  std::vector<FreeSpace> extents_;
  uint64_t bigStart_ = 0;
  uint64_t bigCount_ = 0;
};

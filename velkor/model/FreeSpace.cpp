#include "velkor/model/FreeSpace.h"

void FreeSpaceVector::SetNumSectors(uint64_t count) {
  if (extents_.empty()) extents_.emplace_back(0, 0);
  extents_.front().numSectors = count;
  bigCount_ = count;
}

void FreeSpaceVector::SubtractUsedSpace(uint64_t start, uint64_t count) {
  if (count == 0) return;
  const uint64_t end = start + count;
  if (extents_.empty()) {
    bigStart_ = bigCount_ = 0;
    return;
  }
  for (size_t i = 0; i < extents_.size(); ++i) {
    uint64_t s = extents_[i].startSector, n = extents_[i].numSectors;
    if (n == 0) continue;
    uint64_t e = s + n - 1;
    if (start > e) continue;
    if (start <= s) {
      if (end - 1 < e) {
        if (end - 1 >= s) extents_[i] = FreeSpace(end, s + n - end);
      } else {
        extents_[i] = FreeSpace(0, 0);
      }
    } else if (end - 1 < e) {
      extents_[i] = FreeSpace(s, start - s);
      extents_.emplace_back(end, s + n - end);
      break;
    } else {
      extents_[i] = FreeSpace(s, start - s);
    }
  }
  findLargest();
}

void FreeSpaceVector::findLargest() {
  bigStart_ = bigCount_ = 0;
  for (const FreeSpace& f : extents_)
    if (f.numSectors > bigCount_) {
      bigStart_ = f.startSector;
      bigCount_ = f.numSectors;
    }
}

void FreeSpaceVector::FindAdequate(uint64_t& start, uint64_t& count) const {
  if (count == 0) {
    start = bigStart_;
    count = bigCount_;
    return;
  }
  const uint64_t wanted = count;
  uint64_t best = 0xFFFFFFFFFFFFFFFFULL;
  bool found = false;
  start = 0;
  for (const FreeSpace& f : extents_)
    if (f.numSectors >= wanted && f.numSectors < best) {
      start = f.startSector;
      best = f.numSectors;
      found = true;
    }
  count = found ? best : 0;
  if (!found) start = 0;
}

#include "velkor/tavor/storage/operations/discover/DiscoverMirrorGroup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/storage/operations/discover/MirrorDrivePair.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace Operations {

namespace {

constexpr std::size_t kMirrorSets = 96;

void receiveMirrorGroup(Schema::LogicalDrive& drive, unsigned char number, const Common::list<unsigned short>& drives) {
  drive.receive(Common::shared_ptr<Core::Device>(new Schema::MirrorGroup(number, drives)));
}

void twoWayMirror(Schema::LogicalDrive& drive, const MirrorDrivePairs& pairs, std::size_t size) {
  Common::list<unsigned short> firstSides, partners;
  for (std::size_t i = 0; i < size; ++i) {
    if (!pairs.dataDrives.test(i) || std::find(partners.begin(), partners.end(), i) != partners.end()) continue;
    firstSides.push_back(static_cast<unsigned short>(i));
    partners.push_back(pairs.answer.entry(i));
  }
  receiveMirrorGroup(drive, 0, firstSides);
  receiveMirrorGroup(drive, 1, partners);
}

void threeWayMirror(Schema::LogicalDrive& drive, const MirrorDrivePairs& pairs, std::size_t size) {
  // Each mirror set's drives in index order, taken oldest first.
  std::array<std::deque<unsigned short>, kMirrorSets> sets;
  std::size_t count = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (!pairs.dataDrives.test(i)) continue;
    const uint16_t set = pairs.answer.entry(i);
    if (set >= kMirrorSets) return;
    sets[set].push_back(static_cast<unsigned short>(i));
    ++count;
  }
  if (count % 3 != 0) return;
  std::array<Common::list<unsigned short>, 3> sides;
  bool failed = false;
  for (std::size_t j = 0; j < count / 3; ++j) {
    for (int k = 2; k >= 0; --k) {
      if (sets[j].empty()) {
        failed = true;
        continue;
      }
      sides[k].push_back(sets[j].front());
      sets[j].pop_front();
    }
  }
  if (failed) return;
  for (unsigned char k = 0; k < 3; ++k) receiveMirrorGroup(drive, k, sides[k]);
}

}  // namespace

Core::OperationReturn DiscoverMirrorGroup::visit(Schema::LogicalDrive& drive) {
  const bool threeWay = raidLevelIsOneOf(drive, {"ATTR_VALUE_RAID_1ZAD", "ATTR_VALUE_RAID_10ZAD"});
  if (!threeWay && !raidLevelIsOneOf(drive, {"ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10"})) return Core::OperationReturn();
  MirrorDrivePairs pairs;
  if (!readMirrorDrivePairs(drive, pairs)) return Core::OperationReturn();
  // Only indexes the answer holds an entry for are looked at.
  const std::size_t size = std::min<std::size_t>(pairs.dataDrives.size(), pairs.answer.entryCount());
  if (threeWay)
    threeWayMirror(drive, pairs, size);
  else
    twoWayMirror(drive, pairs, size);
  return Core::OperationReturn();
}

}  // namespace Operations

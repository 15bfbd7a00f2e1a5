#include "velkor/tavor/storage/operations/discover/DiscoverParityGroup.h"

#include <cstdint>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/storage/operations/discover/MirrorDrivePair.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace Operations {

namespace {

class DiscoverParityGroupFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

using ParityGroupTable = Common::map<unsigned char, Common::list<unsigned short>>;

// Each mirror pair one group, in the order of its lower-indexed member.
void parityPairGroups(const MirrorDrivePairs& pairs, std::size_t size, ParityGroupTable& groups) {
  Schema::PhysicalDriveMap left = pairs.dataDrives;
  unsigned char counter = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (!left.test(i)) continue;
    const uint16_t partner = pairs.answer.entry(i);
    groups[counter].push_back(static_cast<unsigned short>(i));
    groups[counter].push_back(partner);
    left.set(i, false);
    if (partner < left.size()) left.set(partner, false);
    ++counter;
  }
}

// Each data drive in the group its entry names (its low 8 bits).
void parityNumberedGroups(const MirrorDrivePairs& pairs, std::size_t size, ParityGroupTable& groups) {
  for (std::size_t i = 0; i < size; ++i)
    if (pairs.dataDrives.test(i))
      groups[static_cast<unsigned char>(pairs.answer.entry(i) & 0xFF)].push_back(static_cast<unsigned short>(i));
}

}  // namespace

Core::OperationReturn DiscoverParityGroup::visit(Schema::LogicalDrive& drive) {
  if (!raidLevelIsOneOf(drive, {"ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_60", "ATTR_VALUE_RAID_10",
                                "ATTR_VALUE_RAID_10ZAD"}))
    return Core::OperationReturn();
  MirrorDrivePairs pairs;
  if (!readMirrorDrivePairs(drive, pairs)) return Core::OperationReturn();
  // Only indexes the answer holds an entry for are looked at.
  const std::size_t size = std::min<std::size_t>(pairs.dataDrives.size(), pairs.answer.entryCount());
  ParityGroupTable groups;
  if (drive.getValueFor("ATTR_NAME_RAID") == "ATTR_VALUE_RAID_10")
    parityPairGroups(pairs, size, groups);
  else
    parityNumberedGroups(pairs, size, groups);
  for (const auto& [number, drives] : groups)
    drive.receive(Common::shared_ptr<Core::Device>(new Schema::ParityGroup(number, drives)));
  return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> DiscoverParityGroup::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverParityGroupFilter);
}

}  // namespace Operations

#include "velkor/model/FilterCollection.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "velkor/model/PreservedLogicalDrive.h"
#include "velkor/model/RaidObject.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"

namespace {

uint64_t channelOf(const RaidObject* device) {
  // A device without a channel sorts as an unset channel id.
  for (const RaidObject* p = device->getParent(); p != nullptr; p = p->getParent()) {
    if (p->isInstanceOf("Channel")) return p->getAddr().channelID;
  }
  return kUnsetId;
}

struct SortRule {
  const char* className;
  RaidObjectCompare compare;
};

constexpr SortRule kSortRules[] = {
    {"Adapter", compareAdapters},
    {"PhysicalDevice", comparePhysicalDevices},
    {"CDROMDrive", comparePhysicalDevices},
    {"Enclosure", comparePhysicalDevices},
    {"HardDrive", comparePhysicalDevices},
    {"OtherDevice", comparePhysicalDevices},
    {"TapeDrive", comparePhysicalDevices},
    {"Array", compareArrays},
    {"BasicArray", compareArrays},
    {"SpannedArray", compareArrays},
    {"LogicalDrive", compareLogicalDrives},
    {"BasicLogicalDrive", compareLogicalDrives},
    {"HLogicalDrive", compareLogicalDrives},
    {"Chunk", compareChunks},
    {"Channel", compareChannels},
    {"EthernetInterface", compareChannels},
    {"iScsiInterface", compareChannels},
    {"FibreInterface", compareChannels},
    {"SATAChannel", compareChannels},
    {"SCSIChannel", compareChannels},
    {"PreservedLogicalDrive", comparePreservedLogicalDrive},
    {"SASPhy", compareSASPhy},
    {"SASLaneInfo", compareSASLaneInfo},
    {"SASConnector", compareSASConenctor},
};

}  // namespace

bool compareAdapters(const RaidObject* a, const RaidObject* b) {
  return a->getAddr().controllerID < b->getAddr().controllerID;
}

bool compareArrays(const RaidObject* a, const RaidObject* b) {
  return a->getAddr().arrayID < b->getAddr().arrayID;
}

bool compareLogicalDrives(const RaidObject* a, const RaidObject* b) {
  return a->getAddr().logicalDriveID < b->getAddr().logicalDriveID;
}

bool compareChannels(const RaidObject* a, const RaidObject* b) {
  return a->getAddr().channelID < b->getAddr().channelID;
}

bool compareChunks(const RaidObject* a, const RaidObject* b) {
  const Addr& x = a->getAddr();
  const Addr& y = b->getAddr();
  if (x.channelID != y.channelID) return x.channelID < y.channelID;
  return x.deviceID < y.deviceID;
}

bool comparePhysicalDevices(const RaidObject* a, const RaidObject* b) {
  const uint64_t ca = channelOf(a);
  const uint64_t cb = channelOf(b);
  if (ca != cb) return ca < cb;
  return a->getAddr().deviceID < b->getAddr().deviceID;
}

bool comparePreservedLogicalDrive(const RaidObject* a, const RaidObject* b) {
  const auto* x = dynamic_cast<const PreservedLogicalDrive*>(a);
  const auto* y = dynamic_cast<const PreservedLogicalDrive*>(b);
  if (x == nullptr || y == nullptr) return false;
  return x->getPreservedContainerNumber() < y->getPreservedContainerNumber();
}

bool compareSASPhy(const RaidObject* a, const RaidObject* b) {
  return a->getAddr().phyID < b->getAddr().phyID;
}

bool compareSASLaneInfo(const RaidObject* a, const RaidObject* b) {
  const auto* x = dynamic_cast<const SASLaneInfo*>(a);
  const auto* y = dynamic_cast<const SASLaneInfo*>(b);
  if (x == nullptr || y == nullptr) return false;
  return static_cast<uint32_t>(x->laneID) < static_cast<uint32_t>(y->laneID);
}

bool compareSASConenctor(const RaidObject* a, const RaidObject* b) {
  const auto* x = dynamic_cast<const SASConnector*>(a);
  const auto* y = dynamic_cast<const SASConnector*>(b);
  if (x == nullptr || y == nullptr) return false;
  return x->connectorID < y->connectorID;
}

FilterCollection::FilterCollection(RaidObject* root) : root_(root) { resetFilters(); }

FilterCollection& FilterCollection::resetFilters() {
  result_.clear();
  if (root_ == nullptr) return *this;
  result_.push_back(root_);
  for (size_t i = 0; i < result_.size(); ++i) {
    const auto& children = result_[i]->childList();
    result_.insert(result_.end(), children.begin(), children.end());
  }
  return *this;
}

void FilterCollection::repackResultSet() {
  scratch_.clear();
  for (RaidObject* object : result_) {
    if (object != nullptr) scratch_.push_back(object);
  }
  result_.swap(scratch_);
  scratch_.clear();
}

FilterCollection& FilterCollection::apply(RaidFilter* filter) {
  std::unique_ptr<RaidFilter> owned(filter);
  if (owned == nullptr) return *this;
  for (RaidObject*& object : result_) {
    if (!owned->keep(object)) object = nullptr;
  }
  repackResultSet();
  return *this;
}

FilterCollection& FilterCollection::apply(const char* className, bool sortList) {
  if (className == nullptr) return *this;
  for (RaidObject*& object : result_) {
    if (!object->isInstanceOf(className)) object = nullptr;
  }
  repackResultSet();
  if (sortList) {
    for (const auto& rule : kSortRules) {
      if (strcmp(rule.className, className) == 0) {
        sort(rule.compare);
        break;
      }
    }
  }
  return *this;
}

void FilterCollection::sort(RaidObjectCompare before) {
  // Stable: equal keys keep their breadth-first order, so output is repeatable.
  if (before != nullptr) std::stable_sort(result_.begin(), result_.end(), before);
}

RaidObject* FilterCollection::elementAt(long index) const {
  if (index < 0 || static_cast<size_t>(index) >= result_.size()) return nullptr;
  return result_[static_cast<size_t>(index)];
}

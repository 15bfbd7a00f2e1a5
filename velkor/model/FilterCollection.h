// The objects of a subtree as a flat list, filtered by class and sorted into
// the program's display order. The objects stay owned by the tree: the
// collection must not outlive it.
#pragma once

#include <vector>

class RaidObject;

class RaidFilter {
 public:
  virtual bool keep(const RaidObject* object) const = 0;
  virtual ~RaidFilter() = default;
};

// Answers whether the first object comes before the second.
using RaidObjectCompare = bool (*)(const RaidObject*, const RaidObject*);

bool compareAdapters(const RaidObject* a, const RaidObject* b);
bool compareArrays(const RaidObject* a, const RaidObject* b);
bool compareLogicalDrives(const RaidObject* a, const RaidObject* b);
bool compareChannels(const RaidObject* a, const RaidObject* b);
bool compareChunks(const RaidObject* a, const RaidObject* b);
bool comparePhysicalDevices(const RaidObject* a, const RaidObject* b);
bool comparePreservedLogicalDrive(const RaidObject* a, const RaidObject* b);
bool compareSASPhy(const RaidObject* a, const RaidObject* b);
bool compareSASLaneInfo(const RaidObject* a, const RaidObject* b);
bool compareSASConenctor(const RaidObject* a, const RaidObject* b);

class FilterCollection {
 public:
  explicit FilterCollection(RaidObject* root);
  virtual ~FilterCollection() = default;

  // Keeps the objects the filter accepts; takes ownership of the filter.
  virtual FilterCollection& apply(RaidFilter* filter);
  // Keeps the instances of the class and, when asked, sorts them in the
  // display order of that class.
  virtual FilterCollection& apply(const char* className, bool sort);
  virtual void sort(RaidObjectCompare before);
  // The root followed by every descendant, breadth first.
  virtual FilterCollection& resetFilters();

  long size() const { return static_cast<long>(result_.size()); }
  RaidObject* elementAt(long index) const;

 private:
  void repackResultSet();

  RaidObject* root_;
  std::vector<RaidObject*> result_;
  std::vector<RaidObject*> scratch_;
};

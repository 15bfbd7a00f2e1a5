// The library object of velkor: the addressed operations over the controller
// tree that the back end discovers.
#pragma once

#include <cstddef>
#include <memory>

#include "velkor/backend/system/VelkSystem.h"
#include "velkor/raidlib/KestlibPlugin.h"

class VelkLib : public KestlibPlugin {
 public:
  VelkLib();
  ~VelkLib() override;

  // A new, empty controller tree of the back end, which knows this library.
  System* newSystem() override;

  // The controllers of the tree that newSystem made last, while that tree
  // exists (null and 0 once its owner has deleted it).
  Adapter* getVelkAdapter(size_t index) const;
  size_t getNumVelkAdapters() const;

 private:
  std::weak_ptr<VelkSystem* const> lastCreated_;
};

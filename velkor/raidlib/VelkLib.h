// The library object of velkor: the addressed operations over the controller
// tree that the back end discovers.
#pragma once

#include "velkor/backend/VelkSystem.h"
#include "velkor/raidlib/KestlibPlugin.h"

class VelkLib : public KestlibPlugin {
 public:
  VelkLib();
  ~VelkLib() override;

  // A new, empty controller tree of the back end, which knows this library.
  System* newSystem() override;
};

// The library object of velkor: the addressed operations over the controller
// tree that the back end discovers.
#pragma once

#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

class VelkLib : public KestlibPlugin {
 public:
  VelkLib();
  ~VelkLib() override;

  // A new, empty controller tree. Until the controller back ends are built
  // into this program, the tree discovers no controller at all.
  System* newSystem() override;
};

// The controller tree of a build without controller back ends: discovery
// finds nothing and the count is 0.
class NoControllerSystem : public System {
 public:
  NoControllerSystem() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 0; }
};

// A library object over trees that the test builds: each new tree is made
// by a factory the test sets (none: newSystem fails).
#pragma once

#include <functional>
#include <string>

#include "velkor/model/Adapter.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/Ret.h"

namespace raidlibtest {

// A tree whose discovery adds the controllers the test asked for.
class FixtureSystem : public System {
 public:
  explicit FixtureSystem(int controllers, int count = -1, bool throws = false)
      : System(KESTLIB_TYPE_VELK), controllers_(controllers), count_(count), throws_(throws) {
    ++live;
  }
  ~FixtureSystem() override { --live; }
  void buildChildren(Kestlib*, Ret& ret, EnumGetSystemConfigType) override {
    if (throws_) throw std::runtime_error("discovery failed");
    for (int i = 0; i < controllers_; ++i) {
      Adapter* a = new Adapter();
      a->getAddr2().setAdapterID(static_cast<uint64_t>(i));
      addChild(a);
    }
    ret.returnCode = 0;
  }
  int getControllerCount(Kestlib*, Ret&, bool) override {
    ++countCalls;
    return count_ >= 0 ? count_ : controllers_;
  }

  static inline int live = 0;
  static inline int countCalls = 0;

 private:
  int controllers_;
  int count_;
  bool throws_;
};

class TestLibrary : public KestlibPlugin {
 public:
  explicit TestLibrary(EnumKestlibType type = KESTLIB_TYPE_VELK) : KestlibPlugin(type) {}
  System* newSystem() override { return factory ? factory() : nullptr; }

  // The frame, open to the tests.
  template <typename Call>
  Ret run(const Addr& addr, std::initializer_list<const char*> classes, Call&& call) {
    return addressed(addr, "Kestlib::test()", classes, std::forward<Call>(call));
  }

  std::function<System*()> factory;
};

}  // namespace raidlibtest

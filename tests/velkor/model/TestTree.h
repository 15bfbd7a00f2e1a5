// Small model objects for tests: a node that answers to a class name and its
// ancestors' names, and a concrete system root.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "velkor/model/RaidObject.h"
#include "velkor/model/System.h"
#include "velkor/support/Ret.h"

namespace testsupport {

class NamedNode : public RaidObject {
 public:
  NamedNode(std::vector<std::string> names, const Addr& a) : names_(std::move(names)) {
    static_cast<Addr&>(addr) = a;
    addr.chunkID = a.chunkID;
    addr.phyID = a.phyID;
  }
  bool isInstanceOf(const char* className) const override {
    for (const auto& n : names_) {
      if (className != nullptr && n == className) return true;
    }
    return RaidObject::isInstanceOf(className);
  }
  const char* typeName() const override { return names_.front().c_str(); }

 private:
  std::vector<std::string> names_;
};

class TestSystem : public System {
 public:
  static int destroyed;
  ~TestSystem() override { ++destroyed; }
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 0; }
};

inline Addr addrOf(uint64_t controller, uint64_t channel = kUnsetId, uint64_t device = kUnsetId) {
  return Addr(controller, kUnsetId, kUnsetId, channel, device, kUnsetChunkId, kUnsetId, kUnsetId);
}

}  // namespace testsupport

// The catalogue's view of the library's current tree.
#include <cstring>

#include "velkor/cli/base/OryxFunction.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/AdapterFeatures.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

class TreeFacts : public ControllerFacts {
 public:
  explicit TreeFacts(System* system) : system_(system) {}

  std::vector<long> controllers() const override {
    std::vector<long> out;
    if (system_ == nullptr) return out;
    for (Adapter* a : system_->getAdapters()) {
      if (a != nullptr) out.push_back(static_cast<long>(a->getAddr().getAdapterID()));
    }
    return out;
  }
  bool exists(long index) const override { return find(index) != nullptr; }
  int feature(long index, std::string_view name) const override {
    const Adapter* a = find(index);
    if (a == nullptr) return 0;
    for (int f = 0; f < kFeatureCount; ++f) {
      const char* n = AdapterFeatures::featureName(f);
      if (n != nullptr && name == n) return a->getFeature(static_cast<FeatureEnum>(f));
    }
    return 0;
  }
  bool connectorHasOneMode(long index) const override {
    const Adapter* a = find(index);
    return a != nullptr && a->getConnectorHasOneMode();
  }
  bool ofaEnabled(long index) const override {
    const Adapter* a = find(index);
    return a != nullptr && a->getOFAEnabled();
  }

 private:
  const Adapter* find(long index) const {
    if (system_ == nullptr || index < 0) return nullptr;
    RaidObject* o = system_->getObject(Addr(static_cast<uint64_t>(index)));
    if (o == nullptr || !o->isInstanceOf("Adapter")) return nullptr;
    return static_cast<const Adapter*>(o);
  }

  System* system_;
};

}  // namespace

std::unique_ptr<ControllerFacts> controllerFactsOf(KestlibPlugin* lib) {
  if (lib == nullptr) return nullptr;
  return std::make_unique<TreeFacts>(lib->getCurrentSystem());
}

}  // namespace velkor::cli

// Controllers described directly, for the catalogue's rules.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "velkor/cli/base/ControllerFacts.h"

namespace velkor::cli::testing {

struct FakeController {
  std::map<std::string, int> features;
  bool oneModeConnectors = false;
  bool ofa = false;
};

class FakeFacts : public ControllerFacts {
 public:
  explicit FakeFacts(std::vector<FakeController> controllers = {})
      : controllers_(std::move(controllers)) {}

  std::vector<long> controllers() const override {
    std::vector<long> out;
    for (size_t i = 0; i < controllers_.size(); ++i) out.push_back(static_cast<long>(i));
    return out;
  }
  bool exists(long index) const override {
    return index >= 0 && static_cast<size_t>(index) < controllers_.size();
  }
  int feature(long index, std::string_view name) const override {
    if (!exists(index)) return 0;
    auto it = controllers_[static_cast<size_t>(index)].features.find(std::string(name));
    return it == controllers_[static_cast<size_t>(index)].features.end() ? 0 : it->second;
  }
  bool connectorHasOneMode(long index) const override {
    return exists(index) && controllers_[static_cast<size_t>(index)].oneModeConnectors;
  }
  bool ofaEnabled(long index) const override {
    return exists(index) && controllers_[static_cast<size_t>(index)].ofa;
  }

 private:
  std::vector<FakeController> controllers_;
};

}  // namespace velkor::cli::testing

// A library controller device of given attributes and operations, and the
// controller built from it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"

namespace librarydevice {

using Attributes = std::vector<std::pair<std::string, std::string>>;
using Flags = std::map<int, int>;  // feature index -> value

struct Built {
  Built(const Attributes& attributes, const std::vector<std::string>& operations = {}, uint64_t number = 0,
        const std::vector<Common::shared_ptr<Core::DeviceOperation>>& offered = {}) {
    for (const auto& op : offered) ops->push_back(op);
    for (const std::string& name : operations)
      ops->push_back(Common::shared_ptr<Core::DeviceOperation>(
          new faketree::Operation(name, Core::DeviceOperation::WRITE)));
    node = new faketree::Node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", "1", ops);
    for (const auto& [name, value] : attributes) faketree::set(*node, name, value);
    device = tree.add(node);
    adapter = TavorAdapterLine::create(device, nullptr, number, "velkor");
  }
  ~Built() {
    if (!adapter) return;
    adapter->deleteAllChildren();  // the alerts a refresh raised
    adapter->setVantleArrayAdapterDevicePtr(Common::shared_ptr<Core::Device>());
  }
  void set(const Attributes& attributes) {
    for (const auto& [name, value] : attributes) faketree::set(*node, name, value);
  }
  Flags flags() const {
    Flags out;
    for (int i = 0; i < 418; ++i)
      if (int v = adapter->getFeature(static_cast<FeatureEnum>(i)); v != 0) out[i] = v;
    return out;
  }

  faketree::Tree tree;
  faketree::Registry ops = faketree::newRegistry();
  faketree::Node* node = nullptr;
  Common::shared_ptr<Core::Device> device;
  std::unique_ptr<VelkAdapter> adapter;
};

// An operation whose result carries the given attributes.
class ResultOperation : public faketree::Operation {
 public:
  ResultOperation(const char* name, Attributes result)
      : faketree::Operation(name, Core::DeviceOperation::WRITE), result_(std::move(result)) {}
  Core::OperationReturn visit(Core::Device& device) override {
    faketree::Operation::visit(device);
    Core::OperationReturn r;
    for (const auto& [name, value] : result_) faketree::set(r, name, value);
    return r;
  }

 private:
  Attributes result_;
};

}  // namespace librarydevice

// Test doubles of a device-management module: device classes with their
// own operation registries, operations whose visit the test scripts, and
// filters that refuse with a reason.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/DeviceComposite.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationContext.h"
#include "velkor/tavor/core/OperationRegistry.h"

namespace faketree {

using Core::Attribute;
using Core::AttributeValue;
using DevicePtr = Common::shared_ptr<Core::Device>;

inline void set(Core::AttributeSubscriber& s, const std::string& name, const std::string& value) {
  s.Receive(Attribute(name, AttributeValue(value)));
}

// An operation of a given name, kind and type modifier; the test scripts
// what its visit does and reads what it saw.
class Operation : public Core::DeviceOperation {
 public:
  using Visit = std::function<Core::OperationReturn(Core::Device&, Operation&)>;
  Operation(std::string name, int kind, unsigned modifier = 7)
      : Core::DeviceOperation(modifier), name_(std::move(name)), kind_(kind) {}

  Core::OperationReturn visit(Core::Device& device) override {
    ++calls;
    performedOn.push_back(device.toString());
    auto context = getOperationContext();
    contextKinds.push_back(context ? context->reenumerateContext() : 0);
    arguments.clear();
    for (auto it = beginArgument(); it != endArgument(); ++it)
      arguments.push_back(it->second.first + "=" + it->second.second.text());
    return onVisit ? onVisit(device, *this) : Core::OperationReturn();
  }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override {
    return capability ? capability : Core::DeviceOperation::getCapabilityPtr(device);
  }

  Visit onVisit;
  Common::shared_ptr<Core::Filter> filter;
  Common::shared_ptr<Core::Capability> capability;
  int calls = 0;
  std::vector<std::string> performedOn;
  std::vector<int> contextKinds;
  std::vector<std::string> arguments;

 protected:
  std::string nameImpl() const override { return name_; }
  int eTypeImpl() const override { return kind_; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override {
    return filter ? filter : Core::DeviceOperation::pFilterImpl();
  }

 private:
  std::string name_;
  int kind_;
};

// Refuses every device with the given reason.
class Refuse : public Core::Filter {
 public:
  explicit Refuse(std::string reason) : reason_(std::move(reason)) {}
  Core::FilterReturn applyImpl(DevicePtr) const override {
    Core::FilterReturn verdict(false);
    set(verdict, Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
        reason_);
    return verdict;
  }

 private:
  std::string reason_;
};

// The operations registered for one device class.
using Registry = Common::shared_ptr<Core::OperationRegistry::Operations>;

inline Registry newRegistry() { return Registry(new Core::OperationRegistry::Operations); }

// A device class of the fake module: a type, a key (its identity), and
// the registry of its class.
class Node : public Core::DeviceComposite, public Core::OperationRegistry {
 public:
  Node(const std::string& type, const std::string& prefix, const std::string& key,
       Registry registry)
      : type_(type), prefix_(prefix), key_(key), registry_(registry) {
    set(*this, Interface::TAVORMod::Device::ATTR_NAME_TYPE, type);
  }
  Node(const Node& other) = default;

  iterator beginRegisteredOperation() const override { return registry_->begin(); }
  iterator endRegisteredOperation() const override { return registry_->end(); }
  bool operator==(const Core::Device& other) const override {
    auto* node = dynamic_cast<const Node*>(&other);
    return node && node->type_ == type_ && node->key_ == key_;
  }
  bool isDeletable() const override { return deletable; }
  Core::OperationReturn performImpl(Core::VisitorDevice&) override {
    return Core::OperationReturn(
        Interface::TAVORMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
  }
  const std::string& key() const { return key_; }

  bool deletable = true;

 protected:
  std::string toStringImpl() const override { return prefix_ + key_; }
  DevicePtr cloneImpl() const override { return DevicePtr(new Node(*this)); }

 private:
  std::string type_, prefix_, key_;
  Registry registry_;
};

// The root of a tree: it holds the pointer through which it is held. The
// tree releases that pointer when it goes.
class Root : public Node {
 public:
  explicit Root(Registry registry)
      : Node(Interface::TAVORMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, "MR:", "0", registry) {}
  DevicePtr getDevicePtr() const override { return self; }
  DevicePtr self;
};

// A root and its lifetime.
class Tree {
 public:
  explicit Tree(Registry rootRegistry = newRegistry()) : root_(new Root(rootRegistry)) {
    root_->self = root_;
  }
  ~Tree() { root_->self = DevicePtr(); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  Root& root() { return *root_; }
  DevicePtr rootPtr() const { return root_->self; }
  // Adds a device below the parent (the root when none) and lets the
  // filters of its class's write operations decide what it offers.
  DevicePtr add(Node* node, DevicePtr parent = DevicePtr()) {
    DevicePtr device(node);
    (parent ? parent : rootPtr())->receive(device);
    device->RefreshOperations();
    return device;
  }

 private:
  Common::shared_ptr<Root> root_;
};

}  // namespace faketree

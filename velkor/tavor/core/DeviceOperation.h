// The unit of work on a device: a named operation of one kind (read, write,
// discover, association) with arguments, a capability tree, a filter and a
// context. One instance serves every device of a class; perform clears its
// arguments after every run.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/core/AttributeValue.h"
#include "velkor/tavor/core/Attributes.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/OperationContext.h"
#include "velkor/tavor/core/VisitorDevice.h"

namespace Core {

class Capability;
class Filter;
class OperationContext;

class DeviceOperation : public VisitorDevice, public AttributePublisher {
 public:
  // Kinds.
  enum EnType : int { READ = 0, WRITE = 1, DISCOVER = 2, ASSOCIATION = 3 };
  // Type modifier bits: 1 or 2 top-down walk, 4 association phase, 8 again
  // in the bottom-up walk.
  enum EnTypeModifier : unsigned { MODIFIER_NONE = 0, MODIFIER_TOP_DOWN = 1 | 2,
                                   MODIFIER_ASSOCIATE = 4, MODIFIER_BOTTOM_UP = 8 };
  // Argument actions.
  enum EnAction : int { ADD = 1, MASK = 2, REMOVE = 4, SET = 8 };
  // What the completion of arguments from the capability tree found.
  enum EnSetDefaultArguments : int {
    DEFAULTS_COMPLETE = 0,        // every argument asked for is present or was filled
    DEFAULTS_MISSING = 1,         // an argument was neither given nor has a default
    DEFAULTS_VALUE_NOT_OFFERED = 2  // a given value is not among the offered ones
  };
  using NamedValue = Common::pair<std::string, AttributeValue>;
  using Argument = Common::pair<EnAction, NamedValue>;
  using ArgumentIterator = List<Argument>::const_iterator;

  explicit DeviceOperation(unsigned typeModifier) : typeModifier_(typeModifier) {}
  ~DeviceOperation() override = 0;

  std::string name() const { return nameImpl(); }
  int eType() const { return eTypeImpl(); }
  unsigned typeModifier() const { return typeModifier_; }
  Common::shared_ptr<Filter> pFilter() const { return pFilterImpl(); }
  // The capability tree for the device; by default an empty tree, never null.
  virtual Common::shared_ptr<Capability> getCapabilityPtr(Common::shared_ptr<Device> device);

  // Equal names and kinds.
  bool operator==(const DeviceOperation& other) const;
  // Removes an identical entry (action, name and value), then appends.
  void SetArgument(const Argument& argument);
  void ClearArgument(const Argument& argument);
  void ClearArgumentList() { arguments_.clear(); }
  bool hasArgument(const std::string& name) const;
  std::string getArgValue(const std::string& name) const;
  AttributeValue getArgAnyValue(const std::string& name) const;
  bool hasArgumentAndIs(const std::string& name, const std::string& value) const;
  ArgumentIterator beginArgument() const { return arguments_.begin(); }
  ArgumentIterator endArgument() const { return arguments_.end(); }
  // Arguments are never written to a log: passwords travel as arguments.
  void dumpArguments() const {}

  // Completes the arguments from the operation's capability tree for the
  // device: defaults for absent absolute arguments, added and removed
  // members for relative ones, and checks of the given values.
  EnSetDefaultArguments setDefaultArguments(Common::shared_ptr<Device> device);
  // One level of the completion: every class capability below the parent.
  void SetArgumentsFromCapabilityClassParent(EnSetDefaultArguments& status,
                                             Common::shared_ptr<Capability> parent);

  // Called when the operation's filter refuses it on a device during a
  // re-enumeration: a discover operation reports the children it owns again,
  // so that a refusal does not remove devices that still exist. By default
  // nothing is kept.
  virtual void keepChildrenWhenRefused(Device& /*device*/) const {}

  Common::shared_ptr<OperationContext> getOperationContext() const { return context_; }
  void SetOperationContext(const Common::shared_ptr<OperationContext>& context);

 protected:
  virtual std::string nameImpl() const = 0;
  virtual int eTypeImpl() const = 0;
  // By default a filter that allows every device.
  virtual Common::shared_ptr<Filter> pFilterImpl() const;

 private:
  const Argument* firstNamed(const std::string& name) const;

  unsigned typeModifier_;
  List<Argument> arguments_;
  Common::shared_ptr<OperationContext> context_;
};

}  // namespace Core

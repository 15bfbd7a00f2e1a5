// Selects nodes of a capability tree by attribute criteria, compared as
// texts. Criteria stay for the finder's life; a criterion of a name already
// present replaces the earlier value.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/core/Attributes.h"

namespace Core {

class Capability;

class CapabilityFinder {
 public:
  using Nodes = List<Common::shared_ptr<Capability>>;
  using Paths = List<std::string>;

  explicit CapabilityFinder(Common::shared_ptr<Capability> root);

  void Add(const Attribute& criterion);
  bool isMatchFound(Common::shared_ptr<Capability> node) const;
  // Appends every matching direct child of the root, in order.
  void find(Nodes& found) const;
  // The first matching direct child of the root, or none.
  Common::shared_ptr<Capability> find() const;
  // Adds the criterion "ATTR_NAME_ATTRIBUTE_NAME" = name, then find().
  Common::shared_ptr<Capability> findAttributeName(const std::string& name);
  // Matching direct children, and every direct child of a child that does
  // not match.
  void findRecursive(Nodes& found) const;
  // Matching nodes at any depth (a match's own descendants are not
  // searched), each with its path of labels from the root.
  void findRecursive(Nodes& found, Paths& paths) const;
  void findRecursive(Nodes& found, Paths& paths, const std::string& prefix) const;

 private:
  static std::string label(const Capability& node);

  Common::shared_ptr<Capability> root_;
  AttributeSource criteria_;
};

}  // namespace Core

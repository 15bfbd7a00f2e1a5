// A tree of named values for structured results (diagnostic dumps): each
// node is one attribute with an ordered list of shared child nodes. A whole
// tree travels as an attribute value holding a shared pointer to its root.
#pragma once

#include <string>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/AttributeValue.h"
#include "velkor/tavor/core/Lists.h"

namespace Core {

class AttributeComposite;

class AttributeCompositeSubscriber {
 public:
  virtual ~AttributeCompositeSubscriber() = default;
  virtual void Receive(Common::shared_ptr<AttributeComposite> child) = 0;
  virtual void clear(Common::shared_ptr<AttributeComposite> child) = 0;
};

class AttributeComposite : public Attribute, public AttributeCompositeSubscriber {
 public:
  using Children = List<Common::shared_ptr<AttributeComposite>>;
  using const_iterator = Children::const_iterator;

  AttributeComposite() : Attribute(std::string(), AttributeValue()) {}
  AttributeComposite(const std::string& name, const AttributeValue& value) : Attribute(name, value) {}
  explicit AttributeComposite(const Attribute& attribute) : Attribute(attribute) {}
  // Copies name and value; shares the other node's children.
  AttributeComposite(const AttributeComposite& other) = default;
  AttributeComposite& operator=(const AttributeComposite& other);
  ~AttributeComposite() override = default;

  // Appends the child (the same child may be appended again).
  void Receive(Common::shared_ptr<AttributeComposite> child) override;
  // Removes the first entry holding the very same node.
  void clear(Common::shared_ptr<AttributeComposite> child) override;
  const_iterator beginChild() const { return children_.begin(); }
  const_iterator endChild() const { return children_.end(); }

 private:
  Children children_;
};

}  // namespace Core

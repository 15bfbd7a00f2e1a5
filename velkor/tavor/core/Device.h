// A node of the device-management library's device tree, as far as the
// configuration model reads it: a set of named attribute values.
#pragma once

#include <map>
#include <string>

namespace Core {

// A set of attributes (name to value text).
class AttributeSource {
 public:
  virtual ~AttributeSource() = default;
  // The value as text; the empty text when the attribute is absent.
  std::string getValueFor(const std::string& name) const;
  bool hasAttribute(const std::string& name) const;
  void setAttribute(const std::string& name, const std::string& value);

 private:
  std::map<std::string, std::string> attributes_;
};

class Device : public AttributeSource {
 public:
  ~Device() override = default;
};

}  // namespace Core

// Small helpers of the model tests: a configurable tree node, a concrete
// system, and the writers' output as strings.
#pragma once

#include <cstring>
#include <string>

#include "velkor/model/JSONWriter.h"
#include "velkor/model/RaidObject.h"
#include "velkor/model/System.h"
#include "velkor/model/Writer.h"
#include "velkor/model/XMLWriter.h"

namespace modeltest {

// A node whose class names are chosen by the test. It answers isInstanceOf
// for its type name and for every extra name given.
class Node : public RaidObject {
 public:
  explicit Node(std::string type, std::string element = "", std::string alsoInstanceOf = "")
      : type_(std::move(type)),
        element_(element.empty() ? type_ : std::move(element)),
        also_(std::move(alsoInstanceOf)) {}
  bool isInstanceOf(const char* n) const override {
    if (type_ == n) return true;
    // A comma-separated list of further class names.
    size_t start = 0;
    while (start <= also_.size()) {
      size_t end = also_.find(',', start);
      if (end == std::string::npos) end = also_.size();
      if (end > start && also_.compare(start, end - start, n) == 0 && std::strlen(n) == end - start)
        return true;
      start = end + 1;
    }
    return RaidObject::isInstanceOf(n);
  }
  const char* typeName() const override { return type_.c_str(); }
  const char* serializedName() const override { return element_.c_str(); }
  void writeTo(Writer* w) const override {
    RaidObject::writeTo(w);
    if (hasValue) w->writeInt("a", value);
  }
  int descendantsSeen = 0;
  void descendantAdded(RaidObject*) override { ++descendantsSeen; }
  bool hasValue = false;
  int value = 0;

 private:
  std::string type_, element_, also_;
};

class TestSystem : public System {
 public:
  using System::buildChildren;
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 0; }
};

inline std::string xmlTree(const RaidObject& o, bool saved = false) {
  char* text = nullptr;
  XMLWriter w(&text);
  if (saved) {
    w.writeUserConfigTree(&o);
  } else {
    w.writeTree(&o);
  }
  return text ? std::string(text) : std::string();
}

inline std::string jsonTree(const RaidObject& o, bool saved = false) {
  char* text = nullptr;
  JSONWriter w(&text);
  if (saved) {
    w.writeUserConfigTree(&o);
  } else {
    w.writeTree(&o);
  }
  return std::string(text);
}

// The value of one attribute in a text of attributes, or "<absent>".
inline std::string valueOf(const std::string& attrs, const std::string& name) {
  std::string key = " " + name + "=\"";
  size_t p = attrs.find(key);
  if (p == std::string::npos) return "<absent>";
  p += key.size();
  return attrs.substr(p, attrs.find('"', p) - p);
}

// The attributes an object writes itself (full or saved form).
inline std::string attributesOf(const RaidObject& o, bool saved = false, bool json = false) {
  char* text = nullptr;
  if (json) {
    JSONWriter w(&text);
    saved ? o.writeToXML(&w) : o.writeTo(&w);
    return text;
  }
  XMLWriter w(&text);
  saved ? o.writeToXML(&w) : o.writeTo(&w);
  return text ? text : "";
}

}  // namespace modeltest

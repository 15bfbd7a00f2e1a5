// What a re-enumeration tells the operations it performs: which walk runs
// (1 top-down and the default context, 2 bottom-up) and named texts such as
// the device the re-enumeration started from.
#pragma once

#include <map>
#include <string>

namespace Core {

class OperationContext {
 public:
  enum EnOperationReenumerateContext : int { REENUMERATE_TOP_DOWN = 1, REENUMERATE_BOTTOM_UP = 2 };
  static const std::string ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;

  explicit OperationContext(int kind) : kind_(kind) {}
  virtual ~OperationContext() = default;

  void SetReenumerateContext(int kind) { kind_ = kind; }
  int reenumerateContext() const { return kind_; }
  bool isReenumerateContext() const { return kind_ == 1 || kind_ == 2; }
  bool isBottomUpReenumerateContext() const { return kind_ == 2; }

  void addContextItem(const std::string& name, const std::string& value) { items_[name] = value; }
  bool hasContextItem(const std::string& name) const { return items_.count(name) != 0; }
  std::string getContextItemValue(const std::string& name) const;

 private:
  int kind_;
  std::map<std::string, std::string> items_;
};

}  // namespace Core

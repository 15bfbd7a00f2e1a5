#include "velkor/tavor/storage/operations/helpers/ControllerFacts.h"

namespace facts {

bool isTrue(const Core::AttributeSource& device, const std::string& name) {
  static const std::string kPrefix = "ATTR_NAME_";
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  return device.getValueFor(name) == "ATTR_VALUE_" + name.substr(kPrefix.size()) + "_TRUE";
}

}  // namespace facts

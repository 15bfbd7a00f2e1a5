#include "velkor/tavor/core/SecretNames.h"

#include "velkor/tavor/core/AttributeValue.h"

namespace Core {

bool isSecretName(const std::string& name) {
  return name.find("PASSWORD") != std::string::npos || name.find("RECOVERY_ANSWER") != std::string::npos;
}

std::string shownValue(const std::string& name, const AttributeValue& value) {
  std::string text = value.text();
  if (!isSecretName(name) || text.empty()) return text;
  return "********";
}

}  // namespace Core

// Attributes and arguments that carry secrets: passwords and recovery
// answers travel as operation arguments and may come back in a result or a
// capability tree. Their values never reach a log or a dump in clear.
#pragma once

#include <string>

namespace Core {

class AttributeValue;

// A name holding "PASSWORD" or "RECOVERY_ANSWER" anywhere.
bool isSecretName(const std::string& name);

// The value as a log line or a dump may show it: the value's text, or a
// fixed mask for a secret name's non-empty value.
std::string shownValue(const std::string& name, const AttributeValue& value);

}  // namespace Core

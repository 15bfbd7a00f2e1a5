#include "velkor/model/AttributeTranslation.h"

#include <cctype>

bool GetValueForAttribute(Common::shared_ptr<Core::Device> device, const std::string& name,
                          std::string& value) {
  value.clear();
  if (!device || !device->hasAttribute(name)) return false;
  value = device->getValueFor(name);
  return true;
}

namespace {
const char kNamePrefix[] = "ATTR_NAME_";
const char kValuePrefix[] = "ATTR_VALUE_";

std::string displayForm(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '_') c = ' ';
    if (!std::isprint(c)) break;
    if (i > 0 && out.back() != ' ') c = static_cast<unsigned char>(std::tolower(c));
    out += static_cast<char>(c);
  }
  return out;
}
}  // namespace

void TranslateAttributesPair(const std::string& name, const std::string& value,
                             std::string& readableName, std::string& readableValue) {
  std::string namePart =
      name.rfind(kNamePrefix, 0) == 0 ? name.substr(sizeof kNamePrefix - 1) : name;
  readableName = displayForm(namePart);
  std::string prefix = std::string(kValuePrefix) + namePart + "_";
  if (value.rfind(prefix, 0) == 0) {
    readableValue = displayForm(value.substr(prefix.size()));
  } else {
    readableValue = value;
  }
}

Common::shared_ptr<Core::Capability> GetCapabilityInstance(Common::shared_ptr<Core::Capability> cap,
                                                           const std::string& name,
                                                           const std::string& value) {
  if (!cap) return {};
  Core::CapabilityFinder byName(cap);
  byName.Add(Common::pair<std::string, Core::AttributeValue>(ATTR_NAME_ATTRIBUTE_NAME,
                                                             Core::AttributeValue(name.c_str())));
  Common::shared_ptr<Core::Capability> node = byName.find();
  if (!node) return {};
  Core::CapabilityFinder byValue(node);
  byValue.Add(
      Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value.c_str())));
  return byValue.find();
}

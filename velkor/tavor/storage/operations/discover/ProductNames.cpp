#include "velkor/tavor/storage/operations/discover/ProductNames.h"

#include <cstring>

#include "velkor/tavor/storage/operations/helpers/SepUtils.h"

namespace Operations {

namespace {

struct Row {
  const char* key;
  const char* value;
};

// Enclosure product ids (as the box reports them, 16 characters) and family
// ids, and their marketing names.
const Row kEnclosureNames[] = {
    {"BX1200          ", "BX1200 12-Bay Drive Enclosure"},
    {"BX1200 LFF      ", "BX1200 12-Bay LFF Drive Enclosure"},
    {"BX2400", "BX2400 24-Bay Drive Enclosure"},
    {"CAGE 8SFF       ", "8-Bay SFF Drive Cage"},
    {"CAGE 4LFF       ", "4-Bay LFF Drive Cage"},
};

// SEP product ids (16 characters, space padded) and their marketing names;
// two ids share one name.
const Row kSepNames[] = {
    {"BX1200 SEP      ", "BX1200 Enclosure Processor"},
    {"BX1200 SEP LFF  ", "BX1200 Enclosure Processor"},
    {"BX2400-A        ", "BX2400 Enclosure Processor A"},
    {"BX2400-B        ", "BX2400 Enclosure Processor B"},
    {"BX2400-S        ", "BX2400 Switch Processor"},
    {"CAGE 8SFF SEP   ", "8-Bay SFF Cage Processor"},
    {"CAGE 4LFF SEP   ", "4-Bay LFF Cage Processor"},
    {"BP 8SFF         ", "8-Bay SFF Backplane Processor"},
    {"BP 12LFF        ", "12-Bay LFF Backplane Processor"},
    {"BP 24SFF        ", "24-Bay SFF Backplane Processor"},
    {"SW 16P          ", "16-Port Storage Switch"},
    {"SW 32P          ", "32-Port Storage Switch"},
    {"IE EXPANDER     ", "Internal Expander"},
};

const char* const kManufacturingPage[] = {"BX1200 SEP", "BX1200 SEP LFF", "CAGE 8SFF SEP"};
const char* const kElementDescriptors = "BX2400";

const char* lookup(const Row* begin, const Row* end, const std::string& key) {
  for (const Row* r = begin; r != end; ++r)
    if (key == r->key) return r->value;
  return nullptr;
}

std::string productId(const Core::Device& device) {
  return device.hasAttribute("ATTR_NAME_PRODUCT_ID") ? device.getValueFor("ATTR_NAME_PRODUCT_ID") : std::string();
}

}  // namespace

void publishEnclosureMarketingName(Core::Device& enclosure) {
  std::string name = "Storage Enclosure";
  if (enclosure.hasAttribute("ATTR_NAME_PRODUCT_ID")) {
    const char* found = lookup(std::begin(kEnclosureNames), std::end(kEnclosureNames), productId(enclosure));
    if (found == nullptr)
      found = lookup(std::begin(kEnclosureNames), std::end(kEnclosureNames), SepUtils::getProductId(enclosure));
    if (found != nullptr) name = found;
  }
  enclosure.Receive(Core::Attribute("ATTR_NAME_MARKETING_NAME", Core::AttributeValue(name)));
}

void publishSepMarketingName(Core::Device& sep) {
  const char* found = sep.hasAttribute("ATTR_NAME_PRODUCT_ID")
                          ? lookup(std::begin(kSepNames), std::end(kSepNames), productId(sep))
                          : nullptr;
  Core::AttributePublisher::Publish(
      sep, Core::Attribute("ATTR_NAME_MARKETING_NAME", Core::AttributeValue(found ? found : "SEP")), false);
}

SepVersionSource sepVersionSource(const std::string& id) {
  for (const char* p : kManufacturingPage)
    if (id == p) return SepVersionSource::ManufacturingPage;
  return id == kElementDescriptors ? SepVersionSource::ElementDescriptors : SepVersionSource::None;
}

}  // namespace Operations

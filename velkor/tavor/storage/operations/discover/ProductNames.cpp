#include "velkor/tavor/storage/operations/discover/ProductNames.h"

#include <cstring>


namespace Operations {

namespace {

struct Row {
  const char* key;
  const char* value;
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

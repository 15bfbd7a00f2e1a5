#include "velkor/tavor/storage/schema/ControllerMarketingName.h"

#include <map>
#include <string>

#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/Device.h"

namespace {

constexpr const char* kGenericName = "Vantle Array";

struct MarketingRow {
  const char* controllerName;
  const char* modelName;
};

constexpr MarketingRow kMarketingRows[] = {
#include "velkor/tavor/storage/schema/ControllerMarketingNames.inc"
};

// Built on first use, as a function-local static (thread-safe
// initialisation), and never changed afterwards.
const std::map<std::string, std::string>& marketingNames() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> rows;
    for (const MarketingRow& row : kMarketingRows) rows.emplace(row.controllerName, row.modelName);
    return rows;
  }();
  return table;
}

std::string trimmedValue(const Core::Device& device, const char* name) {
  return device.hasAttribute(name) ? Common::Trim(device.getValueFor(name)) : std::string();
}

}  // namespace

std::string ArrayControllerMarketingNameFor(Core::Device* device) {
  std::string name = kGenericName;
  if (device == nullptr) return name;
  const auto& table = marketingNames();
  if (device->hasAttribute("ATTR_NAME_CONTROLLER_NAME")) {
    const auto row = table.find(device->getValueFor("ATTR_NAME_CONTROLLER_NAME"));
    if (row != table.end()) {
      name = row->second;
    } else if (device->hasAttribute("ATTR_NAME_CONTROLLER_VENDOR_ID")) {
      const std::string product = trimmedValue(*device, "ATTR_NAME_CONTROLLER_PRODUCT_ID");
      const std::string family = trimmedValue(*device, "ATTR_NAME_FAMILY_ID");
      name = trimmedValue(*device, "ATTR_NAME_CONTROLLER_VENDOR_ID");
      if (!family.empty()) name += " " + family;
      if (!product.empty()) name += " " + product;
    }
  }
  return Common::Trim(name);
}

// The marketing names of the enclosure products: this project's own rows.

#include <string>

#include "velkor/tavor/storage/operations/helpers/SepUtils.h"
#include "velkor/tavor/storage/operations/read/enclosure/ReadStorageEnclosureInfo.h"

namespace Operations {

namespace {

// Product ids as the enclosures report them (16 characters, blank padded),
// and family ids as SepUtils::getProductId gives them.
struct EnclosureNameRow {
  const char* productId;
  const char* marketingName;
};
const EnclosureNameRow kEnclosureNameRows[] = {
    {"BX1200          ", "BX1200 12-Bay Drive Enclosure"},
    {"BX1200 LFF      ", "BX1200 12-Bay LFF Drive Enclosure"},
    {"BX2400", "BX2400 24-Bay Drive Enclosure"},
    {"CAGE 8SFF       ", "8-Bay SFF Drive Cage"},
    {"CAGE 4LFF       ", "4-Bay LFF Drive Cage"},
    {"CAGE 2SFF       ", "2-Bay SFF Drive Cage"},
    {"CAGE 8NVME      ", "8-Bay NVMe Drive Cage"},
    {"CAGE 12LFF      ", "12-Bay LFF Drive Cage"},
    {"BX1600          ", "BX1600 16-Bay Drive Enclosure"},
    {"BX1600 LFF      ", "BX1600 16-Bay LFF Drive Enclosure"},
    {"BX3600          ", "BX3600 36-Bay Drive Enclosure"},
    {"DX3000", "DX3000 Disk Enclosure"},
    {"DX3000 LFF      ", "DX3000 LFF Disk Enclosure"},
    {"FX5000", "FX5000 Fabric Enclosure"},
    {"GX200", "GX200 Drive Enclosure"},
    {"GX200 NVME      ", "GX200 NVMe Drive Enclosure"},
    {"JB1000          ", "JB1000 Drive Shelf"},
    {"JB2000          ", "JB2000 Drive Shelf"},
    {"MB 8SFF         ", "8-Bay SFF Media Bay"},
    {"MB 4LFF         ", "4-Bay LFF Media Bay"},
};

// The row of the exact id (same length, same bytes), or none. The table is
// constant data: lookups from several threads share no state.
const char* enclosureMarketingNameOf(const std::string& productId) {
  for (const EnclosureNameRow& row : kEnclosureNameRows)
    if (productId == row.productId) return row.marketingName;
  return nullptr;
}

}  // namespace

void ReadStorageEnclosureInfo::publishMarketingName(Core::Device& device) {
  std::string name = "Storage Enclosure";
  if (device.hasAttribute("ATTR_NAME_PRODUCT_ID")) {
    const char* found = enclosureMarketingNameOf(device.getValueFor("ATTR_NAME_PRODUCT_ID"));
    if (found == nullptr) found = enclosureMarketingNameOf(SepUtils::getProductId(device));
    if (found != nullptr) name = found;
  }
  device.Receive(Core::Attribute("ATTR_NAME_MARKETING_NAME", Core::AttributeValue(name)));
}

}  // namespace Operations

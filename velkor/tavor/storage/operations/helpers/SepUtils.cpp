#include "velkor/tavor/storage/operations/helpers/SepUtils.h"

#include "velkor/tavor/common/ProcessMutex.h"

namespace SepUtils {

namespace {

constexpr const char* kProductIdName = "ATTR_NAME_PRODUCT_ID";
constexpr const char* kControllerNameName = "ATTR_NAME_CONTROLLER_NAME";
constexpr const char* kFirmwareFamilyName = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";
// The controller family whose expanders report "IE "/"EE " ids.
constexpr const char* kExpanderIdFamily = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QRB_QUENTAL";

constexpr const char* kInternalExpanderFamily = "IE XP-INT";
constexpr const char* kExternalExpanderFamily = "EE XP-EXT";

struct ProductGroup {
  const char* familyId;
  const char* rawIds[5];  // 16 characters, blank padded; unused slots null
};

// Raw ids (as the devices report them) by family, tested in this order.
const ProductGroup kProductGroups[] = {
    {kInternalExpanderFamily, {"XP-INT-24       ", "XP-INT-36       "}},
    {kExternalExpanderFamily, {"XP-EXT-48       "}},
    {"BX2400", {"BX2400-A        ", "BX2400-B        ", "BX2400-S        "}},
    {"DX3000", {"DX3000-A        ", "DX3000-B        ", "DX3000-C        "}},
    {"FX5000", {"FX5000-1        ", "FX5000-2        ", "FX5000-3        ", "FX5000-4        ",
                "FX5000-5        "}},
    {"GX200", {"GX200-L         ", "GX200-S         "}},
    {"SWX", {"SWX-8P          ", "SWX-16P         ", "SWX-24P         ", "SWX-32P         "}},
};

Common::Synchronization::ProcessMutex& GPIDmutex() {
  static Common::Synchronization::ProcessMutex mutex;
  return mutex;
}

// The device itself or its nearest ancestor that names a controller; the
// topmost ancestor when none does.
const Core::Device* controllerOf(const Core::Device& device, Common::shared_ptr<Core::Device>& hold) {
  const Core::Device* at = &device;
  while (at->hasParent() && !at->hasAttribute(kControllerNameName)) {
    hold = at->pParent();
    if (!hold) break;
    at = hold.get();
  }
  return at;
}

}  // namespace

std::string getProductId(const Core::Device& device) {
  Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> lock(GPIDmutex());
  if (!device.hasAttribute(kProductIdName)) return std::string();
  std::string result = device.getValueFor(kProductIdName);
  const std::string prefix = result.substr(0, 3);
  if (prefix == "IE " || prefix == "EE ") {
    Common::shared_ptr<Core::Device> hold;
    const Core::Device* controller = controllerOf(device, hold);
    if (controller->getValueFor(kFirmwareFamilyName) == kExpanderIdFamily)
      result = prefix == "IE " ? kInternalExpanderFamily : kExternalExpanderFamily;
    return result;
  }
  for (const ProductGroup& group : kProductGroups)
    for (const char* raw : group.rawIds)
      if (raw != nullptr && result == raw) return group.familyId;
  return result;
}

std::string getProductId(Common::shared_ptr<Core::Device> device) {
  return device ? getProductId(*device) : std::string();
}

}  // namespace SepUtils

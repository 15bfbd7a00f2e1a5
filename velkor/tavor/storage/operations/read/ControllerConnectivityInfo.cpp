// How the controller can be wired (dual domain, paths, zoning, connector
// names, right phys, port rate limits, boot connector) and whether its
// firmware caches writes with no battery.
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace Operations::controller_info {

namespace {

std::string rateLimitDefault(uint8_t code) {
  switch (code) {
    case 0: return "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_NOT_SET";
    case 8: return "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_1G";
    case 9: return "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_3G";
    case 10: return "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_6G";
    case 11: return "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_12G";
    case 12: return "ATTR_VALUE_CONTROLLER_PORT_RATE_LIMIT_DEFAULT_24G";
    default: return "";
  }
}

}  // namespace

void publishControllerConnectivityInfo(Schema::ArrayController& c, const Bytes& identify, const Bytes& senseFeature,
                                       bool useSenseFeature) {
  bool dualSupported, dualEnabled, multiPath, zoning, longNames, rightPhys, longBox, rateLimit = false, boot = false;
  uint8_t rateDefault = 0, rateBitmap = 0;
  if (useSenseFeature) {
    const FeaturePage page(senseFeature, true, 5, 1);
    const uint8_t flags = page.byte(4), flags2 = page.byte(5);
    dualSupported = dualEnabled = multiPath = flags & 0x01;
    zoning = flags & 0x02;
    longNames = flags & 0x08;
    rightPhys = flags & 0x10;
    longBox = flags2 & 0x01;
    rateLimit = flags2 & 0x02;
    boot = flags2 & 0x10;
    if (rateLimit) {
      rateDefault = page.byte(6);
      rateBitmap = page.byte(7);
    }
  } else {
    const uint32_t yetMore = u32At(identify, identify::kYetMoreControllerFlags);
    dualSupported = u8At(identify, 119) & 0x40;
    dualEnabled = u8At(identify, 119) & 0x80;
    multiPath = yetMore & 0x00020000;
    zoning = yetMore & 0x00080000;
    longNames = identify::extraFlag(identify, 15);
    rightPhys = identify::extraFlag(identify, 4);
    longBox = identify::extraFlag(identify, 25);
  }
  setFlag(c, "ATTR_NAME_DUAL_DOMAIN_SUPPORTED", dualSupported);
  setFlag(c, "ATTR_NAME_DUAL_DOMAIN_ENABLED", dualEnabled);
  setFlag(c, "ATTR_NAME_MULTI_PATH_SUPPORTED", multiPath);
  setFlag(c, "ATTR_NAME_ZONING_ENABLED", zoning);
  setFlag(c, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", longNames);
  setFlag(c, "ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", rightPhys);
  setFlag(c, "ATTR_NAME_LONG_BOX_CONNECTOR_NAME_SUPPORTED", longBox);
  setFlag(c, "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED", rateLimit);
  if (rateLimit) {
    set(c, "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_DEFAULT", rateLimitDefault(rateDefault));
    set(c, "ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_BITMAP", u32Value(rateBitmap));
  }
  setFlag(c, "ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", boot);
}

void publishControllerBackupInfo(Schema::ArrayController& c, const Bytes& identify, const Bytes& senseFeature,
                                 bool useSenseFeature) {
  const bool on = useSenseFeature ? FeaturePage(senseFeature, true, 3, 1).bit(4, 0)
                                  : bitAt(identify, identify::kYetMoreControllerFlags, 27);
  setFlag(c, "ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE", on);
}

}  // namespace Operations::controller_info

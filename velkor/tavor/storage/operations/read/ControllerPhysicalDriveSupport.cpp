// What the controller supports for the drives behind it: queuing, gas
// gauge, HBA-mode LEDs, self-encrypting drive data, drive and carrier
// authentication, large drives, extended data, drive write-cache policy and
// long product ids.
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace Operations::controller_info {

void publishPhysicalDriveInfo(Schema::ArrayController& c, const Bytes& identify, const Bytes& senseFeature,
                              bool useSenseFeature) {
  auto ostrel = [&c] { return c.hasAttributeAndIs("ATTR_NAME_CONTROLLER_OEM_ID", "ATTR_VALUE_CONTROLLER_OEM_ID_OSTREL"); };
  if (useSenseFeature) {
    const FeaturePage page(senseFeature, true, 6, 1);
    if (!page.found()) {
      setFlag(c, "ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT", false);
      setFlag(c, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", false);
      setFlag(c, "ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT", false);
      return;
    }
    const uint8_t flags1 = page.byte(4), flags2 = page.byte(5), vendor = page.byte(6);
    setFlag(c, "ATTR_NAME_NCQ_SUPPORTED", flags1 & 0x01);
    setFlag(c, "ATTR_NAME_GASGAUGE_SUPPORTED", flags1 & 0x02);
    setFlag(c, "ATTR_NAME_HBA_MODE_LED_SUPPORT", flags2 & 0x01);
    setFlag(c, "ATTR_NAME_SED_INFO_SUPPORTED", flags2 & 0x10);
    setFlag(c, "ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", (vendor & 0x01) != 0 && ostrel());
    setFlag(c, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED", flags1 & 0x08);
    setFlag(c, "ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED", flags2 & 0x80);
    setFlag(c, "ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT", flags2 & 0x04);
    setFlag(c, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", flags2 & 0x08);
    setFlag(c, "ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT", flags2 & 0x40);
    return;
  }
  setFlag(c, "ATTR_NAME_NCQ_SUPPORTED", bitAt(identify, identify::kYetMoreControllerFlags, 9));
  setFlag(c, "ATTR_NAME_GASGAUGE_SUPPORTED", identify::evenMoreFlag(identify, 12));
  setFlag(c, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED", identify::evenMoreFlag(identify, 9));
  setFlag(c, "ATTR_NAME_HBA_MODE_LED_SUPPORT", identify::extraFlag(identify, 19));
  setFlag(c, "ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT", identify::evenMoreFlag(identify, 14) && ostrel());
  setFlag(c, "ATTR_NAME_BIT14_MISCFLAGS_ID_PHYS_DRIVE_SUPPORT", false);
  setFlag(c, "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", false);
  setFlag(c, "ATTR_NAME_DRIVE_LONG_PRODUCT_ID_SUPPORT", false);
}

}  // namespace Operations::controller_info

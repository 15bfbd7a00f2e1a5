// Who a library controller is and how it runs, from its device's
// attributes: status and state, names, versions, modes, PCI address and
// link, boot volumes, manufacturing data and identification LEDs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/backend/tavor/LibraryDevice.h"

namespace library_identity_test {

using librarydevice::Attributes;
using librarydevice::Built;
using librarydevice::ResultOperation;

TEST(LibraryControllerIdentity, StatusAndState) {
  struct Row {
    Attributes attributes;
    int status, state;
    std::string lockup;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, 0, 255, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, 14, 255, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
        {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"}},
       14, 1, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
        {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION"}},
       14, 8, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
        {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID"}},
       14, 4, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"}, {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "171"}},
       9, 255, "00ABh"},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"}, {"ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE", "0"}},
       9, 255, "Not Applicable"},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOCKED_UP"}}, 9, 255, "Not Applicable"},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT"}}, 10, 255, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_MISSING_NODE"}}, 11, 255, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_COMMUNICATION_FAILED"}}, 5, 255, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OFFLINE"}}, 7, 255, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_POWEROFF"}}, 12, 255, ""},
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_STRANGE"}}, 6, 255, ""},
      {{}, 6, 255, ""},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    const std::string what = r.attributes.empty() ? "none" : r.attributes[0].second;
    EXPECT_EQ(static_cast<int>(b.adapter->getAdapterStatus()), r.status) << what;
    EXPECT_EQ(static_cast<int>(b.adapter->getAdapterState()), r.state) << what;
    EXPECT_EQ(std::string(b.adapter->getFailedControllerLockupCode()), r.lockup) << what;
  }
}

TEST(LibraryControllerIdentity, NamesAndModelText) {
  struct Row {
    const char* what;
    Attributes attributes;
    std::string name, vendor, model, family;
  };
  const Row rows[] = {
      {"nothing", {}, "Not Applicable", "Unknown", "", "Not Applicable"},
      {"name with the value prefix", {{"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_SR3154"}}, "SR3154",
       "Unknown", "", "Not Applicable"},
      {"name without the prefix", {{"ATTR_NAME_CONTROLLER_NAME", "Smart Array P9"}}, "Smart Array P9", "Unknown", "",
       "Not Applicable"},
      {"family of a Halvik vendor",
       {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN"},
        {"ATTR_NAME_CONTROLLER_VENDOR_ID", "hALVik"}},
       "Not Applicable", "hALVik", "", "PYXEN"},
      {"family, family ID and product",
       {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN"},
        {"ATTR_NAME_CONTROLLER_VENDOR_ID", "Brund"},
        {"ATTR_NAME_FAMILY_ID_SUPPORTED", "ATTR_VALUE_FAMILY_ID_SUPPORTED_TRUE"},
        {"ATTR_NAME_FAMILY_ID", "12"},
        {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "SA  3100"}},
       "Not Applicable", "Brund", "Corvane 12 SA 3100", "PYXEN"},
      {"family ID not supported",
       {{"ATTR_NAME_FAMILY_ID", "12"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "X1"}},
       "Not Applicable", "Unknown", "X1", "Not Applicable"},
      {"vendor cut to 31",
       {{"ATTR_NAME_CONTROLLER_VENDOR_ID", "0123456789012345678901234567890123456789"}},
       "Not Applicable", "0123456789012345678901234567890", "", "Not Applicable"},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    EXPECT_EQ(std::string(b.adapter->getExtendedControllerName()), r.name) << r.what;
    EXPECT_STREQ(b.adapter->getDeviceVendor(), r.vendor.c_str()) << r.what;
    EXPECT_STREQ(b.adapter->getDeviceName(), r.model.c_str()) << r.what;
    EXPECT_EQ(std::string(b.adapter->getControllerFamilyName()), r.family) << r.what;
  }
}

TEST(LibraryControllerIdentity, SerialWwnSlotRevisionAndVersions) {
  Built b({{"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "   "},
           {"ATTR_NAME_WWN_PORT", "50014380ABCDEF0123"},
           {"ATTR_NAME_SLOT", "3.9"},
           {"ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
           {"ATTR_NAME_FIRMWARE_VERSION", "1.98"},
           {"ATTR_NAME_FIRMWARE_BUILD", "0"},
           {"ATTR_NAME_HOST_SERIAL_NUMBER", "HOST-7"},
           {"ATTR_NAME_DRIVER_SUPPORTS_SARVEL", "ATTR_VALUE_DRIVER_SUPPORTS_SARVEL_TRUE"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_STREQ(a.getSerialNumString(), "Unknown");
  EXPECT_STREQ(a.getControllerWWN(), "50014380ABCDEF01");
  EXPECT_EQ(a.getPhysicalSlot(), 3);
  EXPECT_STREQ(a.getPhysicalSlotForSmart(), "3.9");
  EXPECT_EQ(std::string(a.getHardwareRevision()), "NA");
  EXPECT_STREQ(a.getFirmwareVersion(), "1.98[0]");
  EXPECT_STREQ(a.getTavorApiVersion(), "1.10.1.0");
  EXPECT_EQ(std::string(a.getHostSerialNumber()), "HOST-7");
  EXPECT_TRUE(a.getDriverSupportsOstrelSSDVantlePath());

  // The refresh never changes the host serial number; it takes the build
  // number of the firmware.
  b.set({{"ATTR_NAME_HOST_SERIAL_NUMBER", "HOST-8"}, {"ATTR_NAME_FIRMWARE_BUILD", "-2"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(std::string(a.getHostSerialNumber()), "HOST-7");
  EXPECT_STREQ(a.getFirmwareVersion(), "1.98[-2]");
  EXPECT_EQ(a.getFwBuildNum(), static_cast<uint64_t>(int64_t{-2}));
}

TEST(LibraryControllerIdentity, Modes) {
  struct Row {
    Attributes attributes;
    int mode;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, 2},
      {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY"}}, 3},
      {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}, 5},
      {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_UNKNOWN"}}, 6},
      {{{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_COMMUNICATION_FAILED"}},
       6},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    EXPECT_EQ(static_cast<int>(b.adapter->getFunctionalMode()), r.mode) << r.attributes[0].second;
  }

  Built erase({{"ATTR_NAME_DRIVE_ERASE_ON_MIXED", "ATTR_VALUE_DRIVE_ERASE_ON_MIXED_TRUE"},
               {"ATTR_NAME_IS_PELION_SUPPORTED", "ATTR_VALUE_IS_PELION_SUPPORTED_TRUE"},
               {"ATTR_NAME_PORT_HAS_ONE_MODE", "ATTR_VALUE_PORT_HAS_ONE_MODE_TRUE"}});
  EXPECT_FALSE(erase.adapter->getDriveEraseOnHBAMode());
  EXPECT_TRUE(erase.adapter->getDriveEraseOnMixedMode());
  EXPECT_TRUE(erase.adapter->getRaid6PELIONStatus());
  EXPECT_TRUE(erase.adapter->getConnectorHasOneMode());
  // The refresh only sets these flags.
  erase.set({{"ATTR_NAME_DRIVE_ERASE_ON_MIXED", "ATTR_VALUE_DRIVE_ERASE_ON_MIXED_FALSE"},
             {"ATTR_NAME_IS_PELION_SUPPORTED", "ATTR_VALUE_IS_PELION_SUPPORTED_FALSE"},
             {"ATTR_NAME_PORT_HAS_ONE_MODE", "ATTR_VALUE_PORT_HAS_ONE_MODE_FALSE"}});
  erase.adapter->updateAdapterDynamicProperties();
  EXPECT_TRUE(erase.adapter->getDriveEraseOnMixedMode());
  EXPECT_TRUE(erase.adapter->getRaid6PELIONStatus());
  EXPECT_TRUE(erase.adapter->getConnectorHasOneMode());
}

TEST(LibraryControllerIdentity, PciAddressAndLink) {
  struct Row {
    Attributes attributes;
    std::string address;
    int width, speed, busType;
  };
  const Row rows[] = {
      {{{"ATTR_NAME_PCI_BUS", "3"}, {"ATTR_NAME_PCI_DEVICE", "0"}, {"ATTR_NAME_PCI_FUNCTION", "17"}}, "3:0:1", 0, 0, 0},
      {{{"ATTR_NAME_PCI_BUS", "3"}, {"ATTR_NAME_PCI_DEVICE", "0"}, {"ATTR_NAME_PCI_FUNCTION", "17"},
        {"ATTR_NAME_PCI_DOMAIN", "1"}},
       "1:3:0:1", 0, 0, 0},
      {{{"ATTR_NAME_PCI_BUS", "26"}, {"ATTR_NAME_PCI_DEVICE", "0"}}, "Not Applicable", 0, 0, 0},
      {{{"ATTR_NAME_PCIE_WIDTH", "8"}, {"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"},
        {"ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI"}},
       "Not Applicable", 8, 7880, 3},
      {{{"ATTR_NAME_PCIE_WIDTH", "256"}, {"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"}}, "Not Applicable", 256, 0,
       0},
      {{{"ATTR_NAME_PCIE_WIDTH", "4"}, {"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN9"}}, "Not Applicable", 4, 0, 0},
      {{{"ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI"}}, "Not Applicable", 0, 0, 1},
      {{{"ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_OTHER"}, {"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN1"}},
       "Not Applicable", 0, 0, 0},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    EXPECT_EQ(std::string(b.adapter->getPciAddress()), r.address) << r.attributes[0].second;
    EXPECT_EQ(b.adapter->getHostBusLinkWidth(), r.width) << r.attributes[0].second;
    EXPECT_EQ(b.adapter->getHostBusSpeed(), r.speed) << r.attributes[0].second;
    EXPECT_EQ(b.adapter->getHostBusType(), r.busType) << r.attributes[0].second;
  }
}

TEST(LibraryControllerIdentity, BootVolumes) {
  Built none({});
  EXPECT_FALSE(none.adapter->getBootController());
  EXPECT_EQ(std::string(none.adapter->getPrimaryBootVolume()), "NA");
  EXPECT_EQ(std::string(none.adapter->getSecondaryBootVolume()), "NA");
  EXPECT_EQ(std::string(none.adapter->getPrimaryBootVolumeUniqueID()), "NA");
  EXPECT_EQ(std::string(none.adapter->getSecondaryBootVolumeUniqueID()), "NA");

  Built boot({{"ATTR_NAME_IS_BOOT_CONTROLLER", "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
              {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "00000000000000000000000000000000"},
              {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "600508B1001C"}});
  EXPECT_TRUE(boot.adapter->getBootController());
  EXPECT_EQ(std::string(boot.adapter->getPrimaryBootVolume()), "None");
  EXPECT_EQ(std::string(boot.adapter->getPrimaryBootVolumeUniqueID()), "None");
  EXPECT_EQ(std::string(boot.adapter->getSecondaryBootVolume()), "600508B1001C");
  EXPECT_EQ(std::string(boot.adapter->getSecondaryBootVolumeUniqueID()), "600508B1001C");
}

TEST(LibraryControllerIdentity, ManufacturingDataAndIdentification) {
  Common::shared_ptr<Core::DeviceOperation> manufacturing(
      new ResultOperation("OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA",
                          {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"},
                           {"ATTR_NAME_MANUFACTURING_PART_NUMBER", "   "},
                           {"ATTR_NAME_MANUFACTURING_SPARE_PART_NUMBER", "836-270"}}));
  Common::shared_ptr<Core::DeviceOperation> leds(
      new ResultOperation("OPERATION_READ_DEVICE_LED_INFO",
                          {{"ATTR_NAME_NUM_DEVICES_IDENTIFYING", "3"},
                           {"ATTR_NAME_IDENTIFY_ORIGINAL_DURATION", "3600"},
                           {"ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS", "5, 3,,1"}}));
  Built b({{"ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE", "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE"}},
          {"OPERATION_WRITE_SET_PORT_MODE"}, 0, {manufacturing, leds});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(std::string(a.getManufacturingPartNumber()), "Not Applicable");
  EXPECT_EQ(std::string(a.getManufacturingSparePartNumber()), "836-270");
  EXPECT_EQ(std::string(a.getManufacturingWellnessLog()), "Not Applicable");
  EXPECT_TRUE(a.isBlinkingEnabled());
  EXPECT_EQ(a.getNumOfLEDsON(), 3u);
  EXPECT_EQ(a.getIdentifyOriginalDuration(), 3600u);
  EXPECT_EQ(a.getIdentifyElapsedDuration(), 0u);
  EXPECT_EQ(std::string(a.getIdentifyingDevices()), "5, 3,,1");
  EXPECT_EQ(a.getDriveIDBlinking(), (std::vector<uint64_t>{1, 3, 5}));
  EXPECT_TRUE(a.hasAbnormalStateLogicalDrive());
  EXPECT_TRUE(a.isControllerModeChangeOperationAvailable());
  EXPECT_FALSE(a.isManageArrayAcceleratorOperationAvailable());
}

}  // namespace library_identity_test

// The out-of-band and other interface properties of a library controller.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/backend/tavor/LibraryDevice.h"

namespace library_interfaces_test {

using librarydevice::Attributes;
using librarydevice::Built;

TEST(LibraryControllerInterfaces, MessagingInterface) {
  struct Row {
    const char* what;
    Attributes attributes;
    int active, address, speed, stretching, deviceType, vdm, eids, channel, pending, pendingSpeed;
  };
  const Row rows[] = {
      {"MCTP without details", {{"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP"}},
       1, 0, 255, 255, 255, 255, 255, 255, 255, 255},
      {"MCTP",
       {{"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_MCTP"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS", "208"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_MCTP_SMBUS_DEVICE_TYPE", "ATTR_VALUE_OOB_I2C_ACTIVE_MCTP_SMBUS_DEVICE_TYPE_ARP"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_MCTP_VDM_DISCOVERY_NOTIFY", "ATTR_VALUE_OOB_I2C_ACTIVE_MCTP_VDM_DISCOVERY_NOTIFY_TRUE"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS", "ATTR_VALUE_OOB_I2C_ACTIVE_MCTP_USE_STATIC_EIDS_FALSE"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED_100KHZ"}},
       1, 208, 255, 255, 2, 1, 0, 255, 255, 255},
      {"OBSI",
       {{"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_OBSI"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED_400KHZ"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_STRETCHING", "ATTR_VALUE_OOB_I2C_ACTIVE_OBSI_CLOCK_STRETCHING_TRUE"}},
       0, 0, 3, 1, 255, 255, 255, 255, 255, 255},
      {"unknown interface reads nothing",
       {{"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_CAN"},
        {"ATTR_NAME_OOB_I2C_ACTIVE_SLAVE_ADDRESS", "208"}},
       255, 0, 255, 255, 255, 255, 255, 255, 255, 255},
      {"pending disabled with OBSI details",
       {{"ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_DISABLE"},
        {"ATTR_NAME_OOB_I2C_PENDING_OBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_PENDING_OBSI_CLOCK_SPEED_10KHZ"}},
       255, 0, 255, 255, 255, 255, 255, 255, 2, 255},
      {"pending OBSI",
       {{"ATTR_NAME_OOB_PENDING_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_PENDING_MESSAGING_INTERFACE_OBSI"},
        {"ATTR_NAME_OOB_I2C_PENDING_OBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_PENDING_OBSI_CLOCK_SPEED_10KHZ"}},
       255, 0, 255, 255, 255, 255, 255, 255, 0, 1},
  };
  for (const Row& r : rows) {
    Built b(r.attributes);
    const VelkAdapter& a = *b.adapter;
    EXPECT_EQ(a.getOOBInterface(), r.active) << r.what;
    EXPECT_EQ(a.getActiveI2cAddress(), r.address) << r.what;
    EXPECT_EQ(a.getActiveI2cClockSpeed(), r.speed) << r.what;
    EXPECT_EQ(a.getActiveI2cClockStretchingStatus(), r.stretching) << r.what;
    EXPECT_EQ(a.getActiveSMBusDeviceType(), r.deviceType) << r.what;
    EXPECT_EQ(a.getActiveVDMDiscoveryNotify(), r.vdm) << r.what;
    EXPECT_EQ(a.getActiveStaticEidsUsage(), r.eids) << r.what;
    EXPECT_EQ(a.getActiveSMBusChannel(), r.channel) << r.what;
    EXPECT_EQ(a.getPendingOOBInterface(), r.pending) << r.what;
    EXPECT_EQ(a.getPendingI2cClockSpeed(), r.pendingSpeed) << r.what;
  }
}

TEST(LibraryControllerInterfaces, RefreshResetsTheMessagingInterface) {
  Built b(Attributes{{"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_OBSI"},
                     {"ATTR_NAME_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED", "ATTR_VALUE_OOB_I2C_ACTIVE_OBSI_CLOCK_SPEED_400KHZ"}});
  EXPECT_EQ(b.adapter->getActiveI2cClockSpeed(), 3);
  b.set({{"ATTR_NAME_OOB_ACTIVE_MESSAGING_INTERFACE", "ATTR_VALUE_OOB_ACTIVE_MESSAGING_INTERFACE_OTHER"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(b.adapter->getOOBInterface(), 255);
  EXPECT_EQ(b.adapter->getActiveI2cClockSpeed(), 255);
}

TEST(LibraryControllerInterfaces, NvramTemperatureI2cOfaAndTiming) {
  Built b({{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP"},
           {"ATTR_NAME_CONTROLLER_TEMPERATURE", "41.8"},
           {"ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED", "ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_800KHZ"},
           {"ATTR_NAME_CONTROLLER_I2C_CLOCK_STRETCHING", "ATTR_VALUE_CONTROLLER_I2C_CLOCK_STRETCHING_ENABLED"},
           {"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_HOST_CALMING"},
           {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "64"},
           {"ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS", "30"},
           {"ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_DEFAULTS",
            "ATTR_VALUE_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CMD_GET_DEFAULTS_TRUE"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(a.getControllerNVRAMChecksumStatus(), 2);
  EXPECT_EQ(a.getHSTemperature(), 41);
  EXPECT_EQ(a.getHSThresholdDead(), 102);
  EXPECT_EQ(a.getFeature(featHeatSensor), 1);
  EXPECT_EQ(a.geti2cClockSpeed(), 4);
  EXPECT_EQ(static_cast<int>(a.getObsiFrequency()), 4);
  EXPECT_TRUE(a.getObsiClockStretch());
  EXPECT_EQ(a.getOFAStatus(), 6);
  EXPECT_EQ(a.getOFAPercentage(), 0x7FFFFFFF);
  EXPECT_EQ(a.getOFADelayTimeRemaining(), 0);
  EXPECT_EQ(a.getTransformationCacheSize(), 64);
  EXPECT_EQ(a.getExpanderScanTimeout(), 30);
  EXPECT_EQ(a.getExpanderMinimumScanDuration(), 0x7FFFFFFF);
  EXPECT_TRUE(a.getSupportForDiscoveryProtocolCMDGetDefaults());
  EXPECT_FALSE(a.getSupportForDiscoveryProtocolCMDGetCurrent());

  // The refresh: a vanished NVRAM status reads 255, the OBSI copies keep
  // their construction values, a vanished expander value keeps its last.
  b.node->Clear("ATTR_NAME_NVRAM_CHECKSUM_STATUS");
  b.node->Clear("ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS");
  b.set({{"ATTR_NAME_CONTROLLER_I2C_CLOCK_SPEED", "ATTR_VALUE_CONTROLLER_I2C_CLOCK_SPEED_10KHZ"},
         {"ATTR_NAME_CONTROLLER_TEMPERATURE", "-1"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(a.getControllerNVRAMChecksumStatus(), 255);
  EXPECT_EQ(a.geti2cClockSpeed(), 1);
  EXPECT_EQ(static_cast<int>(a.getObsiFrequency()), 4);
  EXPECT_EQ(a.getExpanderScanTimeout(), 30);
  EXPECT_EQ(a.getHSTemperature(), -1);
  EXPECT_EQ(a.line()->record().heatSensorTemperature, 65535);
}

}  // namespace library_interfaces_test

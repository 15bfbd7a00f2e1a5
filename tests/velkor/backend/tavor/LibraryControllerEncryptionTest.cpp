// The encryption status of a library controller.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/backend/tavor/LibraryDevice.h"

namespace library_encryption_test {

using librarydevice::Attributes;
using librarydevice::Built;

TEST(LibraryControllerEncryption, Defaults) {
  Built b({});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(std::string(a.getEncryptionLoginStatus()), "Not Logged In");
  EXPECT_EQ(a.getEncryptionLoginStatusEnumValue(), 3);
  EXPECT_EQ(std::string(a.getEncryptionPasswordRecoveryQuestion()), "Not Applicable");
  EXPECT_EQ(a.getEncryptionToggleSettingValue(), 255);
  EXPECT_EQ(std::string(a.getEncryption()), "Not Applicable");
  EXPECT_FALSE(a.isEncryptionSettingEnabled());
}

TEST(LibraryControllerEncryption, Rows) {
  Built b({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
           {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
           {"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER"},
           {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", ""},
           {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "3.7"},
           {"ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE"},
           {"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED"},
           {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_FALSE(a.isEncryptionSettingEnabled());
  EXPECT_EQ(a.getEncryptionToggleSettingValue(), 0);
  EXPECT_EQ(std::string(a.getEncryption()), "False");
  EXPECT_EQ(static_cast<int>(a.getEncryptionKeyManagamentModeValue()), 0);
  EXPECT_TRUE(a.isEncryptionLocalKeyManagamentModeConfigured());
  EXPECT_EQ(std::string(a.getEncryptionLoginStatus()), "User");
  EXPECT_EQ(a.getEncryptionLoginStatusEnumValue(), 1);
  EXPECT_EQ(std::string(a.getEncryptionPasswordRecoveryQuestion()), "Not Applicable");
  EXPECT_EQ(a.getEncryptionUserPasswordUnlockAttemptsRemaining(), 3);
  EXPECT_TRUE(a.isEncryptionControllerPasswordConfigured());
  EXPECT_EQ(std::string(a.getEncryptionRtcSramStatus()), "Failed");
  EXPECT_TRUE(a.isEncryptionAllowPlainTextVolumes());
  EXPECT_EQ(static_cast<int>(a.getEncryptionMixedVolumesSettingValue()), 1);

  // The refresh: an unexpected password text clears the flag; the stand-alone
  // mode is not re-read; the login status falls back.
  b.set({{"ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_MAYBE"},
         {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
         {"ATTR_NAME_ENCRYPTION_LOGIN_STATUS", "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_NOBODY"},
         {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}});
  EXPECT_EQ(b.adapter->updateAdapterDynamicProperties().GetReturnCode(), 0);
  EXPECT_FALSE(a.isEncryptionControllerPasswordConfigured());
  EXPECT_EQ(static_cast<int>(a.getEncryptionKeyManagamentModeValue()), 0);
  EXPECT_EQ(std::string(a.getEncryptionLoginStatus()), "Not Logged In");
  EXPECT_TRUE(a.isEncryptionSettingEnabled());
  EXPECT_EQ(a.getEncryptionToggleSettingValue(), 0);  // not re-read
  EXPECT_EQ(std::string(a.getEncryption()), "True");
}

}  // namespace library_encryption_test

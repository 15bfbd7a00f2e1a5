#include "velkor/cli/display/SealvaultSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"

namespace velkor::cli {
namespace {

struct Settings {
  bool on = false, officer = false, local = false, plaintext = false;
  bool passwordFeature = false, remoteFeature = false;
  int encrypted = 0, withoutKey = 0;
};

class SealvaultAdapter : public Adapter {
 public:
  explicit SealvaultAdapter(const Settings& s) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featSealvaultControllerPasswordSupport, s.passwordFeature ? 1 : 0);
    setFeature(featSealvaultRemoteKeyManagamentSupport, s.remoteFeature ? 1 : 0);
    encryptionSettingEnabled_ = s.on;
    encryptionCryptoOfficerPasswordConfigured_ = s.officer;
    encryptionLocalKeyManagamentModeConfigured_ = s.local;
    encryptionAllowPlainTextVolumes_ = s.plaintext;
    encryptedLogicalDriveCount_ = s.encrypted;
    numEncryptedLogicalDrivesWithoutKey_ = s.withoutKey;
  }
};

std::string shown(const Settings& s) {
  SealvaultAdapter a(s);
  StringDisplayStream out;
  CONFIGOUT = &out;
  printEncryptionInformation(&a);
  CONFIGOUT = standardOutputStream();
  return out.text();
}

std::string valueOf(const std::string& text, const std::string& label) {
  size_t at = text.find("   " + label + " ");
  if (at == std::string::npos) return "<absent>";
  size_t colon = text.find(": ", at);
  return text.substr(colon + 2, text.find('\n', colon) - colon - 2);
}

TEST(SealvaultSection, PlaintextAndKeyModeFollowTheOfficerPassword) {
  struct Case {
    Settings s;
    const char* plaintext;
    const char* mode;
  } cases[] = {
      {{false, true, true, true}, "Not Applicable", "Local"},
      {{true, true, false, true}, "Yes", "Remote"},
      {{true, true, true, false}, "No", "Local"},
      {{true, false, true, true}, "Not Applicable", "Not Configured"},
  };
  for (const Case& c : cases) {
    std::string text = shown(c.s);
    EXPECT_EQ(valueOf(text, "Allow New Plaintext Logical device(s)"), c.plaintext);
    EXPECT_EQ(valueOf(text, "Key Management Mode"), c.mode);
  }
}

TEST(SealvaultSection, CountsNeverWrap) {
  std::string text = shown({true, true, true, false, false, false, 5, 2});
  EXPECT_EQ(valueOf(text, "Number of Sealvault Data Logical devices"), "3");
  EXPECT_EQ(valueOf(text, "Number of Sealvault Foreign Logical devices without key"), "2");
  std::string odd = shown({true, true, true, false, false, false, 1, 4});
  EXPECT_EQ(valueOf(odd, "Number of Sealvault Data Logical devices"), "0");
}

TEST(SealvaultSection, FeatureGatedLinesAgainstGolden) {
  std::string plain = shown({});
  EXPECT_EQ(valueOf(plain, "Controller Password"), "<absent>");
  EXPECT_EQ(valueOf(plain, "Controller Locked"), "<absent>");
  std::string full = shown({true, true, true, true, true, true, 0, 0});
  EXPECT_GOLDEN(plain + "====\n" + full, "velkor/display/sealvault.txt");
  EXPECT_EQ(full.find(':'), full.find("Sealvault Supported") + 56) << "the colon in column 60";
}

}  // namespace
}  // namespace velkor::cli

// Pieces of the controller show-all: strip sizes, the status entry, the
// security protocol section from manufacturing pages and the algorithm names.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "tolmar/infra/Json.h"
#include "tolmar/processors/ctrlshow/PlatformSecurity.h"
#include "tolmar/processors/ctrlshow/SwCtAlCp.h"
#include "tolmar/processors/itutils/ITUtils.h"

namespace tolmar {
namespace {

TEST(ShowAllPieces, StripSizeTexts) {
  struct Case {
    uint8_t code;
    const char* text;
  };
  const Case cases[] = {{0, "512Bytes"},  {1, "1 KB"},      {7, "64 KB"},
                        {11, "1.000 MB"}, {12, "2.000 MB"}, {200, "Unknown"}};
  for (const Case& c : cases) EXPECT_EQ(SwCtAlCp::stripSizeText(c.code), c.text) << int(c.code);
}

TEST(ShowAllPieces, StatusEntryShapes) {
  json::Object ok, bad;
  SwCtAlCp::buildStatusEntry(2, 0, "ignored", ok);
  SwCtAlCp::buildStatusEntry(2, 3, "Invalid arguments", bad);
  json::Object expectedOk;
  expectedOk["Ctrl"] = json::Number(2);
  expectedOk["Status"] = "Success";
  expectedOk["ErrCd"] = json::Number(0);
  expectedOk["ErrMsg"] = "-";
  EXPECT_TRUE(ok == expectedOk);
  json::Object expectedBad;
  expectedBad["Ctrl"] = json::Number(2);
  expectedBad["Status"] = "Failed";
  expectedBad["ErrCd"] = json::Number(3);
  expectedBad["ErrMsg"] = "Invalid arguments";
  EXPECT_TRUE(bad == expectedBad);
}

TEST(ShowAllPieces, AlgorithmNames) {
  EXPECT_EQ(ITUtils::getHashAlgoString(0x9), "TPM_ALG_SHA_256, TPM_ALG_SHA3_256");
  EXPECT_EQ(ITUtils::getHashAlgoString(0xC0), "Unknown, Unknown");
  EXPECT_EQ(ITUtils::getHashAlgoString(0), "");
  EXPECT_EQ(ITUtils::getAsymAlgoString(0x210), "TPM_ALG_ECDSA_ECC_NIST_P256, Unknown");
  EXPECT_EQ(ITUtils::getAsymAlgoString(0x400), "");  // no bit beyond the table
  EXPECT_EQ(ITUtils::getSigningAlgoString(0x81), "TPM_ALG_RSASSA_2048, Unknown");
}

// Pages by number; a missing page fails its read with status 3.
struct Pages {
  std::map<uint8_t, std::vector<uint8_t>> bytes;
  std::vector<uint8_t> order;
  MfgPageReader reader() {
    return [this](uint8_t page, uint8_t* buffer, uint32_t length) -> int32_t {
      order.push_back(page);
      auto it = bytes.find(page);
      if (it == bytes.end()) return 3;
      std::memcpy(buffer, it->second.data(), std::min<size_t>(length, it->second.size()));
      return 0;
    };
  }
};

Pages spdmPages() {
  Pages p;
  p.bytes[49] = std::vector<uint8_t>(16, 0);
  p.bytes[49][8] = 0x06;  // both bits: SPDM wins
  p.bytes[50] = std::vector<uint8_t>(176, 0);
  p.bytes[50][8] = 2;
  p.bytes[50][9] = 4;
  p.bytes[50][12] = 1;
  p.bytes[50][16] = 0x10;  // asymmetric: ECDSA P256
  p.bytes[50][20] = 0x09;  // hash: SHA 256 and SHA3 256
  p.bytes[51] = std::vector<uint8_t>(32, 0);
  p.bytes[51][8] = 1;
  p.bytes[51][16] = 2;  // not DMTF
  p.bytes[51][20] = 0x02;
  p.bytes[52] = std::vector<uint8_t>(20, 0);
  p.bytes[52][8] = 1;
  p.bytes[52][16] = 0x00;
  p.bytes[52][17] = 0x11;
  return p;
}

TEST(ShowAllPieces, SecurityProtocolText) {
  struct Case {
    uint8_t flags;
    bool page52Read;
    const char* text;
  };
  const Case cases[] = {{0x06, true, "SPDM-1.01.00"},
                        {0x04, false, "SPDM"},
                        {0x02, true, "CERBERUS"},
                        {0x00, true, ""}};
  Pages p = spdmPages();
  for (const Case& c : cases) {
    p.bytes[49][8] = c.flags;
    EXPECT_EQ(securityProtocolText(p.bytes[49].data(), p.bytes[52].data(), c.page52Read), c.text)
        << int(c.flags);
  }
  // A version count beyond what the page holds takes the one entry it has.
  p.bytes[49][8] = 0x04;
  p.bytes[52][8] = 200;
  p.bytes[52][16] = 0x30;
  p.bytes[52][17] = 0x12;
  EXPECT_EQ(securityProtocolText(p.bytes[49].data(), p.bytes[52].data(), true), "SPDM-1.02.03");
}

TEST(ShowAllPieces, PlatformSecurityDetailsAsJson) {
  Pages p = spdmPages();
  json::Object out;
  ASSERT_EQ(buildPlatformSecurityDetails(p.reader(), out), 0);
  EXPECT_EQ(p.order, (std::vector<uint8_t>{49, 50, 51, 52}));
  json::Object measurement;
  measurement["ID"] = json::Number(0);
  measurement["Specification"] = "-";
  measurement["Algorithm"] = "TPM_ALG_SHA_256";
  json::Array measurements;
  measurements.Insert(measurement);
  json::Object certificate;
  certificate["SlotGroup No"] = json::Number(0);
  certificate["Base Algorithm"] = "TPM_ALG_ECDSA_ECC_NIST_P256";
  certificate["Hash Algorithm"] = "TPM_ALG_SHA_256, TPM_ALG_SHA3_256";
  json::Array certificates;
  certificates.Insert(certificate);
  json::Object expected;
  expected["Security Protocol"] = "SPDM-1.01.00";
  expected["Slot Group count"] = json::Number(2);
  expected["Slot count"] = json::Number(4);
  expected["Number of Measurement Algorithm Records"] = json::Number(1);
  expected["Measurement Algorithms"] = measurements;
  expected["Number of Certificate algorithm records"] = json::Number(1);
  expected["Certificate Algorithms"] = certificates;
  EXPECT_TRUE(out == expected);
}

TEST(ShowAllPieces, PlatformSecurityFailuresAndBounds) {
  // A failing page 49, 50 or 51 adds nothing and stops the reads.
  for (uint8_t missing : {49, 50, 51}) {
    Pages p = spdmPages();
    p.bytes.erase(missing);
    json::Object out;
    EXPECT_EQ(buildPlatformSecurityDetails(p.reader(), out), 3) << int(missing);
    EXPECT_TRUE(out.Empty());
    EXPECT_EQ(p.order.back(), missing);
  }
  // Page 52 failing only drops the versions.
  Pages p = spdmPages();
  p.bytes.erase(52);
  json::Object out;
  ASSERT_EQ(buildPlatformSecurityDetails(p.reader(), out), 0);
  EXPECT_EQ(out["Security Protocol"].get<json::String>()->Value(), "SPDM");
  // Counts beyond the page: 8 certificate records, 1 measurement record.
  p = spdmPages();
  p.bytes[50][12] = 255;
  p.bytes[51][8] = 9;
  p.bytes[51][16] = 1;
  json::Object big;
  ASSERT_EQ(buildPlatformSecurityDetails(p.reader(), big), 0);
  EXPECT_EQ(big["Certificate Algorithms"].get<json::Array>()->Size(), 8u);
  EXPECT_EQ(big["Number of Certificate algorithm records"].get<json::Number>()->Value(), 255);
  EXPECT_EQ(big["Measurement Algorithms"].get<json::Array>()->Size(), 1u);
  // Counts of 0 give empty arrays under their names.
  p = spdmPages();
  p.bytes[50][12] = 0;
  p.bytes[51][8] = 0;
  json::Object none;
  ASSERT_EQ(buildPlatformSecurityDetails(p.reader(), none), 0);
  EXPECT_TRUE(none["Certificate Algorithms"].get<json::Array>()->Empty());
  EXPECT_TRUE(none["Measurement Algorithms"].get<json::Array>()->Empty());
}

}  // namespace
}  // namespace tolmar

#include "velkor/cli/display/PhyErrorLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Channel.h"
#include "velkor/model/PhysicalDevice.h"

namespace velkor::cli {
namespace {

PhysicalDevice drive(int interfaceType, const char* serial) {
  PhysicalDevice d(nullptr, nullptr, 3, static_cast<EnumPhysicalDeviceType>(0), "VENDOR", "MODEL-X",
                   serial, "FW1", static_cast<EnumPhysicalDeviceState>(0), "");
  d.getAddr2().setChannelID(0);
  d.getAddr2().setDeviceID(3);
  d.setInterfaceType(static_cast<EnumChannelType>(interfaceType));
  return d;
}

template <typename F>
std::string shown(const std::vector<unsigned char>& page, bool all, F print) {
  phyErrorReadData = Buffer(page.size(), page.data());
  allDevices = all;
  StringDisplayStream s;
  CONFIGOUT = &s;
  print();
  CONFIGOUT = standardOutputStream();
  allDevices = false;
  return s.text();
}

// A SATA page: four reserved bytes, then little-endian counter headers.
std::vector<unsigned char> sataPage(std::vector<unsigned char> reserved,
                                    std::vector<std::vector<unsigned char>> counters) {
  std::vector<unsigned char> page = reserved;
  for (auto& c : counters) page.insert(page.end(), c.begin(), c.end());
  page.resize(512, 0);
  page[511] = 0xA5;  // the checksum byte never reads as a counter
  return page;
}

TEST(PhyErrorLog, SataCounters) {
  PhysicalDevice d = drive(1, "  SN-123 \n");
  std::string text =
      shown(sataPage({0, 0, 0, 0}, {{0x01, 0x10, 0x05, 0x00},                // 0x001, one word: 5
                                    {0x0A, 0x20, 0xFF, 0xFF, 0xFF, 0xFF},    // 0x00A, two words: -1
                                    {0x0E, 0x10, 0x02, 0x00},                // 0x00E has no text
                                    {0x00, 0x4C, 1, 2, 3, 4, 5, 6, 7, 8}}),  // 0xC00, four words
            true, [&] { printSATAPhyErrorLog(&d); });
  EXPECT_GOLDEN(text, "velkor/display/sata_phy_log.txt");
  EXPECT_EQ(text.find("Reserved"), std::string::npos);
}

TEST(PhyErrorLog, SataEdges) {
  PhysicalDevice d = drive(6, "none");
  std::string sizeZero =
      shown(sataPage({0, 0, 0, 0}, {{0x01, 0x00, 5, 0}}), false, [&] { printSATAPhyErrorLog(&d); });
  const std::string header = "ID      Size     Value  Description\n";
  EXPECT_EQ(sizeZero.substr(sizeZero.size() - header.size()), header);
  EXPECT_EQ(sizeZero.find("Serial number"), std::string::npos);
  std::string reserved =
      shown(sataPage({1, 0, 0, 0x80}, {}), false, [&] { printSATAPhyErrorLog(&d); });
  EXPECT_NE(reserved.find("[Reserved: 0x01 0x00 0x00 0x80]\n\n"), std::string::npos);
  // A short page: a counter that does not lie wholly inside is not read.
  std::string cut = shown({0, 0, 0, 0, 0x01, 0x20, 0x07}, false, [&] { printSATAPhyErrorLog(&d); });
  EXPECT_EQ(cut.find("0x0001"), std::string::npos);
}

std::vector<unsigned char> sasParameter(unsigned char protocol, unsigned char length) {
  std::vector<unsigned char> p(4 + length, 0);
  p[1] = 1;  // relative target port 1
  p[3] = length;
  if (length == 0) return p;
  p[4] = protocol;
  p[6] = 2;
  p[7] = 1;
  p[9] = 0;
  p[12] = 0x11;  // end device, power on
  p[13] = 0x2A;  // reason hard reset, 6 Gbit/s
  p[14] = 0x00;
  p[15] = 0x08;  // SSP target
  for (int i = 0; i < 8; ++i) p[16 + i] = static_cast<unsigned char>(0x50 + i);
  for (int i = 0; i < 8; ++i) p[24 + i] = static_cast<unsigned char>(0xA0 + i);
  p[32] = 4;
  p[43] = 9;
  p[44] = 0xFF, p[45] = 0xFF, p[46] = 0xFF, p[47] = 0xFF;
  return p;
}

std::vector<unsigned char> sasPage(std::vector<std::vector<unsigned char>> parameters) {
  std::vector<unsigned char> page(4, 0);
  page[0] = 0x18;
  for (auto& p : parameters) page.insert(page.end(), p.begin(), p.end());
  size_t length = page.size() - 4;
  page[2] = static_cast<unsigned char>(length >> 8);
  page[3] = static_cast<unsigned char>(length);
  return page;
}

TEST(PhyErrorLog, SasPortPage) {
  PhysicalDevice d = drive(4, "SAS-SN");
  bool valid = false;
  std::string text = shown(sasPage({sasParameter(6, 0), sasParameter(7, 0x34)}), true,
                           [&] { valid = printSASPhyErrorLog(&d); });
  EXPECT_TRUE(valid);
  EXPECT_GOLDEN(text, "velkor/display/sas_phy_log.txt");
  EXPECT_NE(text.find("SSP - 0  STP - 0  SMP - 0\n"), std::string::npos);
  EXPECT_NE(text.find("SSP - 1  STP - 0  SMP - 0\n"), std::string::npos);
  std::string invalid =
      shown(sasPage({sasParameter(4, 0x34)}), false, [&] { valid = printSASPhyErrorLog(&d); });
  EXPECT_FALSE(valid);
  EXPECT_NE(invalid.find("\nProtocol identifier is invalid\n\n"), std::string::npos);
  EXPECT_EQ(invalid.find("Relative Target Port ID"), std::string::npos);
}

TEST(PhyErrorLog, TextsAndCommandBlocks) {
  char buf[40];
  EXPECT_STREQ(getAttachedDeviceReasonString(10, buf), "Reserved [0xa]");
  EXPECT_STREQ(getAttachedDeviceTypeString(4, buf), "Reserved [4]");
  EXPECT_STREQ(getDescFromID(0x10009), "Transition from drive PHYRDY to drive PHYRDYn\n")
      << "the low 16 bits name the counter";
  EXPECT_STREQ(getDescFromID(0x1009), "Unknown");
  Buffer sata = sataPhyEventCounterCdb();
  const unsigned char expectedSata[] = {0xA1, 0x08, 0x0A, 0, 1, 0x11, 0, 0, 0, 0x2F, 0, 0};
  ASSERT_EQ(sata.getLength(), sizeof expectedSata);
  EXPECT_EQ(std::memcmp(sata.getData(), expectedSata, sizeof expectedSata), 0);
  Buffer sas = sasProtocolPortPageCdb();
  const unsigned char expectedSas[] = {0x4D, 0, 0x58, 0, 0, 0, 0, 0x02, 0, 0};
  ASSERT_EQ(sas.getLength(), sizeof expectedSas);
  EXPECT_EQ(std::memcmp(sas.getData(), expectedSas, sizeof expectedSas), 0);
}

}  // namespace
}  // namespace velkor::cli

#include "velkor/cli/display/SmpPrinter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"

namespace velkor::cli {
namespace {

Buffer frame(std::vector<unsigned char> bytes) { return Buffer(bytes.size(), bytes.data()); }

// What a printer wrote to the display stream.
template <typename F>
std::string shown(F print) {
  StringDisplayStream s;
  CONFIGOUT = &s;
  print();
  CONFIGOUT = standardOutputStream();
  return s.text();
}

std::vector<unsigned char> sequence(size_t n) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(0x41 + i);
  return v;
}

TEST(SmpPrinter, RawDumps) {
  Buffer twenty = frame(sequence(20));
  std::string standard = shown([&] { printSMPRawData(twenty, false); });
  std::string header =
      "RAW DATA:\n---------\nByte  00 01 02 03 04 05 06 07 - 08 09 10 11 12 13 14 15 \n\n";
  EXPECT_EQ(standard, header +
                          "00:   41 42 43 44 45 46 47 48 - 49 4a 4b 4c 4d 4e 4f 50 \n"
                          "10:   51 52 53 54 \n");
  EXPECT_EQ(shown([&] { printSMPRawData(frame({1, 0xab, 0xff}), true); }), "01 ab ff ");
  std::string ascii = shown([&] { printSMPRawDataWithAscii(twenty); });
  EXPECT_EQ(ascii, header +
                       "00:   41 42 43 44 45 46 47 48 - 49 4a 4b 4c 4d 4e 4f 50    "
                       "A B C D E F G H I J K L M N O P \n"
                       "10:   51 52 53 54 " +
                       std::string(38, ' ') + "   Q R S T \n");
  EXPECT_EQ(shown([&] { printSMPRawData(Buffer(), false); }), header);
}

std::vector<unsigned char> discover(unsigned rate, unsigned type, unsigned initiator,
                                    unsigned target, bool virtualPhy) {
  std::vector<unsigned char> f(56, 0);
  f[0] = 0x41;
  f[1] = 0x10;
  f[9] = 4;
  f[12] = static_cast<unsigned char>(type);
  f[13] = static_cast<unsigned char>(rate);
  f[14] = static_cast<unsigned char>(initiator);
  f[15] = static_cast<unsigned char>(target);
  for (int i = 0; i < 8; ++i) f[24 + i] = static_cast<unsigned char>(0x50 + i * 0x11);
  f[43] = virtualPhy ? 0x80 : 0;
  return f;
}

TEST(SmpPrinter, DiscoverRatesAndDeviceTypes) {
  struct Case {
    unsigned rate, type, initiator, target;
    bool virtualPhy;
    const char* rateLine;
    const char* typeLine;
  } cases[] = {
      {8, 0x10, 0, 8, false, "1.5 Gbps", "SAS"},
      {9, 0x10, 0, 1, false, "3 Gbps", "SATA"},
      {10, 0x10, 0x0A, 8, true, "6 Gbps", "VIRTUAL SAS PHY"},
      {11, 0x10, 0x0A, 1, true, "12 Gbps", "VIRTUAL SATA PHY"},
      {12, 0x20, 0, 2, false, "22.5 Gbps", "EXPANDER"},
      {0xD, 0x30, 0, 0, false, nullptr, nullptr},
      {0, 0x10, 0, 8, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::string text = shown([&] {
      printSMPDiscoverFunctionResponse(
          frame(discover(c.rate, c.type, c.initiator, c.target, c.virtualPhy)), false, false);
    });
    EXPECT_NE(text.find("Attached SAS Address              : 5061728394A5B6C7\n"),
              std::string::npos);
    std::string rate =
        std::string("Negotiated Logical Link Rate      : ") + (c.rateLine ? c.rateLine : "") + "\n";
    EXPECT_EQ(text.find(rate) != std::string::npos, c.rateLine != nullptr) << c.rate;
    EXPECT_EQ(text.find("Negotiated") != std::string::npos, c.rateLine != nullptr) << c.rate;
    std::string type =
        std::string("Attached Device Type              : ") + (c.typeLine ? c.typeLine : "") + "\n";
    EXPECT_EQ(text.find(type) != std::string::npos, c.typeLine != nullptr) << c.rate;
    EXPECT_EQ(text.find("Attached Device Type") != std::string::npos, c.typeLine != nullptr);
  }
}

TEST(SmpPrinter, DecodedFramesAgainstGolden) {
  std::vector<unsigned char> general(32, 0);
  general[0] = 0x41;
  general[9] = 36;
  std::vector<unsigned char> manufacturer(60, 0);
  const char* text = "VENDOR  PRODUCT-NAME-16 REV1COMPVEND";
  std::memcpy(manufacturer.data() + 12, text, std::strlen(text));
  manufacturer[48] = 0x12;
  manufacturer[49] = 0x0a;
  manufacturer[50] = 0x03;
  std::vector<unsigned char> errors(28, 0);
  errors[9] = 7;
  errors[15] = 5;                                                              // 5
  errors[16] = 0xFF, errors[17] = 0xFF, errors[18] = 0xFF, errors[19] = 0xFE;  // -2
  errors[22] = 1;                                                              // 256
  std::string all = shown([&] {
    printSMPResponse(0x00, frame(general), false, false);
    printSMPResponse(0x01, frame(manufacturer), true, true);
    printSMPResponse(0x11, frame(errors), false, false);
    printSMPResponse(0x11, frame(errors), false, true);
    printSMPResponse(0x42, frame({9, 8, 7}), false, true);
    // A frame cut short decodes as far as it reaches.
    printSMPResponse(0x10, frame({0x41, 0x10, 0, 0}), false, false);
  });
  EXPECT_GOLDEN(all, "velkor/display/smp_responses.txt");
}

TEST(SmpPrinter, Validation) {
  struct Case {
    std::vector<unsigned char> bytes;
    int result;
    const char* text;
  } cases[] = {
      {{}, 0, "\nThe SMP Command Failed\n"},
      {{0x41, 0x10, 0x00, 0}, 1, ""},
      {{0x41, 0x10, 0x03, 0}, 0, "\nInvalid Request Frame Length\n"},
      {{0x41, 0x10, 0x10, 0}, 0, "\nThe PHY Identifier does not exist\n"},
      {{0x41, 0x10, 0x16, 0}, 0, "\nThis PHY is Vacant\n"},
      {{0x41, 0x10, 0x02, 0}, 0, "\nThe SMP Command Failed\n"},
      {{0x41, 0x10}, 0, "\nThe SMP Command Failed\n"},  // no function result
  };
  for (const Case& c : cases) {
    int r = -1;
    std::string text = shown([&] { r = validateSMPResponse(frame(c.bytes)); });
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace velkor::cli

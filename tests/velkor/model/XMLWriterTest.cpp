#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "XmlCheck.h"
#include "velkor/model/CSVWriter.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/support/Addr.h"

using modeltest::Node;
using modeltest::xmlTree;

namespace {

std::string attr(const std::function<void(XMLWriter&)>& call) {
  char* text = nullptr;
  XMLWriter w(&text);
  call(w);
  return text ? std::string(text) : std::string();
}

struct ValueCase {
  const char* what;
  std::function<void(XMLWriter&)> call;
  const char* expected;
};

}  // namespace

TEST(XMLWriter, ValueFormsAndEscaping) {
  const std::vector<ValueCase> cases = {
      {"int", [](XMLWriter& w) { w.writeInt("n", -5); }, " n=\"-5\""},
      {"short sign-extends", [](XMLWriter& w) { w.writeShort("n", -1); }, " n=\"-1\""},
      {"long is 32-bit", [](XMLWriter& w) { w.writeLong("n", 0x100000001L); }, " n=\"1\""},
      {"ulong is 32-bit", [](XMLWriter& w) { w.writeULong("n", 0x7FFFFFFFUL); },
       " n=\"2147483647\""},
      {"uint hex", [](XMLWriter& w) { w.writeUIntHex("n", 255); }, " n=\"0xff\""},
      {"float", [](XMLWriter& w) { w.writeFloat("n", 1.5f); }, " n=\"1.500000\""},
      {"three decimals", [](XMLWriter& w) { w.writeDoubleToThreeDecimal("n", 2.0); },
       " n=\"2.000\""},
      {"u64 full width", [](XMLWriter& w) { w.writeU64("n", 18446744073709551615ULL); },
       " n=\"18446744073709551615\""},
      {"i64 minimum", [](XMLWriter& w) { w.writeI64("n", INT64_MIN); },
       " n=\"-9223372036854775808\""},
      {"bool", [](XMLWriter& w) { w.writeBool("n", false); }, " n=\"false\""},
      {"null text", [](XMLWriter& w) { w.writeString("n", nullptr); }, " n=\"Not Applicable\""},
      {"empty text", [](XMLWriter& w) { w.writeUnformattedString("n", ""); },
       " n=\"Not Applicable\""},
      {"entities", [](XMLWriter& w) { w.writeString("n", "a<b&\"c'"); },
       " n=\"a&lt;b&amp;&quot;c&apos;\""},
      {"tab is DELIM", [](XMLWriter& w) { w.writeString("n", "x\ty"); }, " n=\"xDELIMy\""},
      {"high bytes copied", [](XMLWriter& w) { w.writeString("n", "\xC3\xA9"); },
       " n=\"\xC3\xA9\""},
      {"slash escaped", [](XMLWriter& w) { w.writeSlashEscapedString("n", "a\\b\"c"); },
       " n=\"a\\\\b\"c\""},
      {"char entity only", [](XMLWriter& w) { w.writeChar("n", '&'); }, " n=\"&amp;\""},
      {"binary",
       [](XMLWriter& w) {
         const unsigned char b[] = {0x00, 0xAB, 0x10};
         w.writeBinary("n", b, 3);
       },
       " n=\"00 ab 10\""},
      {"binary empty", [](XMLWriter& w) { w.writeBinary("n", nullptr, 0); }, " n=\"\""},
      {"raw empty", [](XMLWriter& w) { w.writeRawString(""); }, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(attr(c.call), c.expected) << c.what;
}

TEST(XMLWriter, AsciiStringClearsTopBitsInCallersText) {
  char text[] = "\xC1";
  EXPECT_EQ(attr([&](XMLWriter& w) { w.writeASCIIString("n", text); }), " n=\"A\"");
  EXPECT_STREQ(text, "A");
  char empty[] = "";
  EXPECT_EQ(attr([&](XMLWriter& w) { w.writeASCIIString("n", empty); }), " n=\"\"");
}

TEST(XMLWriter, BufferGrowsOnItsSchedule) {
  char* text = nullptr;
  XMLWriter w(&text);
  w.writeRawString("x");
  EXPECT_EQ(w.getBuffSize(), 512u);
  EXPECT_EQ(w.getStrSize(), 1u);

  char* text2 = nullptr;
  XMLWriter w2(&text2);
  w2.writeRawString(std::string(600, 'y').c_str());
  EXPECT_EQ(w2.getBuffSize(), 602u);

  // From 512: doubling up to 65536, then steps of 65536.
  std::vector<unsigned long> seen;
  std::string chunk(100, 'z');
  while (w.getBuffSize() < 262144) {
    unsigned long before = w.getBuffSize();
    w.writeRawString(chunk.c_str());
    if (w.getBuffSize() != before) seen.push_back(w.getBuffSize());
  }
  const std::vector<unsigned long> expected = {1024,  2048,  4096,   8192,   16384,
                                               32768, 65536, 131072, 196608, 262144};
  EXPECT_EQ(seen, expected);
  // The caller's pointer follows every reallocation and holds the whole text.
  EXPECT_EQ(std::strlen(text), w.getStrSize());
  EXPECT_EQ(text[0], 'x');
}

TEST(XMLWriter, FreesTheCallersBufferAtFirstAppend) {
  char* text = new char[4];
  text[0] = '\0';
  {
    XMLWriter w(&text);
    w.writeRawString("abc");  // the sanitizer reports a leak if the old buffer is kept
    EXPECT_STREQ(text, "abc");
  }
}

TEST(XMLWriter, AddressForms) {
  Addr2 a(KESTLIB_TYPE_VELK, 1, 0x7FFFFFFF, 2, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFFFFFFFFFFULL, 3,
          0x7FFFFFFF);
  EXPECT_EQ(attr([&](XMLWriter& w) { w.writeAddr2(a); }),
            " kestlibType=\"9\" controllerID=\"1\" logicalDriveID=\"2\" itemID=\"3\"");
  EXPECT_EQ(attr([&](XMLWriter& w) { w.writeObject(static_cast<const Addr&>(a)); }),
            "<Addr controllerID=\"1\" logicalDriveID=\"2\" itemID=\"3\"/>");
  EXPECT_EQ(attr([&](XMLWriter& w) { w.writeAddr2All(a); }),
            " kestlibType=\"9\" controllerID=\"1\" arrayID=\"2147483647\" logicalDriveID=\"2\""
            " channelID=\"2147483647\" deviceID=\"2147483647\" chunkID=\"9223372036854775807\""
            " itemID=\"3\" phyID=\"2147483647\"");
}

TEST(XMLWriter, TreeLayout) {
  Node root("Root");
  auto* parent = new Node("Parent");
  auto* leaf = new Node("Leaf");
  leaf->hasValue = true;
  leaf->value = 7;
  parent->addChild(leaf);
  root.addChild(parent);
  root.addChild(new Node("Other"));
  EXPECT_EQ(xmlTree(root),
            "<Root typeName=\"Root\" attachmentType=\"none\">\n"
            "    <Parent typeName=\"Parent\" attachmentType=\"none\">\n"
            "        <Leaf typeName=\"Leaf\" attachmentType=\"none\" a=\"7\"/>\n"
            "    </Parent>\n"
            "    <Other typeName=\"Other\" attachmentType=\"none\"/>\n"
            "</Root>\n");
  EXPECT_EQ(modeltest::xmlProblem(xmlTree(root)), "");
  root.deleteAllChildren();
}

TEST(XMLWriter, SavedFormLeavesOutPhysConnectorsAndEnclosureDevices) {
  Node drive("HardDrive");
  drive.addChild(new Node("SASPhy"));
  drive.addChild(new Node("SASPhy"));
  // The drive still counts as having children, so it is an open/close pair.
  EXPECT_EQ(xmlTree(drive, true),
            "<HardDrive typeName=\"HardDrive\">\n"
            "</HardDrive>\n");
  Node phy("SASPhy");
  EXPECT_EQ(xmlTree(phy, true), "");
  drive.deleteAllChildren();
}

TEST(XMLWriter, SavedFormKeepsEmptyTextsEmpty) {
  class Named : public Node {
   public:
    Named() : Node("LogicalDrive") {}
    void writeToXML(Writer* w) const override {
      RaidObject::writeToXML(w);
      w->writeString("name", "");
    }
  } ld;
  // A replay must not turn an unnamed logical drive into "Not Applicable".
  EXPECT_EQ(xmlTree(ld, true), "<LogicalDrive typeName=\"LogicalDrive\" name=\"\"/>\n");
}

TEST(XMLWriter, LargeDocumentIsLinearAndComplete) {
  Node root("Root");
  for (int i = 0; i < 20000; ++i) {
    auto* n = new Node("Item");
    n->hasValue = true;
    n->value = i;
    root.addChild(n, 1u << 30);  // appended
  }
  std::string text = xmlTree(root);
  EXPECT_GT(text.size(), 1000000u);
  EXPECT_NE(text.find("a=\"19999\"/>\n</Root>\n"), std::string::npos);
  root.deleteAllChildren();
}

TEST(CSVWriter, ValuesEachFollowedByAComma) {
  char* text = nullptr;
  CSVWriter w(&text);
  w.writeInt(-5);
  w.writeUInt(7);
  w.writeU64(1ULL << 40);
  w.writeULong(0x100000003UL);  // the 32-bit conversion
  w.writeRawString("");
  w.writeRawString("\n");
  EXPECT_STREQ(text, "-5,7,1099511627776,3,\n");
  EXPECT_EQ(w.getBuffSize(), 512u);
  EXPECT_TRUE(w.isInstanceOf("CSVWriter"));
  EXPECT_FALSE(w.isInstanceOf("XMLWriter"));
}

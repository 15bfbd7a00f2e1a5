#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "velkor/model/JSONWriter.h"

using modeltest::jsonTree;
using modeltest::Node;

namespace {

std::string members(const std::function<void(JSONWriter&)>& call) {
  char* text = nullptr;
  JSONWriter w(&text);
  call(w);
  return std::string(text);
}

// Parses strictly: throws on anything that is not one valid JSON document.
nlohmann::json strict(const std::string& text) { return nlohmann::json::parse(text); }

struct MemberCase {
  const char* what;
  std::function<void(JSONWriter&)> call;
  const char* expected;
};

}  // namespace

TEST(JSONWriter, MemberForms) {
  const std::vector<MemberCase> cases = {
      {"int", [](JSONWriter& w) { w.writeInt("n", -5); }, "\"n\":-5,"},
      {"ulong 32-bit", [](JSONWriter& w) { w.writeULong("n", 0x1FFFFFFFFUL); },
       "\"n\":4294967295,"},
      {"u64 as string", [](JSONWriter& w) { w.writeU64("n", 5); }, "\"n\":\"5\","},
      {"i64 as string", [](JSONWriter& w) { w.writeI64("n", -5); }, "\"n\":\"-5\","},
      {"bool", [](JSONWriter& w) { w.writeBool("n", true); }, "\"n\":true,"},
      {"double", [](JSONWriter& w) { w.writeDouble("n", 0.25); }, "\"n\":0.250000,"},
      {"hex as a quoted string", [](JSONWriter& w) { w.writeUIntHex("n", 255); },
       "\"n\":\"0xff\","},
      {"string keeps tab and line feed escaped, doubles backslash",
       [](JSONWriter& w) { w.writeString("n", "a\tb\nc\\d"); }, "\"n\":\"a\\tb\\nc\\\\d\","},
      {"string markup characters stay, quote escaped",
       [](JSONWriter& w) { w.writeString("n", "R&D <x> 'y' \"z\""); },
       "\"n\":\"R&D <x> 'y' \\\"z\\\"\","},
      {"string other control byte", [](JSONWriter& w) { w.writeString("n", "a\x01"); },
       "\"n\":\"a\\u0001\","},
      {"empty string", [](JSONWriter& w) { w.writeString("n", ""); }, "\"n\":\"\","},
      {"unformatted escaped per JSON",
       [](JSONWriter& w) { w.writeUnformattedString("n", "a\"b\\c\n"); },
       "\"n\":\"a\\\"b\\\\c\\n\","},
      {"unformatted invalid UTF-8 byte",
       [](JSONWriter& w) { w.writeUnformattedString("n", "\xFF"); }, "\"n\":\"\\u00ff\","},
      {"unformatted valid UTF-8 kept",
       [](JSONWriter& w) { w.writeUnformattedString("n", "\xC3\xA9"); }, "\"n\":\"\xC3\xA9\","},
      {"slash escaped", [](JSONWriter& w) { w.writeSlashEscapedString("n", "a\\b"); },
       "\"n\":\"a\\\\b\","},
      {"binary",
       [](JSONWriter& w) {
         const unsigned char b[] = {1, 0xfe};
         w.writeBinary("n", b, 2);
       },
       "\"n\":\"01 fe\","},
      {"header", [](JSONWriter& w) { w.writeJsonHeader(); }, "\"Glimora\":\"JSON\","},
  };
  for (const auto& c : cases) EXPECT_EQ(members(c.call), c.expected) << c.what;
}

TEST(JSONWriter, DeviceTextsCannotBreakTheDocument) {
  // Texts as a device might report them: quotes, backslashes, control bytes.
  const char* nasty[] = {"ab\"c", "\\", "\x1b[2J", "x\",\"injected\":\"1", "\xC0\xAF"};
  for (const char* t : nasty) {
    std::string doc = "{" + members([&](JSONWriter& w) {
                        w.writeUnformattedString("v", t);
                        char copy[64];
                        std::snprintf(copy, sizeof copy, "%s", t);
                        w.writeASCIIString("w", copy);
                        w.writeString("s", t);
                      });
    doc.back() = '}';
    nlohmann::json j;
    ASSERT_NO_THROW(j = strict(doc)) << doc;
    EXPECT_EQ(j.size(), 3u) << doc;
    EXPECT_EQ(j["v"].get<std::string>().size() > 0, true);
  }
  auto j = strict("{\"v\":\"" + std::string("") + "\"}");
  EXPECT_TRUE(j.is_object());
}

TEST(JSONWriter, LoneLeaf) {
  Node leaf("Name");
  leaf.hasValue = true;
  leaf.value = 1;
  EXPECT_EQ(jsonTree(leaf),
            "{\"Name\":{\"typeName\":\"Name\",\"attachmentType\":\"none\",\"a\":1 }}");
}

TEST(JSONWriter, RunsOfChildrenBecomeArrays) {
  Node p("P");
  p.addChild(new Node("A"));
  p.addChild(new Node("A"));
  p.addChild(new Node("B"));
  std::string text = jsonTree(p);
  EXPECT_EQ(text,
            "{\"P\":{\"typeName\":\"P\",\"attachmentType\":\"none\","
            "\"A\":[{\"typeName\":\"A\",\"attachmentType\":\"none\" },"
            "{\"typeName\":\"A\",\"attachmentType\":\"none\" }],"
            "\"B\":[{\"typeName\":\"B\",\"attachmentType\":\"none\" }]}}");
  auto j = strict(text);
  EXPECT_EQ(j["P"]["A"].size(), 2u);
  p.deleteAllChildren();
}

TEST(JSONWriter, OneElementNameIsOneMemberEvenWhenSplit) {
  // Two classes written under one element name, with another class between
  // them: still one "Channel" array, so no member is lost to a duplicate.
  Node p("P");
  p.addChild(new Node("SASChannel", "Channel"));
  p.addChild(new Node("Alerts"));
  p.addChild(new Node("SATAChannel", "Channel"));
  std::string text = jsonTree(p);
  auto j = strict(text);
  ASSERT_TRUE(j["P"].contains("Channel"));
  EXPECT_EQ(j["P"]["Channel"].size(), 2u);
  EXPECT_EQ(j["P"]["Channel"][1]["typeName"], "SATAChannel");
  EXPECT_EQ(j["P"]["Alerts"].size(), 1u);
  // nlohmann keeps the last duplicate; count the key in the text itself.
  size_t count = 0;
  for (size_t pos = 0; (pos = text.find("\"Channel\":", pos)) != std::string::npos; ++pos) ++count;
  EXPECT_EQ(count, 1u);
  p.deleteAllChildren();
}

TEST(JSONWriter, SavedFormLeavesOutPhysWithoutSeparators) {
  Node drive("HardDrive");
  drive.addChild(new Node("SASPhy"));
  EXPECT_EQ(jsonTree(drive, true), "{\"HardDrive\":{\"typeName\":\"HardDrive\" }}");
  Node phy("SASPhy");
  EXPECT_EQ(jsonTree(phy, true), "");
  drive.deleteAllChildren();
}

TEST(JSONWriter, WriteObjectNamesItOnce) {
  Node n("Thing");
  EXPECT_EQ(members([&](JSONWriter& w) { w.writeObject(&n); }),
            "\"Thing\":{\"typeName\":\"Thing\",\"attachmentType\":\"none\"},");
}

TEST(JSONWriter, DocumentsBeyondTenMebibytesGrow) {
  Node root("Root");
  for (int i = 0; i < 200000; ++i) {
    auto* n = new Node("Item");
    n->hasValue = true;
    n->value = i;
    root.addChild(n, 1u << 30);
  }
  char* text = nullptr;
  JSONWriter w(&text);
  w.writeTree(&root);
  EXPECT_GT(w.getLength(), 10485760u);
  EXPECT_GE(w.getBuffSize(), w.getLength() + 1);
  auto j = strict(text);
  EXPECT_EQ(j["Root"]["Item"].size(), 200000u);
  EXPECT_EQ(j["Root"]["Item"][199999]["a"], 199999);
  root.deleteAllChildren();
}

TEST(JSONWriter, ParseJSONString) {
  const char* text = "\"a\":1,\"b\":\"x\",,\"c\":true";
  EXPECT_EQ(JSONWriter::parseJSONString(text, "b").value_or("?"), ":\"x\"");
  EXPECT_EQ(JSONWriter::parseJSONString(text, "c").value_or("?"), ":true");
  EXPECT_FALSE(JSONWriter::parseJSONString(text, "d").has_value());
  EXPECT_FALSE(JSONWriter::parseJSONString(nullptr, "a").has_value());
}

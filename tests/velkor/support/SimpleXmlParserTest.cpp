#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/XmlAttributeList.h"

namespace {

struct Token {
  int flags;
  std::string element, name, value;
  bool hasValue;
  bool operator==(const Token& o) const {
    return flags == o.flags && element == o.element && name == o.name && value == o.value &&
           hasValue == o.hasValue;
  }
};

std::ostream& operator<<(std::ostream& os, const Token& t) {
  return os << "{" << t.flags << " " << t.element << " " << t.name << "=" << t.value << "}";
}

std::string orEmpty(const char* s) { return s == nullptr ? std::string() : std::string(s); }

std::vector<Token> tokens(std::string text) {
  SimpleXmlParser p(text.data(), text.size());
  std::vector<Token> out;
  while (p.parseNext()) {
    out.push_back({p.getFlags(), orEmpty(p.getElementName()), orEmpty(p.getAttributeName()),
                   orEmpty(p.getAttributeValue()), p.getAttributeValue() != nullptr});
  }
  return out;
}

constexpr int S = SimpleXmlParser::kElementStart;
constexpr int A = SimpleXmlParser::kAttribute;
constexpr int E = SimpleXmlParser::kEmptyElement;
constexpr int X = SimpleXmlParser::kElementEnd;

}  // namespace

TEST(SimpleXmlParserTest, TokenStreams) {
  struct Case {
    const char* text;
    std::vector<Token> expected;
  };
  const Case cases[] = {
      {"<a x=\"1\" y='2'/>",
       {{S | A, "a", "x", "1", true}, {A, "a", "y", "2", true}, {E | X, "a", "", "", false}}},
      {"<a>text</a>", {{S, "a", "", "", false}, {X, "a", "", "", false}}},
      {"<a/>", {{S | E | X, "a", "", "", false}}},
      {"<a b><c/>", {{S | A, "a", "b", "", false}, {S | E | X, "c", "", "", false}}},
      {"<a b/>", {{S | A, "a", "b", "", false}, {E | X, "a", "", "", false}}},
      {"<a b c=\"3\">", {{S | A, "a", "b", "", false}, {A, "a", "c", "3", true}}},
      {"<a  x = \"1\" >\n <b z=\"\"/>\r\n</a >",
       {{S | A, "a", "x", "1", true},
        {S | A, "b", "z", "", true},
        {E | X, "b", "", "", false},
        {X, "a", "", "", false}}},
      {"<System><Controller controllerID=\"0\"></Controller></System>",
       {{S, "System", "", "", false},
        {S | A, "Controller", "controllerID", "0", true},
        {X, "Controller", "", "", false},
        {X, "System", "", "", false}}},
      // Texts that end inside a tag.
      {"<a", {}},
      {"<a ", {{S, "a", "", "", false}}},
      {"<a x=\"1", {{S | A, "a", "x", "", false}}},
      {"<a x=", {{S | A, "a", "x", "", false}}},
      {"<a x", {}},
      {"</a", {}},
      {"no tags at all", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tokens(c.text), c.expected) << c.text;
  }
}

TEST(SimpleXmlParserTest, EntitiesAreDecodedInValues) {
  auto t =
      tokens("<LogicalDrive name=\"R&amp;D &lt;1&gt; &quot;q&quot; &apos;s&apos; &amp;amp; &x\"/>");
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].value, "R&D <1> \"q\" 's' &amp; &x");
}

TEST(SimpleXmlParserTest, MalformedInputThrowsWithCharacterAndOffset) {
  struct Case {
    const char* text;
    char character;
    unsigned long offset;
  };
  const Case cases[] = {
      {"<a b=c>", 'c', 5}, {"<a/ >", '/', 2}, {"<a x=\"1\" / >", '/', 9}, {"<a b= >", '>', 6}};
  for (const auto& c : cases) {
    std::string text = c.text;
    SimpleXmlParser p(text.data(), text.size());
    try {
      while (p.parseNext()) {
      }
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const SimpleXmlException& e) {
      EXPECT_EQ(e.character, c.character) << c.text;
      EXPECT_EQ(e.offset, c.offset) << c.text;
    }
  }
}

TEST(SimpleXmlParserTest, TextIsCutInPlace) {
  std::string text = "<a x=\"1\"/>";
  SimpleXmlParser p(text.data(), text.size());
  while (p.parseNext()) {
  }
  EXPECT_EQ(text, std::string("\0a\0x\0\"1\0\0>", 10));
}

TEST(SimpleXmlParserTest, NumberConversions) {
  struct Case {
    const char* value;
    unsigned long ulong;
    long slong;
    unsigned long long u64;
    double dbl;
  };
  const Case cases[] = {
      {"0x1F", 31, 31, 31, 0},
      {"0X1F", 0, 0, 0, 0},
      {"42", 42, 42, 42, 42},
      {"-3", static_cast<unsigned long>(-3), -3, static_cast<unsigned long long>(-3), -3},
      {"18446744073709551615", 18446744073709551615ul, 9223372036854775807l,
       18446744073709551615ull, 18446744073709551615.0},
      {"2.5", 2, 2, 2, 2.5},
  };
  for (const auto& c : cases) {
    std::string text = std::string("<a v=\"") + c.value + "\"/>";
    SimpleXmlParser p(text.data(), text.size());
    ASSERT_TRUE(p.parseNext());
    EXPECT_EQ(p.getULONG(), c.ulong) << c.value;
    EXPECT_EQ(p.getLONG(), c.slong) << c.value;
    EXPECT_EQ(p.getULONGLONG(), c.u64) << c.value;
    EXPECT_EQ(p.getLONGLONG(), static_cast<long long>(c.slong)) << c.value;
    if (c.dbl != 0) {
      EXPECT_DOUBLE_EQ(p.getDOUBLE(), c.dbl) << c.value;
    }
  }
  std::string noValue = "<a v>";
  SimpleXmlParser p(noValue.data(), noValue.size());
  ASSERT_TRUE(p.parseNext());
  EXPECT_EQ(p.getULONG(), 0u);
  EXPECT_EQ(p.getDOUBLE(), 0.0);
}

TEST(SimpleXmlParserTest, DetachedAndInvalidated) {
  SimpleXmlParser none;
  EXPECT_FALSE(none.parseNext());
  std::string text = "<a/><b/>";
  SimpleXmlParser p(text.data(), text.size());
  ASSERT_TRUE(p.parseNext());
  EXPECT_EQ(p.invalidate(), 0);
  EXPECT_FALSE(p.parseNext());
}

TEST(XmlAttributeListTest, AppendLookupAndConversions) {
  XmlAttributeList_C list(2, 0);
  list.Append(nullptr, "x");
  list.Append("n", nullptr);
  list.Append("big", "18446744073709551615");
  list.Append("neg", "-5");
  list.Append("t1", "true");
  list.Append("t2", "TRUE");
  list.Append("t3", "1");
  list.Append("f1", "yes");
  list.Append("neg", "7");  // a later duplicate is never seen
  EXPECT_EQ(list.GetCount(), 8u);
  EXPECT_STREQ(list.GetValue("n"), "");
  EXPECT_STREQ(list.GetValue("missing"), "");
  EXPECT_STREQ(list.GetValue(size_t{99}), "");
  EXPECT_EQ(list.GetName(size_t{99}), nullptr);
  EXPECT_STREQ(list.GetName(size_t{1}), "big");
  EXPECT_TRUE(list.Exists("neg"));
  EXPECT_FALSE(list.Exists("NEG"));
  EXPECT_EQ(list.GetLong("neg"), -5);
  EXPECT_EQ(list.GetI64("neg"), -5);
  EXPECT_EQ(list.GetU64("big"), 18446744073709551615ull);  // exact, not through a double
  EXPECT_EQ(list.GetU64(size_t{1}), 18446744073709551615ull);
  EXPECT_EQ(list.GetULong("missing"), 0u);
  EXPECT_TRUE(list.GetBool("t1"));
  EXPECT_TRUE(list.GetBool("t2"));
  EXPECT_TRUE(list.GetBool("t3"));
  EXPECT_FALSE(list.GetBool("f1"));
  EXPECT_FALSE(list.GetBool("missing"));
}

TEST(XmlAttributeListTest, StorageGrowsInSteps) {
  ByRefArray_TC<SimpleXmlAttribute_S> array;
  array.setStep(4);
  array.AllocTo(5);
  EXPECT_EQ(array.Capacity(), 8u);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(array.Append({"n", "v"}));
  EXPECT_EQ(array.Capacity(), 12u);
  array.AllocTo(0);  // never below the count in use
  EXPECT_EQ(array.Capacity(), 12u);
  ByRefArray_TC<SimpleXmlAttribute_S> empty;
  empty.AllocTo(0);
  EXPECT_EQ(empty.Capacity(), 0u);
}

// Malformed and cut-off texts end the token stream or throw; they never read
// outside the text (the sanitizers watch every access).
TEST(SimpleXmlParserTest, ArbitraryTextsStayInsideTheBuffer) {
  const char alphabet[] = "<>/=\"' \tab&;x\n";
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 20000; ++round) {
    const size_t length = next() % 24;
    std::vector<char> text(length);
    for (char& c : text) c = alphabet[next() % (sizeof alphabet - 1)];
    // Exactly the text's bytes: no terminator after it.
    std::unique_ptr<char[]> exact(new char[length == 0 ? 1 : length]);
    std::copy(text.begin(), text.end(), exact.get());
    SimpleXmlParser p(exact.get(), length);
    int tokens = 0;
    try {
      while (p.parseNext() && tokens < 100) {
        ++tokens;
        if (p.getAttributeValue() != nullptr) (void)p.getULONG();
      }
    } catch (const SimpleXmlException& e) {
      EXPECT_LT(e.offset, length);
    }
    EXPECT_LT(tokens, 100);
  }
}

#include "tolmar/infra/Json.h"

#include <gtest/gtest.h>

namespace tolmar::json {
namespace {

TEST(JsonModelTest, ConversionsTurnElementsIntoTheRequestedKind) {
  UnknownElement element;
  EXPECT_NE(element.get<Null>(), nullptr);
  Object& object = element;
  EXPECT_TRUE(object.Empty());
  element["Status"];
  ASSERT_EQ(element.get<Object>()->Size(), 1u);
  EXPECT_NE(element.get<Object>()->Begin()->element.get<Null>(), nullptr);

  UnknownElement text = String("abc");
  Number& number = text;
  EXPECT_EQ(number.Value(), 0);
  EXPECT_EQ(text.get<String>(), nullptr);
}

TEST(JsonModelTest, MembersAreUniqueExceptLegacyMessages) {
  Object object;
  object["Status"] = "one";
  object["Status"] = "two";
  EXPECT_EQ(object.Size(), 1u);
  ::testing::internal::CaptureStderr();
  auto kept = object.Insert(Object::Member("Status", "three"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\nObject member already exists\n");
  EXPECT_EQ(kept->element.get<String>()->Value(), "two");
  EXPECT_EQ(object.Size(), 1u);

  // Each use appends; an earlier null message never captures a later value.
  object["Legacy Message"];
  object["Legacy Message"] = "b";
  object["Legacy Message"] = "c";
  ASSERT_EQ(object.Size(), 4u);
  auto it = object.Begin() + 1;
  EXPECT_NE(it->element.get<Null>(), nullptr);
  EXPECT_EQ((it + 1)->element.get<String>()->Value(), "b");
  EXPECT_EQ((it + 2)->element.get<String>()->Value(), "c");

  Object copy(object);
  EXPECT_EQ(copy.Size(), 4u);
  Object assigned;
  assigned = object;
  EXPECT_EQ(assigned.Size(), 4u);
}

TEST(JsonModelTest, ArraysGrowOnIndexAndCompareDeeply) {
  Array array;
  array[2] = 7;
  EXPECT_EQ(array.Size(), 3u);
  EXPECT_NE(array[0].get<Null>(), nullptr);

  Array one, two;
  one.Insert(1);
  two.Insert(2);
  EXPECT_NE(UnknownElement(one), UnknownElement(two));
  EXPECT_EQ(UnknownElement(Number(5, 0)), UnknownElement(Number(5, kSignedHex)));
  EXPECT_NE(UnknownElement(Number(5)), UnknownElement(Unsigned(5)));
  Object a, b;
  a["x"] = 1;
  b["x"] = 2;
  EXPECT_NE(UnknownElement(a), UnknownElement(b));

  UnknownElement self = a;
  UnknownElement& alias = self;
  self = alias;
  EXPECT_EQ(self, UnknownElement(a));
}

TEST(JsonModelTest, TextConversionShowsTrueValues) {
  struct Case {
    UnknownElement element;
    const char* text;
    int32_t kind;
  };
  const Case cases[] = {
      {Number(-1), "-1", 2},
      {Number(-1, kSignedHex), "0xFFFFFFFF", 2},
      {Number(255, kSignedHex), "0xFF", 2},
      {Number((1l << 32) + 5, kSignedHex), "0x5", 2},
      {Unsigned(~0ull, kUnsignedInteger), "18446744073709551615", 2},
      {Unsigned(0), "0.00", 2},
      {String("wrapped", kStringWrapped), "wrapped", 1},
      {Boolean(true), "true", 1},
      {Null(), "<Null>", 1},
      {Array(), "<Array>", 1},
      {Object(), "<Object>", 1},
  };
  for (const Case& c : cases) {
    ElementText t = toText(c.element);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.kind, c.kind) << c.text;
  }
}

}  // namespace
}  // namespace tolmar::json

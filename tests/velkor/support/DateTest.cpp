#include <gtest/gtest.h>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/support/Date.h"

// 2026-01-01 13:04:05 UTC on a machine one hour east of UTC.
class DateTest : public ::testing::Test {
 protected:
  DateTest() : seam_({.root = dir_.path().string()}) {
    seam_.os().nowSeconds = 1767225600 + 13 * 3600 + 4 * 60 + 5;
    seam_.os().minutesWest = -60;
  }
  testsupport::TempDir dir_;
  testsupport::ScopedFakeOs seam_;
};

TEST_F(DateTest, CurrentTimeInLocalFields) {
  Date now;
  EXPECT_EQ(now.getTime(), seam_.os().nowSeconds);
  EXPECT_EQ(now.getYear(), 126);
  EXPECT_EQ(now.getMonth(), 0);
  EXPECT_EQ(now.getDay(), 1);
  EXPECT_EQ(now.getHour(), 14);
  EXPECT_EQ(now.getMinutes(), 4);
  EXPECT_EQ(now.toString(), "Thu Jan  1 14:04:05 2026\n");
}

TEST_F(DateTest, ConstructorsClampAndNormalise) {
  struct Case {
    Date date;
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {
      {Date(1, 31, 120), 120, 2, 2, 14, 4, 5},           // 31 February 2020 is 2 March
      {Date(12, 1, 100), 100, 0, 1, 14, 4, 5},           // month above 11 becomes January
      {Date(12, 1, 100, 0, 0, 0), 100, 11, 1, 0, 0, 0},  // ... or December
      {Date(3, 0, 50, 24, 60, 61), 70, 3, 1, 23, 59, 59},
      {Date(4, 40, 99, 1, 2, 3), 99, 4, 31, 1, 2, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date.getYear(), c.year);
    EXPECT_EQ(c.date.getMonth(), c.month);
    EXPECT_EQ(c.date.getDay(), c.day);
    EXPECT_EQ(c.date.getHour(), c.hour);
    EXPECT_EQ(c.date.getMinutes(), c.minute);
    EXPECT_EQ(c.date.getSeconds(), c.second);
  }
  // Midnight local time one hour east of UTC is 23:00 UTC the day before.
  EXPECT_EQ(Date(11, 1, 100, 0, 0, 0).getTime(), 975628800 - 3600);
}

TEST_F(DateTest, SettersIgnoreValuesOutOfRange) {
  Date d(5, 15, 110, 10, 20, 30);
  const int64_t before = d.getTime();
  d.setDay(0);
  d.setDay(32);
  d.setMonth(12);
  d.setMonth(-1);
  d.setYear(69);
  d.setHour(24);
  d.setMinutes(60);
  d.setSeconds(-1);
  d.setTime(0);
  d.setTime(-5);
  EXPECT_EQ(d.getTime(), before);
  d.setDay(31);  // 31 June is 1 July
  EXPECT_EQ(d.getMonth(), 6);
  EXPECT_EQ(d.getDay(), 1);
  d.setHour(23);
  d.setMinutes(0);
  d.setSeconds(59);
  EXPECT_EQ(d.getTime() - before, (16 * 24 + 13) * 3600 - 20 * 60 + 29);
  d.setTime(86400);
  EXPECT_EQ(d.getDay(), 2);
  EXPECT_EQ(d.getHour(), 1);
}

TEST_F(DateTest, ComparisonsAndRefresh) {
  Date earlier;
  seam_.os().nowSeconds += 1;
  Date later;
  EXPECT_TRUE(earlier.before(later));
  EXPECT_TRUE(later.after(earlier));
  EXPECT_NE(earlier, later);
  Date copy(later);
  EXPECT_EQ(copy, later);
  earlier.refresh();
  EXPECT_EQ(earlier, later);
}

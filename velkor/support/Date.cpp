#include "velkor/support/Date.h"

#include <cstdio>
#include <ctime>

#include "platform/Os.h"
#include "velkor/support/OsWrappers.h"

namespace {

// mktime for the machine's zone: UTC arithmetic shifted by the zone's offset.
int64_t localFieldsToTime(struct tm parts) {
  parts.tm_isdst = 0;
  const time_t asUtc = timegm(&parts);
  int64_t t = static_cast<int64_t>(asUtc) - platform::os().utcOffset(asUtc);
  // Around an offset change, settle on the offset in force at the result.
  const long offset = platform::os().utcOffset(static_cast<time_t>(t));
  return static_cast<int64_t>(asUtc) - offset;
}

}  // namespace

Date::Date() { refresh(); }

Date::Date(int month, int day, int year) {
  refresh();
  month_ = month > 11 ? 0 : month;
  day_ = day == 0 ? 1 : (day > 31 ? 31 : day);
  year_ = year < 70 ? 70 : year;
  normalise();
}

Date::Date(int month, int day, int year, int hour, int minute, int second) {
  month_ = month > 11 ? 11 : month;
  day_ = day == 0 ? 1 : (day > 31 ? 31 : day);
  year_ = year < 70 ? 70 : year;
  hour_ = hour > 23 ? 23 : hour;
  minute_ = minute > 59 ? 59 : minute;
  second_ = second > 59 ? 59 : second;
  normalise();
}

void Date::fromTime(int64_t seconds) {
  time_ = seconds;
  const time_t t = static_cast<time_t>(seconds);
  struct tm parts {};
  platform::os().localtime_r(&t, &parts);
  month_ = parts.tm_mon;
  day_ = parts.tm_mday;
  year_ = parts.tm_year;
  hour_ = parts.tm_hour;
  minute_ = parts.tm_min;
  second_ = parts.tm_sec;
}

void Date::normalise() {
  struct tm parts {};
  parts.tm_mon = month_;
  parts.tm_mday = day_;
  parts.tm_year = year_;
  parts.tm_hour = hour_;
  parts.tm_min = minute_;
  parts.tm_sec = second_;
  fromTime(localFieldsToTime(parts));
}

void Date::setTime(int64_t seconds) {
  if (seconds > 0) fromTime(seconds);
}

void Date::refresh() { fromTime(static_cast<int64_t>(platform::os().time(nullptr))); }

void Date::setMonth(int month) {
  if (month < 0 || month > 11) return;
  month_ = month;
  normalise();
}

void Date::setDay(int day) {
  if (day < 1 || day > 31) return;
  day_ = day;
  normalise();
}

void Date::setYear(int year) {
  if (year < 70) return;
  year_ = year;
  normalise();
}

void Date::setHour(int hour) {
  if (hour < 0 || hour > 23) return;
  hour_ = hour;
  normalise();
}

void Date::setMinutes(int minute) {
  if (minute < 0 || minute > 59) return;
  minute_ = minute;
  normalise();
}

void Date::setSeconds(int second) {
  if (second < 0 || second > 59) return;
  second_ = second;
  normalise();
}

std::string Date::toString() const {
  const time_t t = static_cast<time_t>(time_);
  struct tm parts {};
  platform::os().localtime_r(&t, &parts);
  char text[64];
  snprintf(text, sizeof text, "%.3s %.3s %2d %02d:%02d:%02d %d\n",
           StorTimeInfo::DayAbbrevName(parts.tm_wday), StorTimeInfo::MonthAbbrevName(parts.tm_mon),
           parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, parts.tm_year + 1900);
  return text;
}

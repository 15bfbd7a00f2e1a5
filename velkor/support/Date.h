// A calendar time in the machine's local time zone: the time value and its
// broken-down fields, kept in step by range-checked setters.
#pragma once

#include <cstdint>
#include <string>

class Date {
 public:
  Date();
  // Today's time of day on the given date (month 0-based, year since 1900).
  Date(int month, int day, int year);
  Date(int month, int day, int year, int hour, int minute, int second);

  bool operator==(const Date& o) const { return time_ == o.time_; }
  bool operator!=(const Date& o) const { return time_ != o.time_; }
  bool before(const Date& o) const { return time_ < o.time_; }
  bool after(const Date& o) const { return time_ > o.time_; }

  int64_t getTime() const { return time_; }
  int getMonth() const { return month_; }
  int getDay() const { return day_; }
  int getYear() const { return year_; }
  int getHour() const { return hour_; }
  int getMinutes() const { return minute_; }
  int getSeconds() const { return second_; }

  void setTime(int64_t seconds);
  void refresh();
  void setMonth(int month);
  void setDay(int day);
  void setYear(int year);
  void setHour(int hour);
  void setMinutes(int minute);
  void setSeconds(int second);
  // "Www Mmm dd hh:mm:ss yyyy\n" in local time.
  std::string toString() const;

 private:
  void fromTime(int64_t seconds);
  void normalise();

  int64_t time_ = 0;
  int month_ = 0;
  int day_ = 1;
  int year_ = 70;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
};

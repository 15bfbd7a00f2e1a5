#include "emulator/machine/Clock.h"

#include <cctype>
#include <cstdio>

namespace emulator {

namespace {

constexpr std::int64_t kReadStep = 1000;  // 1 µs

bool digitsAt(const std::string& s, size_t pos, size_t count, int* value) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
  }
  *value = v;
  return true;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

std::int64_t Clock::realtime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return start_ + elapsed_;
}

std::int64_t Clock::monotonic() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kUptimeAtStart + elapsed_;
}

std::int64_t Clock::readRealtime() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::int64_t now = start_ + elapsed_;
  elapsed_ += kReadStep;
  return now;
}

std::int64_t Clock::readMonotonic() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::int64_t now = kUptimeAtStart + elapsed_;
  elapsed_ += kReadStep;
  return now;
}

void Clock::advance(std::int64_t nanos) {
  if (nanos <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  elapsed_ += nanos;
}

void Clock::reset(std::int64_t startNanos) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_ = startNanos;
  elapsed_ = 0;
}

bool Clock::parseStart(const std::string& s, std::int64_t* nanos) {
  int year, month, day, hour, minute, second;
  if (!digitsAt(s, 0, 4, &year) || s.size() < 19 || s[4] != '-' || !digitsAt(s, 5, 2, &month) ||
      s[7] != '-' || !digitsAt(s, 8, 2, &day) || (s[10] != 'T' && s[10] != ' ') ||
      !digitsAt(s, 11, 2, &hour) || s[13] != ':' || !digitsAt(s, 14, 2, &minute) || s[16] != ':' ||
      !digitsAt(s, 17, 2, &second)) {
    return false;
  }
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  size_t pos = 19;
  std::int64_t fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    std::int64_t scale = kNanosPerSecond;
    size_t first = pos;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      if (scale > 1) {
        scale /= 10;
        fraction += (s[pos] - '0') * scale;
      }
      ++pos;
    }
    if (pos == first) return false;
  }
  std::int64_t offset = 0;
  if (pos < s.size() && s[pos] == 'Z' && pos + 1 == s.size()) {
    offset = 0;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-') && pos + 6 == s.size() &&
             s[pos + 3] == ':') {
    int oh, om;
    if (!digitsAt(s, pos + 1, 2, &oh) || !digitsAt(s, pos + 4, 2, &om) || oh > 23 || om > 59) {
      return false;
    }
    offset = (oh * 3600 + om * 60) * (s[pos] == '-' ? -1 : 1);
  } else {
    return false;
  }
  std::int64_t seconds =
      daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  if (seconds < 0) return false;
  *nanos = seconds * kNanosPerSecond + fraction;
  return true;
}

}  // namespace emulator

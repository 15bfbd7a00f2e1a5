#include "velkor/tavor/core/EventTime.h"

#include <cstdio>
#include <cstring>

#include "platform/Os.h"

namespace Common {

time::time() : time(platform::os().time(nullptr)) {}

time::time(time_t seconds) : seconds_(seconds) {
  std::memset(&local_, 0, sizeof local_);
  struct tm out;
  if (platform::os().localtime_r(&seconds_, &out) != nullptr) local_ = out;
}

std::string time::toString() const {
  char text[80] = {};
  std::snprintf(text, sizeof text, "%04d:%02d:%02d:%02d:%02d:%02d", local_.tm_year + 1900,
                local_.tm_mon + 1, local_.tm_mday, local_.tm_hour, local_.tm_min, local_.tm_sec);
  return text;
}

}  // namespace Common

#include "tolmar/infra/DebugLog.h"

#include <sys/time.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Os.h"
#include "tolmar/infra/Numbers.h"

namespace tolmar {

namespace {

std::unique_ptr<DebugLog>& instance() {
  // The seam is made before the log, so that it outlives it (static objects
  // go in the reverse order of their making): the log writes its last lines
  // through the seam at exit.
  platform::os();
  static std::unique_ptr<DebugLog> log;
  return log;
}

std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n\v\f");
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t\r\n\v\f");
  return text.substr(begin, end - begin + 1);
}

int32_t leadingNumber(const std::string& text) { return parseLeadingInt(text); }

}  // namespace

DebugLogSettings& debugLogSettings() {
  static DebugLogSettings settings;
  return settings;
}

DebugLog& DebugLog::getInstance(bool nolog) {
  if (!instance()) instance().reset(new DebugLog(nolog));
  return *instance();
}

bool DebugLog::exists() { return instance() != nullptr; }

void DebugLog::shutdown() {
  if (!instance()) return;
  instance()->close();
  instance().reset();
}

DebugLog::DebugLog(bool nolog) {
  buffer_.reserve(kBufferSize);
  readConfig(nolog);
  DebugLogSettings& settings = debugLogSettings();
  if (settings.level == 0) return;
  file_ = FileIO::getInstance().open(settings.logFileName, "a");
  if (file_) {
    FileIO::getInstance().printf(file_.get(),
                                 "------------Debug log started ini=%d level=%d-----\n",
                                 immediate_ ? 1 : 0, settings.level);
  }
}

DebugLog::~DebugLog() { close(); }

void DebugLog::readConfig(bool nolog) {
  FileIO& io = FileIO::getInstance();
  DebugLogSettings& settings = debugLogSettings();
  std::unique_ptr<FileHandle> config = io.open(settings.configFileName, "r");
  if (config) {
    immediate_ = true;
    if (!nolog) {
      char line[256];
      while (io.gets(line, 255, config.get()) != nullptr) applyConfigLine(line);
    }
    io.close(std::move(config));
  }
  rotate();
}

void DebugLog::applyConfigLine(const std::string& raw) {
  std::string line = raw.substr(0, raw.find('#'));
  if (trim(line).empty()) return;
  line = trim(line);
  size_t first = line.find_first_not_of('=');
  if (first == std::string::npos) return;
  line = line.substr(first);
  size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  std::string key = trim(line.substr(0, equals));
  std::string rest = line.substr(equals + 1);
  std::string value = trim(rest.substr(0, rest.find('=')));
  if (key.empty() || value.empty()) return;

  DebugLogSettings& settings = debugLogSettings();
  if (key == "DEBUGLEVEL") {
    settings.level = leadingNumber(value);
  } else if (key == "LOGFILENAME") {
    // A name in the working directory only: no path may be given.
    if (value.find('/') != std::string::npos || value == "." || value == "..") return;
    settings.logFileName = value.substr(0, 63);
  } else if (key == "ROTATELOGSIZE") {
    settings.rotateSize = static_cast<uint32_t>(leadingNumber(value)) * 1024u;
  } else if (key == "ROTATELOGCOUNT") {
    settings.rotateCount = leadingNumber(value);
  } else if (key == "SCREEN") {
    if (leadingNumber(value) != 0) screen_ = true;
  }
}

void DebugLog::rotate() {
  FileIO& io = FileIO::getInstance();
  const DebugLogSettings& settings = debugLogSettings();
  long long size = io.size(settings.logFileName);
  if (size < 0 || static_cast<unsigned long long>(size) < settings.rotateSize) return;
  const std::string& name = settings.logFileName;
  for (int32_t i = settings.rotateCount; i >= 2; --i) {
    std::string target = name + "." + std::to_string(i);
    if (i == settings.rotateCount && io.exists(target)) io.remove(target);
    io.rename(name + "." + std::to_string(i - 1), target);
  }
  io.rename(name, name + ".1");
}

void DebugLog::write(const std::string& line) { write(line.data(), line.size()); }

void DebugLog::write(const char* line, size_t length) {
  if (screen_) {
    // The echo is a diagnostic: it goes to standard error, so that standard
    // output keeps the command's own output (a JSON document stays whole).
    std::fwrite(line, 1, length, stderr);
    std::fputc('\n', stderr);
  }
  if (immediate_) {
    flush(std::string(line, length));
    return;
  }
  if (!file_) return;
  if (length + buffer_.size() + 1 > kBufferSize) flush(std::string());
  buffer_.append(line, length);
  buffer_ += '\n';
}

void DebugLog::flush(const std::string& line) {
  if (debugLogSettings().level == 0 || !file_) return;
  FileIO& io = FileIO::getInstance();
  if (immediate_) {
    io.writeText(file_.get(), line + "\n");
  } else {
    io.writeText(file_.get(), buffer_ + "\n");
    buffer_.clear();
  }
  io.flush(file_.get());
}

void DebugLog::close() {
  if (!immediate_ && file_) flush(std::string());
  if (file_) FileIO::getInstance().close(std::move(file_));
}

size_t DebugLog::linePrefix(char* out) {
  struct timeval now {};
  platform::os().gettimeofday(&now, nullptr);
  if (now.tv_sec != prefixSecond_) {
    time_t seconds = now.tv_sec;
    struct tm local {};
    char date[32] = "Thu Jan  1 00:00:00 1970\n";
    if (platform::os().localtime_r(&seconds, &local) != nullptr) {
      std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y\n", &local);
    }
    std::string text(date);
    std::string year = text.size() > 20 ? text.substr(20) : std::string();
    if (!year.empty() && year.back() == '\n') year.pop_back();
    dayAndTime_ = text.substr(0, 19) + ".";
    year_ = " " + year.substr(0, 15) + " : ";
    prefixSecond_ = now.tv_sec;
  }
  const unsigned millis = static_cast<unsigned>(now.tv_usec / 1000) % 1000;
  size_t n = dayAndTime_.size();
  std::memcpy(out, dayAndTime_.data(), n);
  out[n++] = static_cast<char>('0' + millis / 100);
  out[n++] = static_cast<char>('0' + millis / 10 % 10);
  out[n++] = static_cast<char>('0' + millis % 10);
  std::memcpy(out + n, year_.data(), year_.size());
  return n + year_.size();
}

int logDebugMessage(int32_t level, const char* format, ...) {
  if (debugLogSettings().level < level || format == nullptr) return 0;
  // The time, then the message: at most kLineSize - 1 characters in all.
  DebugLog& log = DebugLog::getInstance();
  char line[DebugLog::kLineSize];
  const size_t prefix = log.linePrefix(line);
  va_list args;
  va_start(args, format);
  if (std::vsnprintf(line + prefix, sizeof line - prefix, format, args) < 0) line[prefix] = '\0';
  va_end(args);
  log.write(line, prefix + std::strlen(line + prefix));
  return 0;
}

}  // namespace tolmar

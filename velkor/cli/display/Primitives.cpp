#include "velkor/cli/display/Primitives.h"

#include <cstdio>
#include <cstring>

#include "velkor/cli/base/Output.h"
#include "velkor/cli/display/DisplayStream.h"

namespace velkor::cli {

namespace {
constexpr size_t kReplaceBufferSize = 4096;
constexpr unsigned kPropertyWidth = 47;
}  // namespace

const char* getFormattedString(unsigned level, const char* text, unsigned width, char* buffer) {
  if (buffer == nullptr || width == 0) return buffer;
  std::memset(buffer, ' ', width);
  size_t start = 3u * level;
  if (start < width && text != nullptr) {
    size_t room = width - start;
    for (size_t i = 0; i < room && text[i] != '\0'; ++i) buffer[start + i] = text[i];
  }
  buffer[width - 1] = '\0';
  return buffer;
}

char* getTime(char* buffer) {
  std::string t = velkor::cli::getTime();
  std::snprintf(buffer, 27, "%-26.26s", t.c_str());
  return buffer;
}

void toUpper(char* text) {
  for (char* p = text; p && *p; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
}

std::string u64ToString(unsigned long long value) { return std::to_string(value); }

void trim(char* text) {
  if (text == nullptr) return;
  auto strip = [](char c) { return c == '\t' || c == '\n' || c == ' '; };
  size_t start = 0;
  while (text[start] != '\0' && strip(text[start])) ++start;
  size_t length = std::strlen(text + start);
  std::memmove(text, text + start, length + 1);
  while (length > 0 && strip(text[length - 1])) text[--length] = '\0';
}

const char* hideWhitespace(const char* text) {
  if (text == nullptr) return nullptr;
  while (*text == ' ') ++text;
  return text;
}

int strtoken(const char* source, const char* delimiter, char* output) {
  char stop = delimiter != nullptr ? delimiter[0] : '\0';
  size_t i = 0;
  for (; source != nullptr && source[i] != '\0' && source[i] != stop; ++i) output[i] = source[i];
  output[i] = '\0';
  return 1;
}

char* replace_str(char* text, const char* pattern, const char* replacement) {
  static char result[kReplaceBufferSize];
  if (text == nullptr || pattern == nullptr || *pattern == '\0') return text;
  const char* at = std::strstr(text, pattern);
  if (at == nullptr) return text;
  std::string joined(text, static_cast<size_t>(at - text));
  joined += replacement ? replacement : "";
  joined += at + std::strlen(pattern);
  std::snprintf(result, sizeof result, "%s", joined.c_str());
  return result;
}

char* append_str(char* text) {
  size_t n = std::strlen(text);
  if (n <= 48) {
    std::memset(text + n, '.', 49 - n);
    text[49] = '\0';
  }
  return text;
}

void printProperty(const char* label, const std::string& value, unsigned level) {
  char field[kPropertyWidth];
  getFormattedString(level, label, kPropertyWidth, field);
  CONFIGOUT->write(field);
  CONFIGOUT->write(": ");
  CONFIGOUT->write(value);
  CONFIGOUT->write("\n");
}

void printSectionHeader(const char* title) {
  std::string dashes(70, '-');
  CONFIGOUT->write(dashes + "\n" + title + "\n" + dashes + "\n");
}

void printSubSectionHeader(const char* title) {
  std::string dashes = "   " + std::string(56, '-');
  CONFIGOUT->write(dashes + "\n   " + title + "\n" + dashes + "\n");
}

}  // namespace velkor::cli

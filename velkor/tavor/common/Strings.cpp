#include "velkor/tavor/common/Strings.h"

#include <cctype>

#include "velkor/tavor/common/Conversion.h"

namespace Common {

namespace {
bool trimmable(char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)); }
}  // namespace

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string TrimLeft(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && trimmable(s[i])) ++i;
  return s.substr(i);
}

std::string TrimRight(const std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && trimmable(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeadingZeros(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == '0') ++i;
  return s.substr(i);
}

std::string LowerCase(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string UpperCase(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

uint64_t toQWord(const std::string& s) { return Conversion::toNumber<uint64_t>(s); }
uint32_t toDWord(const std::string& s) { return Conversion::toNumber<uint32_t>(s); }
uint16_t toWord(const std::string& s) { return Conversion::toNumber<uint16_t>(s); }
uint8_t toByte(const std::string& s) { return Conversion::toNumber<uint8_t>(s); }

}  // namespace Common

namespace {
int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }
}  // namespace

int stricmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = lower(*a), cb = lower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int memicmp(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (lower(a[i]) != lower(b[i])) return 1;
  return 0;
}

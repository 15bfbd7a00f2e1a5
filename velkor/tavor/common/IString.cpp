#include "velkor/tavor/common/IString.h"

#include <cstring>

#include "velkor/tavor/common/Strings.h"

namespace Common {

bool istring::equals(const char* data, std::size_t size) const {
  return size == text_.size() && memicmp(text_.data(), data, size) == 0;
}

bool istring::operator==(const char* o) const {
  return o != nullptr && equals(o, std::strlen(o));
}

bool istring::operator<(const istring& o) const { return stricmp(c_str(), o.c_str()) < 0; }
bool istring::operator<(const std::string& o) const { return stricmp(c_str(), o.c_str()) < 0; }
bool istring::operator<(const char* o) const { return stricmp(c_str(), o == nullptr ? "" : o) < 0; }

std::size_t istring::find(const char* s, std::size_t start) const {
  return s == nullptr ? npos : find(s, start, std::strlen(s));
}

std::size_t istring::rfind(const char* s, std::size_t start) const {
  return s == nullptr ? npos : rfind(s, start, std::strlen(s));
}

std::size_t istring::find(const char* text, std::size_t start, std::size_t count) const {
  if (count > text_.size()) return npos;
  for (std::size_t p = start; p <= text_.size() - count; ++p)
    if (memicmp(text_.data() + p, text, count) == 0) return p;
  return npos;
}

std::size_t istring::rfind(const char* text, std::size_t start, std::size_t count) const {
  if (count > text_.size() || text_.empty()) return count == 0 && text_.empty() ? 0 : npos;
  std::size_t p = text_.size() - count;
  if (start < p) p = start;
  for (;; --p) {
    if (memicmp(text_.data() + p, text, count) == 0) return p;
    if (p == 0) return npos;
  }
}

istring operator+(const istring& a, const istring& b) {
  istring r(a);
  r += b;
  return r;
}
istring operator+(const istring& a, const std::string& b) {
  istring r(a);
  r += b;
  return r;
}
istring operator+(const std::string& a, const istring& b) {
  istring r(a);
  r += b;
  return r;
}
istring operator+(const istring& a, const char* b) {
  istring r(a);
  r += b;
  return r;
}
istring operator+(const char* a, const istring& b) {
  istring r(a);
  r += b;
  return r;
}

}  // namespace Common

#include "velkor/model/WriterFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace writerformat {

std::string u64(uint64_t v) { return std::to_string(v); }

std::string i64(int64_t v) {
  if (v >= 0) return std::to_string(static_cast<uint64_t>(v));
  uint64_t magnitude = 0 - static_cast<uint64_t>(v);
  return "-" + std::to_string(magnitude);
}

std::string fixed(double v, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  // snprintf follows LC_NUMERIC; the documents always use a point.
  for (char* p = buf; *p; ++p)
    if (*p == ',') *p = '.';
  return buf;
}

std::string hexBytes(const unsigned char* bytes, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  if (!bytes) return s;
  s.reserve(length * 3);
  for (size_t i = 0; i < length; ++i) {
    if (i) s += ' ';
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

namespace {
const char* entityFor(unsigned char c) {
  switch (c) {
    case '"':
      return "&quot;";
    case '&':
      return "&amp;";
    case '\'':
      return "&apos;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return nullptr;
  }
}
}  // namespace

std::string xmlEscape(const char* text) {
  std::string s;
  if (!text) return s;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 32) {
      s += "DELIM";
    } else if (const char* e = entityFor(*p)) {
      s += e;
    } else {
      s += static_cast<char>(*p);
    }
  }
  return s;
}

std::string xmlEscapeEntitiesOnly(const char* text, size_t length) {
  std::string s;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (const char* e = entityFor(c)) {
      s += e;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

namespace {
// Length of the valid UTF-8 sequence starting at p (at most n bytes), 0 if none.
size_t utf8Length(const unsigned char* p, size_t n) {
  unsigned char c = p[0];
  size_t len;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (len > n) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
      (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return len;
}
}  // namespace

std::string jsonEscape(const char* text, size_t length) {
  std::string s;
  if (!text) return s;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < length;) {
    unsigned char c = p[i];
    if (c == '"') {
      s += "\\\"";
    } else if (c == '\\') {
      s += "\\\\";
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      s += buf;
    } else if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (size_t n = utf8Length(p + i, length - i)) {
      s.append(reinterpret_cast<const char*>(p + i), n);
      i += n;
      continue;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      s += buf;
    }
    ++i;
  }
  return s;
}

}  // namespace writerformat

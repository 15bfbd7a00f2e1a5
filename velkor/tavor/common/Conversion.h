// Value-to-text and text-to-value conversions: decimal and hexadecimal numbers
// of every width, hexadecimal texts and byte arrays, IPv4 and MAC addresses,
// firmware dates and versions, percentages and name tables. Parsing never
// fails loudly: it stops at the first character that does not fit and the
// value read so far is the result.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "velkor/tavor/common/AnyText.h"
#include "velkor/tavor/common/SharedPtr.h"

namespace Conversion {

// Skips leading white space, takes one optional sign, then decimal digits up
// to the first other character. The value wraps at the width of T; a "-"
// negates it modulo 2 to the width; no digits give 0.
template <class T>
void toNumber(T& out, const std::string& text) {
  static_assert(std::is_integral_v<T>, "decimal parsing into an integer");
  using U = std::make_unsigned_t<T>;
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  U value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<U>(value * 10u + static_cast<U>(text[i] - '0'));
  if (negative) value = static_cast<U>(0u - value);
  out = static_cast<T>(value);
}

template <class T>
T toNumber(const std::string& text) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(std::strtod(text.c_str(), nullptr));
  } else {
    T value = 0;
    toNumber(value, text);
    return value;
  }
}

// Decimal text ("%u", "%lu", "%llu", "%f"...).
template <class T>
std::string toString(const T& value) {
  return Common::anyText(value);
}
// A pointer's value as unsigned decimal.
template <class T>
std::string toString(T* value) {
  return Common::anyPointerText(value);
}
// "%llx:%lx" of the object pointer and the count.
template <class T>
std::string toString(const Common::shared_ptr<T>& value) {
  return Common::anyText(value);
}

// Upper-case hexadecimal, two digits per byte, most significant byte first.
std::string hexDigits(unsigned long long value, std::size_t bytes);
template <class T>
std::string hexToString(const T& value) {
  static_assert(std::is_integral_v<T>, "hexadecimal text of an integer");
  return hexDigits(static_cast<unsigned long long>(static_cast<std::make_unsigned_t<T>>(value)),
                   sizeof(T));
}

// hexToString of each element joined by the separator; "" for a null array or count 0.
template <class T>
std::string arrayToString(const T* array, std::size_t count, const std::string& separator) {
  std::string text;
  if (array == nullptr) return text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) text += separator;
    text += hexToString(array[i]);
  }
  return text;
}

// The value of a hexadecimal digit, or -1.
int hexDigitValue(char c);

// The value of the last hexadecimal digits of the text (at most two per byte
// of T), read from the end back to the first character that is not one; a
// leading "0x" or "x" is dropped first.
template <class T>
T hexStringToInt(const std::string& text) {
  std::size_t start = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    start = 2;
  else if (text.size() > 1 && (text[0] == 'x' || text[0] == 'X'))
    start = 1;
  T value = 0;
  unsigned shift = 0;
  for (std::size_t i = text.size(), read = 0; i > start && read < 2 * sizeof(T); --i, ++read) {
    int digit = hexDigitValue(text[i - 1]);
    if (digit < 0) break;
    value = static_cast<T>(value | (static_cast<T>(digit) << shift));
    shift += 4;
  }
  return value;
}

unsigned char hexStringToByte(const std::string& text);
unsigned char hexStringToByte2(const std::string& text);

// xtoi's status codes.
enum XtoiStatus : int { XTOI_OK = 0, XTOI_EMPTY = 1, XTOI_TOO_LONG = 2, XTOI_NOT_HEX = 4 };
// Hexadecimal text of at most 8 digits, no prefix; see XtoiStatus. On a
// character that is not a digit the digits to its right are the value.
int xtoi(const std::string& text, unsigned int& out);

// Bytes from pairs of hexadecimal digits.
std::string stringToArray(const std::string& text);
// When out is not null: out[i] from the two digits at 2i, for i below
// min(text length / 2, capacity); the rest of out is left as it is.
template <class T>
void stringToArray(const std::string& text, T* out, std::size_t capacity) {
  if (out == nullptr) return;
  std::size_t n = text.size() / 2 < capacity ? text.size() / 2 : capacity;
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<T>(hexStringToByte(text.substr(2 * i, 2)));
}

// "a.b.c.d" into out[0..3] (each cut to 8 bits); true only when four values
// were read and each is at most 255.
bool ipToNumber(unsigned char out[4], const std::string& text);
std::string toIpV4String(const unsigned char ip[4]);
// The value's bytes in memory order, least significant first.
std::string toIpV4String(unsigned int value);
// Six "%02X" groups separated by ":".
std::string MacToString(const unsigned char mac[6]);
// Year (two bytes, most significant first), month and day: "2024-03-01".
std::string dateToString(const unsigned char date[4]);
// Year in the upper 16 bits, month in bits 8-15, day in bits 0-7.
std::string dateToString(unsigned int value);
// The digits and points among the first count bytes.
std::string hexToVersion(const unsigned char* bytes, unsigned short count);
// Rounded to the nearest multiple of 5 in 8-bit arithmetic.
unsigned char clampPercentage(const unsigned char& value);
// The index of the first entry equal to the text; the table size when none is.
std::size_t stringToIndex(const char** first, const char** last, const char* text);

// Least common multiple by stepping; a zero operand counts as 1.
template <class T>
T LCM(T a, T b) {
  static_assert(std::is_unsigned_v<T>, "LCM of unsigned values");
  if (a == 0) a = 1;
  if (b == 0) b = 1;
  T ma = a, mb = b;
  while (ma != mb) {
    if (ma < mb)
      ma = static_cast<T>(ma + a);
    else
      mb = static_cast<T>(mb + b);
  }
  return ma;
}

}  // namespace Conversion

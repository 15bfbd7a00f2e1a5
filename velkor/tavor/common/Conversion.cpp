#include "velkor/tavor/common/Conversion.h"
#include "common/ByteView.h"

#include <cstring>

#include "velkor/tavor/common/ByteOrder.h"
#include "velkor/tavor/common/SafeLib.h"

namespace Conversion {

std::string hexDigits(unsigned long long value, std::size_t bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text(2 * bytes, '0');
  for (std::size_t i = text.size(); i > 0; --i) {
    text[i - 1] = digits[value & 0xF];
    value >>= 4;
  }
  return text;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

unsigned char hexStringToByte(const std::string& text) { return hexStringToInt<unsigned char>(text); }
unsigned char hexStringToByte2(const std::string& text) {
  return hexStringToInt<unsigned char>(text);
}

int xtoi(const std::string& text, unsigned int& out) {
  if (text.empty()) return XTOI_EMPTY;
  if (text.size() > 8) return XTOI_TOO_LONG;
  out = 0;
  unsigned shift = 0;
  for (std::size_t i = text.size(); i > 0; --i, shift += 4) {
    int digit = hexDigitValue(text[i - 1]);
    if (digit < 0) return XTOI_NOT_HEX;
    out |= static_cast<unsigned int>(digit) << shift;
  }
  return XTOI_OK;
}

std::string stringToArray(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2)
    bytes += static_cast<char>(hexStringToByte(text.substr(i, 2)));
  return bytes;
}

bool ipToNumber(unsigned char out[4], const std::string& text) {
  Common::installBoundedLibraryHandlers();
  unsigned int v[4] = {0, 0, 0, 0};
  int read = sscanf_s(text.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v[i]);
  return read == 4 && v[0] <= 255 && v[1] <= 255 && v[2] <= 255 && v[3] <= 255;
}

std::string toIpV4String(const unsigned char ip[4]) {
  Common::installBoundedLibraryHandlers();
  char buffer[32] = {};
  sprintf_s(buffer, sizeof buffer, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
  return buffer;
}

std::string toIpV4String(unsigned int value) {
  unsigned char bytes[4];
  std::memcpy(bytes, &value, 4);
  return toIpV4String(bytes);
}

std::string MacToString(const unsigned char mac[6]) {
  Common::installBoundedLibraryHandlers();
  char buffer[32] = {};
  sprintf_s(buffer, sizeof buffer, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3],
            mac[4], mac[5]);
  return buffer;
}

namespace {
std::string twoDigits(unsigned value) {
  std::string text = std::to_string(value);
  return value < 10 ? "0" + text : text;
}
}  // namespace

std::string dateToString(const unsigned char date[4]) {
  const unsigned year = common::ByteView(date, 4).u16be(0).value_or(0);
  return std::to_string(year) + "-" + twoDigits(date[2]) + "-" + twoDigits(date[3]);
}

std::string dateToString(unsigned int value) {
  uint32_t turned = ConvertValueToBigEndian<uint32_t>(value);
  unsigned char bytes[4];
  std::memcpy(bytes, &turned, 4);
  return dateToString(bytes);
}

std::string hexToVersion(const unsigned char* bytes, unsigned short count) {
  std::string text;
  if (bytes == nullptr) return text;
  for (unsigned short i = 0; i < count; ++i)
    if ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == '.') text += static_cast<char>(bytes[i]);
  return text;
}

unsigned char clampPercentage(const unsigned char& value) {
  unsigned remainder = value % 5;
  if (remainder == 1 || remainder == 2) return static_cast<unsigned char>(value - remainder);
  if (remainder == 3 || remainder == 4) return static_cast<unsigned char>(value + 5 - remainder);
  return value;
}

std::size_t stringToIndex(const char** first, const char** last, const char* text) {
  for (const char** entry = first; entry != last; ++entry)
    if (*entry != nullptr && text != nullptr && std::strcmp(*entry, text) == 0)
      return static_cast<std::size_t>(entry - first);
  return static_cast<std::size_t>(last - first);
}

}  // namespace Conversion

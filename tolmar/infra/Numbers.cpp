#include "tolmar/infra/Numbers.h"

#include <cstdio>
#include <limits>

namespace tolmar {

int32_t parseLeadingInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

std::string uintToDecimal(uint32_t value) { return std::to_string(value); }

namespace {

std::string formatUnits(uint64_t value, const char* const units[8]) {
  int index = 0;
  std::string out;
  while (value > 1023) {
    ++index;
    if (value < 1048576 || index == 7) {
      uint64_t remainder = value % 1024;
      out = std::to_string(value / 1024) + ".";
      for (int digit = 0; digit < 3; ++digit) {
        remainder *= 10;
        out += static_cast<char>('0' + remainder / 1024);
        remainder %= 1024;
      }
      out += " ";
      return out + units[index];
    }
    value >>= 10;
  }
  return std::to_string(value) + " " + units[index];
}

}  // namespace

std::string formatSizeUnits(uint64_t kib) {
  static const char* const units[8] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  return formatUnits(kib, units);
}

std::string formatSizeUnits2(uint64_t kib) {
  static const char* const units[8] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB", "ZiB", "YiB"};
  return formatUnits(kib, units);
}

std::string formatNominalDriveSize(uint64_t sectors, int32_t sectorSize) {
  static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  int index = 2;
  float value = 0;
  uint64_t size = sectorSize > 0 ? static_cast<uint64_t>(sectorSize) : 512;
  uint64_t bytes = sectors * size;
  if (sectors == 71132960) {
    value = 36;
  } else if (sectors == 143374738) {
    value = 72;
  } else if (sectors == 286749488) {
    value = 146;
  } else if (sectors == 585937500) {
    value = 300;
  } else if (sectors >= 1 && sectors <= 15628053168ull) {
    uint64_t base = 50020540416ull / size;
    if ((size == 4096 && sectors > 1953506646ull) || sectors < base) {
      // Below the formula's 50 GB point the formula is meaningless: plain bytes.
      value = static_cast<float>(bytes / 1000000000ull);
    } else {
      value = static_cast<float>((sectors - base) / (1000194048ull / size) + 50);
    }
  } else if (sectors > 15628053168ull) {
    value = static_cast<float>(bytes / 1000000000ull);
  }
  while (value >= 1000 && index < 7) {
    value /= 1000;
    ++index;
  }
  char out[64];
  std::snprintf(out, sizeof out, "%.2f %s", static_cast<double>(value), units[index]);
  return out;
}

void parseSizeString(const std::string& text, uint64_t* whole, uint32_t* thousandths) {
  *whole = 0;
  *thousandths = 0;
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    *whole = *whole * 10 + static_cast<uint64_t>(text[i] - '0');
    ++i;
  }
  size_t dot = text.find('.');
  if (dot == std::string::npos) return;
  uint32_t fraction = 0;
  int digits = 0;
  for (size_t j = dot + 1; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
    if (digits < 3) fraction = fraction * 10 + static_cast<uint32_t>(text[j] - '0');
    ++digits;
  }
  // Scale to thousandths: .5 is 500, .25 is 250, .125 is 125; further
  // digits are truncated.
  for (int d = digits; d < 3; ++d) fraction *= 10;
  *thousandths = fraction;
}

bool sizeToBlocks(uint16_t unit, uint64_t whole, uint32_t thousandths, bool hasFraction,
                  uint64_t* blocks) {
  static const uint64_t perUnit[] = {2ull, 2048ull, 2097152ull, 2147483648ull};
  if (unit > 3) return false;
  uint64_t result = whole * perUnit[unit];
  if (hasFraction) result += uint64_t{thousandths} * perUnit[unit] / 1000;
  *blocks = result;
  return true;
}

int64_t hexStringToLong(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    value = value * 16 + static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(value);
}

void stripLineComment(std::string* line) {
  for (size_t i = 0; i < line->size() && (*line)[i] != '\n'; ++i) {
    if ((*line)[i] == '#') {
      line->resize(i);
      return;
    }
  }
}

}  // namespace tolmar

// Number and size texts: parsing of typed numbers and sizes, and the size
// and capacity texts of reports.
#pragma once

#include <cstdint>
#include <string>

namespace tolmar {

// The leading decimal integer of a text the way atoi reads it (blanks, an
// optional sign, digits); 0 without digits; saturates at the 32-bit limits.
int32_t parseLeadingInt(const std::string& text);

std::string uintToDecimal(uint32_t value);
// A size in kibibytes with the units KB to YB (three truncated decimals).
std::string formatSizeUnits(uint64_t kib);
// The same with the units KiB to YiB.
std::string formatSizeUnits2(uint64_t kib);
// The nominal capacity of a drive in decimal units ("%.2f %s").
std::string formatNominalDriveSize(uint64_t sectors, int32_t sectorSize);

// Splits a typed size ("1.5") into its whole part and its fraction in
// thousandths. Digits past the third decimal are dropped.
void parseSizeString(const std::string& text, uint64_t* whole, uint32_t* thousandths);
// Converts a size in the unit (0 KB, 1 MB, 2 GB, 3 TB) to 512-byte blocks;
// false, leaving *blocks alone, for another unit code.
bool sizeToBlocks(uint16_t unit, uint64_t whole, uint32_t thousandths, bool hasFraction,
                  uint64_t* blocks);

// Hexadecimal digits after optional blanks and a 0x prefix, up to the first
// other character.
int64_t hexStringToLong(const std::string& text);
// Cuts a line at its first "#" (before any line end).
void stripLineComment(std::string* line);

}  // namespace tolmar

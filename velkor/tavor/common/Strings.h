// Text helpers of the library: white space, trimming, case and decimal parsing.
// Each returns a new text and leaves its argument unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Common {

// Blank, tab, line feed and carriage return (not vertical tab or form feed).
bool IsWhiteSpace(char c);
// Leading (trailing) characters for which isspace is true, or NUL, removed.
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string Trim(const std::string& s);
// Every leading "0" removed; a text of zeros only becomes empty.
std::string TrimLeadingZeros(const std::string& s);
std::string LowerCase(const std::string& s);
std::string UpperCase(const std::string& s);
// Decimal parsing into 64-, 32-, 16- and 8-bit values (wrapping at the width).
uint64_t toQWord(const std::string& s);
uint32_t toDWord(const std::string& s);
uint16_t toWord(const std::string& s);
uint8_t toByte(const std::string& s);

}  // namespace Common

// Character-by-character comparison after tolower: negative, 0 or positive;
// the string that ends first is the smaller.
int stricmp(const char* a, const char* b);
// 0 when the first n characters are equal after tolower, 1 otherwise.
int memicmp(const char* a, const char* b, std::size_t n);

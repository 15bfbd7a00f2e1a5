// Value formatting shared by the XML, JSON and CSV writers.
#pragma once

#include <cstdint>
#include <string>

namespace writerformat {

std::string u64(uint64_t v);
std::string i64(int64_t v);
std::string fixed(double v, int decimals);                        // "C" locale, like %f / %.3f
std::string hexBytes(const unsigned char* bytes, size_t length);  // "00 ab 10"

// The configuration XML's text escaping: & < > " ' as entities, bytes 1 to 31
// as "DELIM", everything else copied.
std::string xmlEscape(const char* text);
// The five entities only (for single characters).
std::string xmlEscapeEntitiesOnly(const char* text, size_t length);

// A JSON string body (without the quotes) per RFC 8259: quote, backslash and
// control bytes escaped; bytes that do not form UTF-8 are given as \u00XX.
std::string jsonEscape(const char* text, size_t length);

}  // namespace writerformat

// Small text routines shared by the configuration printers, and the layout
// of their property lines and section headers.
#pragma once

#include <cstdint>
#include <string>

namespace velkor::cli {

// Lays text into a field of width - 1 characters: 3 x level blanks, the text
// cut to fit, blanks to the end. buffer holds at least width bytes.
const char* getFormattedString(unsigned level, const char* text, unsigned width, char* buffer);
// The 26-character local time text (the asctime form and two blanks).
char* getTime(char* buffer);
void toUpper(char* text);
// Decimal digits of the value ("0" for zero).
std::string u64ToString(unsigned long long value);
// Removes leading and trailing tabs, newlines and blanks in place.
void trim(char* text);
// Skips leading blanks; null stays null.
const char* hideWhitespace(const char* text);
// Copies source up to the first character of delimiter into output.
int strtoken(const char* source, const char* delimiter, char* output);
// Replaces the first occurrence of pattern; the result lives in a static
// buffer until the next call (text itself when pattern does not occur).
char* replace_str(char* text, const char* pattern, const char* replacement);
// Pads a label shorter than 49 characters with dots to 49 (buffer of 50).
char* append_str(char* text);

// The property line "label: value" at an indent level, width 47.
void printProperty(const char* label, const std::string& value, unsigned level = 1);
// 70 dashes, the title, 70 dashes.
void printSectionHeader(const char* title);
// "   " and 56 dashes, the title after three blanks, the dash line again.
void printSubSectionHeader(const char* title);

}  // namespace velkor::cli

// Copies into fixed-capacity text fields: always NUL-terminated, cut to the
// field.
#pragma once

#include <cstddef>
#include <cstring>

// Clears the field, then copies at most N - 1 characters of text (null gives
// an empty field).
template <size_t N>
void setFixedText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  if (text) std::memcpy(field, text, strnlen(text, N - 1));
}

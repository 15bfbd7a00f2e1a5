// The texts of the first controller family's firmware-interface status codes.
#pragma once

#include <cstddef>
#include <cstdint>

struct ApiStatusText {
  uint32_t code;
  const char* text;
};

// The table, in ascending code order.
const ApiStatusText* apiStatusTexts();
size_t apiStatusTextCount();

// The text of a status code, or nullptr when the code has none.
const char* findApiStatusText(uint32_t code);

// The API message table: one text for each API return code that has one.
#pragma once

#include <cstddef>

namespace velkor::cli {

struct ApiMessage {
  int code;
  const char* text;
};

// The rows, ascending by code.
const ApiMessage* apiMessages();
size_t apiMessageCount();
// The text of a code, or null when the code has no row.
const char* findApiMessage(int code);

}  // namespace velkor::cli

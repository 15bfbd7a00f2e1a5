// Builds the status members of a command reply.
#pragma once

#include <cstdint>
#include <string>

#include "tolmar/infra/Json.h"

namespace tolmar {

class CtError {
 public:
  static CtError& getInstance();
  // "Status Code", "Status", "Description" and, when details has members,
  // "Object Information", set by name into out. Returns 0.
  int32_t buildStatus(int32_t code, const std::string& description, const json::Object& details,
                      json::Object& out) const;
  // The text of a reply code: 1 and 2 name the lists that could not be read;
  // "None" for every other code.
  static std::string getErrorText(int32_t code);
};

}  // namespace tolmar

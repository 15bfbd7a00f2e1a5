#include "tolmar/cli/CtError.h"

namespace tolmar {

CtError& CtError::getInstance() {
  static CtError instance;
  return instance;
}

std::string CtError::getErrorText(int32_t code) {
  switch (code) {
    case 1:
      return "Unable to obtain the list of Drives.";
    case 2:
      return "Unable to obtain the list of Virtual Drives.";
    default:
      return "None";
  }
}

int32_t CtError::buildStatus(int32_t code, const std::string& description,
                             const json::Object& details, json::Object& out) const {
  out["Status Code"] = json::Number(code);
  out["Status"] = code == 0 ? "Success" : "Failure";
  out["Description"] = description.empty() ? getErrorText(code) : description;
  if (!details.Empty()) out["Object Information"] = details;
  return 0;
}

}  // namespace tolmar

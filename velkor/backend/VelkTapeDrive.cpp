#include "velkor/backend/VelkTapeDrive.h"

#include <cstring>

bool VelkTapeDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkTapeDrive") == 0) return true;
  return TapeDrive::isInstanceOf(className);
}

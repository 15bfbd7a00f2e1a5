#include "velkor/backend/VelkHardDrive.h"

#include <cstring>

bool VelkHardDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkHardDrive") == 0) return true;
  return HardDrive::isInstanceOf(className);
}

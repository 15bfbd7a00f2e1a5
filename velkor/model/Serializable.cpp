#include "velkor/model/Serializable.h"

#include <cstring>

bool Serializable::isInstanceOf(const char* className) const {
  return className && std::strcmp(className, "Serializable") == 0;
}

const char* Serializable::typeName() const { return "Serializable"; }

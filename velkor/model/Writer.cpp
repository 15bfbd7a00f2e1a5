#include "velkor/model/Writer.h"

#include <cstring>

bool Writer::isInstanceOf(const char* className) const {
  return className && std::strcmp(className, "Writer") == 0;
}

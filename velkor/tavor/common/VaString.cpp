#include "velkor/tavor/common/VaString.h"

#include "velkor/tavor/common/SafeLib.h"

namespace Common {

void installBoundedLibraryHandlers() {
  static const bool installed = [] {
    set_mem_constraint_handler_s(ignore_handler_s);
    set_str_constraint_handler_s(ignore_handler_s);
    return true;
  }();
  (void)installed;
}

}  // namespace Common

int _VA_memcpy(void* destination, std::size_t destinationSize, const void* source,
               std::size_t count, const char*, int) {
  Common::installBoundedLibraryHandlers();
  return memcpy_s(destination, destinationSize, source, count);
}

int _VA_strcpy(char* destination, std::size_t destinationSize, const char* source, const char*,
               int) {
  Common::installBoundedLibraryHandlers();
  return strcpy_s(destination, destinationSize, source);
}

int _VA_strncpy(char* destination, std::size_t destinationSize, const char* source,
                std::size_t count, const char*, int) {
  Common::installBoundedLibraryHandlers();
  return strncpy_s(destination, destinationSize, source, count);
}

int _VA_strcat(char* destination, std::size_t destinationSize, const char* source, const char*,
               int) {
  Common::installBoundedLibraryHandlers();
  return strcat_s(destination, destinationSize, source);
}

int _VA_strncat(char* destination, std::size_t destinationSize, const char* source,
                std::size_t count, const char*, int) {
  Common::installBoundedLibraryHandlers();
  return strncat_s(destination, destinationSize, source, count);
}

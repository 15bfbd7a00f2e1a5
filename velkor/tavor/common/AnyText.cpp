#include "velkor/tavor/common/AnyText.h"

#include "velkor/tavor/common/SafeLib.h"

namespace Common {

namespace {

// Formats one number into a zeroed buffer of the given size; the text ends at
// the first terminator.
template <std::size_t Size, class T>
std::string format(const char* pattern, T value) {
  installBoundedLibraryHandlers();
  char buffer[Size] = {};
  sprintf_s(buffer, Size, pattern, value);
  return std::string(buffer);
}

}  // namespace

std::string anyText(int value) { return format<21>("%d", value); }
std::string anyText(long value) { return format<32>("%ld", value); }
std::string anyText(long long value) { return format<32>("%lld", value); }
std::string anyText(short value) { return format<21>("%d", static_cast<int>(value)); }
std::string anyText(unsigned char value) { return format<21>("%u", static_cast<unsigned>(value)); }
std::string anyText(unsigned short value) {
  return format<21>("%u", static_cast<unsigned>(value));
}
std::string anyText(unsigned int value) { return format<21>("%u", value); }
std::string anyText(unsigned long value) { return format<32>("%lu", value); }
std::string anyText(unsigned long long value) { return format<32>("%llu", value); }
std::string anyText(double value) { return format<1078>("%f", value); }
std::string anyText(float value) { return format<1078>("%f", static_cast<double>(value)); }

std::string anyText(const char* value) { return value == nullptr ? std::string() : value; }

std::string anyPointerText(const void* value) {
  return format<32>("%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(value)));
}

std::string anySharedText(const void* object, unsigned long long count) {
  installBoundedLibraryHandlers();
  char buffer[32] = {};
  sprintf_s(buffer, sizeof buffer, "%llx:%lx",
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)),
            static_cast<unsigned long>(count));
  return std::string(buffer);
}

}  // namespace Common

#include "velkor/tavor/sys/SystemMemory.h"

#include <fcntl.h>

#include "platform/Os.h"

namespace Core {
namespace SysMod {
namespace System {
namespace Memory {

namespace {
constexpr uint64_t kBiosStart = 0xE0000;
constexpr uint64_t kBiosEnd = 0xFFFFF;
// Addresses come from firmware tables: no single read spans more.
constexpr uint64_t kMaxLength = 1u << 20;
}  // namespace

bool Read(const uint64_t& address, uint8_t* buffer, const uint64_t& length, bool forceMapping) {
  if (buffer == nullptr || length == 0 || length > kMaxLength || address + length < address)
    return false;
  platform::Os& os = platform::os();
  const int fd = os.open("/dev/mem", O_RDONLY);
  if (fd < 0) return false;
  bool ok = false;
  const bool bios = address >= kBiosStart && address + length - 1 <= kBiosEnd;
  if (bios && !forceMapping) {
    ok = os.lseek(fd, static_cast<off_t>(address), SEEK_SET) == static_cast<off_t>(address) &&
         os.read(fd, buffer, length) == static_cast<ssize_t>(length);
  } else {
    // The same bytes a read-only mapping of the range would show.
    ok = os.pread(fd, buffer, length, static_cast<off_t>(address)) == static_cast<ssize_t>(length);
  }
  os.close(fd);
  return ok;
}

}  // namespace Memory
}  // namespace System
}  // namespace SysMod
}  // namespace Core

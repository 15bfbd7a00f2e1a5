#include "velkor/tavor/sys/SendIOCTL.h"

#include <algorithm>
#include <cerrno>

#include "platform/Os.h"

namespace Core {
namespace SysMod {

bool SendIOCTL(int fd, int request, void* argument, uint32_t& error, uint64_t tries) {
  platform::Os& os = platform::os();
  const unsigned long code = static_cast<unsigned int>(request);
  for (uint64_t failures = 0;;) {
    error = 0;
    const int result = os.ioctl(fd, code, argument);
    if (result >= 0) {
      if (request != kNvmeAdminCommand) return true;
      error = static_cast<uint32_t>(result) & 0x7FF;
      return error == 0;
    }
    error = static_cast<uint32_t>(errno);
    if (error != EAGAIN && error != EBUSY) return false;
    if (++failures >= tries) return false;
    const unsigned pause = failures > 4 ? 10u : std::min(1u << (failures - 1), 10u);
    os.sleep(pause);
  }
}

}  // namespace SysMod
}  // namespace Core

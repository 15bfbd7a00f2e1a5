#include "emulator/machine/Family.h"

#include <cerrno>

namespace emulator {

ssize_t NodeHandler::read(Machine&, void*, size_t) {
  errno = EINVAL;
  return -1;
}

ssize_t NodeHandler::write(Machine&, const void*, size_t) {
  errno = EINVAL;
  return -1;
}

}  // namespace emulator

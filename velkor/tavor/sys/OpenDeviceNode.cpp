#include "velkor/tavor/sys/OpenDeviceNode.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/Os.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"

namespace Core {
namespace SysMod {

namespace {
const char kCsmiMarker[] = ":CSMIDEVID:";
}

OpenDeviceNode::OpenDeviceNode(const HandleFields& fields, bool readOnly)
    : uniqueKey(fields[FIELD_UNIQUE_KEY]), protocol(fields[FIELD_PROTOCOL]) {
  openPath(fields[FIELD_NODE], readOnly ? O_RDONLY | O_NONBLOCK : O_RDWR);
}

OpenDeviceNode::OpenDeviceNode(const std::string& path, bool readOnly) {
  openPath(path, readOnly ? O_RDONLY : O_RDWR);
}

OpenDeviceNode::~OpenDeviceNode() {
  if (fd != -1) platform::os().close(fd);
  fd = -1;
}

void OpenDeviceNode::openPath(std::string path, int flags) {
  const std::size_t marker = path.find(kCsmiMarker);
  if (marker != std::string::npos) {
    csmiControllerNumber =
        Conversion::toNumber<int32_t>(path.substr(marker + sizeof kCsmiMarker - 1));
    path.erase(marker);
  }
  isBsg = path.find("/dev/bsg") != std::string::npos;
  // Requests carry raw ioctls: a handle names a device node under /dev,
  // never some other file.
  if (path.rfind("/dev/", 0) != 0 || path.find("/../") != std::string::npos ||
      (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0)) {
    lastError = EACCES;
    Common::DebugLogger::Log(0x11F0, "Error opening node (%s). Code: 0x%08X", path.c_str(),
                             static_cast<unsigned>(lastError));
    return;
  }
  fd = platform::os().open(path.c_str(), flags);
  if (fd < 0) {
    fd = -1;
    lastError = errno;
    Common::DebugLogger::Log(0x11F0, "Error opening node (%s). Code: 0x%08X", path.c_str(),
                             static_cast<unsigned>(lastError));
  }
}

}  // namespace SysMod
}  // namespace Core

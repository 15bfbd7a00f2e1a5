// Opens the node a device handle names for the length of one request.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/sys/DeviceHandle.h"

namespace Core {
namespace SysMod {

class OpenDeviceNode {
 public:
  // From a split handle: node field 4, key field 3, protocol field 20. A
  // read-only open uses O_RDONLY | O_NONBLOCK, any other O_RDWR.
  OpenDeviceNode(const HandleFields& fields, bool readOnly);
  // From a bare node path: a read-only open uses O_RDONLY alone.
  OpenDeviceNode(const std::string& path, bool readOnly);
  ~OpenDeviceNode();
  OpenDeviceNode(const OpenDeviceNode&) = delete;
  OpenDeviceNode& operator=(const OpenDeviceNode&) = delete;

  bool isOpen() const { return fd != -1; }

  int32_t lastError = 0;  // errno of the failed open
  int32_t fd = -1;
  bool isBsg = false;  // a block SCSI generic node ("/dev/bsg/...")
  std::string uniqueKey;
  std::string protocol;
  int32_t csmiControllerNumber = -1;  // the number after ":CSMIDEVID:", or -1

 private:
  void openPath(std::string path, int flags);
};

}  // namespace SysMod
}  // namespace Core

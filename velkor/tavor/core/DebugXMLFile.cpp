#include "velkor/tavor/core/DebugXMLFile.h"

#include <fcntl.h>

#include <string>

#include "platform/Os.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/VisitorDebugXML.h"

namespace Core {

namespace {
const char* const kModuleName = "application.exe";
}  // namespace

void writeDebugXMLFile(const Device& device) {
  Common::shared_ptr<Device> top = device.getDevicePtr();
  if (!top) return;
  for (Common::shared_ptr<Device> up = top->pParent(); up; up = up->pParent()) top = up;
  auto* buffer = new Common::OutputStreamToBuffer;
  Common::shared_ptr<Common::OutputStream> stream(buffer);
  VisitorDebugXML visitor(stream);
  visitor.visit(*top);
  const std::string& text = buffer->buffer();
  const std::string path = std::string(kModuleName) + ".xml";
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = os.write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  os.close(fd);
}

}  // namespace Core

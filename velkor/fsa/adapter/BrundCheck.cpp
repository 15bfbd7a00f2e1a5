#include "velkor/fsa/adapter/BrundCheck.h"

#include <fcntl.h>

#include <cstring>

#include "platform/Os.h"

namespace {
#include "velkor/fsa/adapter/BrundModels.inc"

constexpr size_t kFirstLineMax = 4096;
}  // namespace

const char* const kBrundModelText = "Brund";
const char* const kBrundVendorText = "Vendor: CORVANE";

bool CheckForBrundDriver(const char* path, const char* modelText, const char* vendorText) {
  platform::Os& os = platform::os();
  const int fd = os.open(path, O_RDONLY);
  if (fd < 0) return false;
  char buffer[kFirstLineMax];
  const ssize_t n = os.read(fd, buffer, sizeof buffer);
  const bool atEnd = n <= 0;
  std::string line(buffer, atEnd ? 0 : static_cast<size_t>(n));
  const size_t end = line.find('\n');
  if (end != std::string::npos) line.resize(end);
  os.close(fd);
  if (atEnd) return true;
  for (const char* text : {modelText, vendorText}) {
    if (text != nullptr && line.compare(0, std::strlen(text), text) == 0) return false;
  }
  return true;
}

bool isBrundModelText(const std::wstring& typeText) {
  for (const wchar_t* name : kBrundModelNames) {
    if (typeText.find(name) != std::wstring::npos) return true;
  }
  return false;
}

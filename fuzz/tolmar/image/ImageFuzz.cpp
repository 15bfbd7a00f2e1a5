// Feeds arbitrary bytes as a firmware image file through the whole image
// show: component scan, HBA recognition, extended-header chains, NVDATA,
// flash layouts and option ROMs. Every run must end, without a read outside
// the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/processors/image/FirmwareImageShow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    tolmar::debugLogSettings().level = 0;
    return true;
  }();
  (void)quiet;
  tolmar::image::FirmwareImageShow show{tolmar::json::Object()};
  show.showImage(std::vector<uint8_t>(data, data + size));
  return 0;
}

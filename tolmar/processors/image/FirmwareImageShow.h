// "show file=<filepath>": reads a firmware image file and builds the status
// and the response that show what it holds, without any controller. The
// system show processor builds its headline, runs ShowFirmwareImage with the
// command's options and hands status() and response() to buildCmdResponse:
// one document, whatever the outcome.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tolmar/infra/Json.h"

namespace tolmar {
class KeyValueListRef;
}

namespace tolmar::image {

class ImageReader;

class FirmwareImageShow {
 public:
  // headline: the members every status of the command starts with.
  explicit FirmwareImageShow(const json::Object& headline);

  // Takes the file from the command's file option. Returns the command's
  // return code (0, or -1 with the reason in the status).
  int32_t ShowFirmwareImage(const KeyValueListRef& options);
  // The same for a file name already taken from the options; null when the
  // option is absent.
  int32_t showFile(const std::string* path);
  // The same for an image already read into memory.
  int32_t showImage(std::vector<uint8_t> bytes);

  const json::Object& status() const { return status_; }
  const json::Object& response() const { return response_; }

 private:
  int32_t fail(const std::string& description);
  int32_t listComponents(const ImageReader& reader);
  int32_t showItImage(ImageReader& reader);

  void resetStatus();

  json::Object headline_;
  json::Object status_;
  json::Object response_;
  std::vector<uint8_t> bytes_;
};

}  // namespace tolmar::image

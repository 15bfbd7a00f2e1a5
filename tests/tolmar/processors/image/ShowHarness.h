// Runs the image show over bytes or a file and hands back what it built, as
// parsed JSON (strictly) and as the printed text and JSON documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tolmar/infra/Json.h"
#include "tolmar/processors/image/FirmwareImageShow.h"

namespace tolmar::image::testing {

struct ShowOutcome {
  int32_t code = 0;
  nlohmann::json status;
  nlohmann::json response;
};

// The headline the system show puts first in its status.
json::Object testHeadline();
// The JSON text of an element tree, parsed strictly.
nlohmann::json parsed(const json::Object& object);
ShowOutcome outcomeOf(const FirmwareImageShow& show, int32_t code);
ShowOutcome showBytes(std::vector<uint8_t> bytes);
// The document the command prints in a format (kOutputText or kOutputJson).
std::string printed(const FirmwareImageShow& show, int32_t format);

}  // namespace tolmar::image::testing

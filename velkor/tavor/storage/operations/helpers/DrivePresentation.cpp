#include "velkor/tavor/storage/operations/helpers/DrivePresentation.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace StoragePres {

namespace {

// Total block counts of common drives and the marketing block count each is
// shown with; where a row and the rounding rule disagree, the row wins.
const std::map<std::string, std::string>& marketingBlockList() {
  static const std::map<std::string, std::string> rows = {
      {"644700", "675840"},         {"636508", "675840"},         {"1091000", "1126400"},
      {"1082808", "1126400"},       {"2051000", "2202010"},       {"2042808", "2202010"},
      {"4110000", "4404020"},       {"8386000", "9017758"},       {"8380080", "9017758"},
      {"8377808", "9017758"},       {"8371888", "9017758"},       {"17765332", "19084088"},
      {"17765308", "19084088"},     {"71132960", "75497478"},     {"117210240", "125829120"},
      {"117231408", "125829120"},   {"143374738", "150994948"},   {"234441648", "251658240"},
      {"286749488", "306184198"},   {"292968750", "314572800"},   {"312581808", "335544320"},
      {"488397168", "524288000"},   {"585937500", "629145600"},   {"585929308", "629145600"},
      {"781250000", "838860800"},   {"879097968", "943718400"},   {"976773168", "1048576000"},
      {"1172123568", "1258291200"}, {"1465149168", "1572864000"}, {"1953525168", "2147483648"},
      {"3907029168", "4294967296"}, {"5860533168", "6442450944"}, {"7814037168", "8589934592"},
  };
  return rows;
}

// The block size: 512 without the attribute; 0 (no capacity) for a text
// that is no size a drive can have.
unsigned blockSizeOf(const Core::Device& drive) {
  if (!drive.hasAttribute("ATTR_NAME_BLOCK_SIZE")) return 512;
  const std::string text = drive.getValueFor("ATTR_NAME_BLOCK_SIZE");
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (end == text.c_str() || errno != 0 || value > 0xFFFF || text.find('-') != std::string::npos) return 0;
  return static_cast<unsigned>(value);
}

}  // namespace

std::string PhysicalDrive::marketingBlocksFor(const Core::Device& drive) {
  if (!drive.hasAttribute("ATTR_NAME_TOTAL_BLOCKS")) return std::string();
  const std::string total = drive.getValueFor("ATTR_NAME_TOTAL_BLOCKS");
  const auto& list = marketingBlockList();
  if (auto it = list.find(total); it != list.end()) return it->second;
  const unsigned blockSize = blockSizeOf(drive);
  if (blockSize == 0) return std::string();
  double s = std::strtod(total.c_str(), nullptr) * blockSize;
  if (!std::isfinite(s) || s < 0) return std::string();
  int n = 0;
  while (s >= 1000) {
    s /= 1000;
    ++n;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%f", s);
  if (char* point = std::strchr(text, '.'); point != nullptr && point[1] != '\0') point[2] = '\0';
  double f = std::strtod(text, nullptr);
  for (int i = 0; i < n; ++i) f *= 1024;
  const double blocks = f / blockSize;
  if (!(blocks < 1.8e19)) return std::string();
  const unsigned long long x = static_cast<unsigned long long>(blocks);
  return std::to_string(x / 10 * 10 + 10);
}

std::string PhysicalDrive::locationHintFor(Common::shared_ptr<Core::Device> controller, const Core::Device& drive) {
  const char* hint = "ATTR_VALUE_LOCATION_HINT_NONE";
  if (controller && controller->getValueFor("ATTR_NAME_CONTROLLER_NAME") == "ATTR_VALUE_CONTROLLER_NAME_HESKER" &&
      drive.hasAttribute("ATTR_NAME_BOX") && drive.hasAttribute("ATTR_NAME_BAY") &&
      drive.getValueFor("ATTR_NAME_BOX") == "0") {
    const std::string bay = drive.getValueFor("ATTR_NAME_BAY");
    if (bay == "6") hint = "ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY";
    if (bay == "7") hint = "ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY";
  }
  return hint;
}

}  // namespace StoragePres

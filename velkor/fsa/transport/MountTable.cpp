#include "velkor/fsa/transport/MountTable.h"

#include <cctype>
#include <optional>
#include <sstream>

#include "platform/Os.h"

namespace {

constexpr const char* kMountTable = "/etc/mtab";

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// The mount source names the device itself or one of its partitions.
bool sourceIsDevice(const std::string& source, const std::string& device) {
  if (source.compare(0, device.size(), device) != 0) return false;
  const std::string rest = source.substr(device.size());
  if (rest.empty()) return true;
  const bool endsInDigit = std::isdigit(static_cast<unsigned char>(device.back())) != 0;
  if (endsInDigit) return rest.size() > 1 && rest[0] == 'p' && allDigits(rest.substr(1));
  return allDigits(rest);
}

}  // namespace

bool mountTableNamesDevice(const std::string& table, const std::string& device) {
  if (device.empty()) return false;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string source;
    if (!(fields >> source) || source[0] == '#') continue;
    if (sourceIsDevice(source, device)) return true;
  }
  return false;
}

int faos_ContainerIsMounted(const char* device) {
  if (device == nullptr || device[0] == '\0') return 0;
  const std::optional<std::string> table = platform::os().readFile(kMountTable);
  if (!table) return 0;
  return mountTableNamesDevice(*table, device) ? 1 : 0;
}

#include "velkor/tavor/sys/MountTable.h"

#include "platform/Os.h"

namespace Core {
namespace SysMod {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The octal escapes the mount tables write for blank, tab, newline and backslash.
std::string decoded(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string code = field.substr(i + 1, 3);
      const char* replacement = code == "040" ? " " : code == "011" ? "\t" : code == "012" ? "\n"
                                : code == "134" ? "\\" : nullptr;
      if (replacement != nullptr) {
        out += replacement;
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !blank(line[end])) ++end;
    fields.push_back(decoded(line.substr(i, end - i)));
    i = end;
  }
  return fields;
}

}  // namespace

std::vector<MountEntry> parseMountTable(const std::string& text) {
  std::vector<MountEntry> entries;
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(position, end - position);
    position = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = fieldsOf(line);
    if (fields.empty() || fields[0][0] == '#') continue;
    MountEntry entry;
    entry.device = fields[0];
    if (fields.size() > 1) entry.mountPoint = fields[1];
    if (fields.size() > 2) entry.type = fields[2];
    if (fields.size() > 3) entry.options = fields[3];
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::vector<MountEntry>> readMountTable(const std::string& path) {
  const std::optional<std::string> text = platform::os().readFile(path);
  if (!text) return std::nullopt;
  return parseMountTable(*text);
}

}  // namespace SysMod
}  // namespace Core

#include "velkor/cli/base/KeyValueFile.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

#include "platform/Os.h"
#include "velkor/cli/base/Prompts.h"

namespace velkor::cli {

namespace {

constexpr size_t kMaxLine = 1023;
constexpr size_t kMaxToken = 511;

std::string padKey(const std::string& key, size_t width) {
  std::string k = key.substr(0, width);
  k.resize(width, ' ');
  return k;
}

void setPair(fileconfig_t* config, const std::string& key, const std::string& value) {
  auto& items = config->items;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (strcasecmp(it->key.c_str(), key.c_str()) == 0) {
      items.erase(it);
      break;
    }
  }
  items.push_back({key, value});
}

bool writeText(const std::string& path, int flags, const std::string& text) {
  int fd = platform::os().open(path.c_str(), flags | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    ssize_t n = platform::os().write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return platform::os().close(fd) == 0 && ok;
}

std::string keyValueLine(const key_val& pair) {
  return "   " + padKey(pair.key, 43) + "=" + pair.value + ";\n";
}

}  // namespace

int config_init(const char* path, fileconfig_t* config) {
  if (path == nullptr || config == nullptr) return 0;
  config->path = path;
  config->written = false;
  config_creator(path, config);
  return 1;
}

void config_creator(const char* path, fileconfig_t* config) {
  if (path == nullptr || config == nullptr) return;
  std::optional<std::string> text = platform::os().readFile(path);
  if (!text) return;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (!line.empty() && (line[0] == '/' || line[0] == '#')) continue;
    std::istringstream words(line);
    std::string key;
    std::string value;
    words >> key >> value;
    // Lines of the "key=value;" form that config_write produces read back as
    // the same pair, so that rewriting a file never piles up "=" and ";".
    bool assignment = false;
    if (value.empty() && key.find('=') != std::string::npos) {
      value = key.substr(key.find('=') + 1);
      key.resize(key.find('='));
      assignment = true;
    } else if (!value.empty() && value[0] == '=') {
      value.erase(0, 1);
      assignment = true;
    }
    if (assignment && !value.empty() && value.back() == ';') value.pop_back();
    if (key.size() > kMaxToken) key.resize(kMaxToken);
    if (value.size() > kMaxToken) value.resize(kMaxToken);
    setPair(config, key, value);
  }
}

const char* config_read(const char* key, const fileconfig_t* config) {
  if (key == nullptr || config == nullptr) return nullptr;
  for (const key_val& pair : config->items) {
    if (strcasecmp(pair.key.c_str(), key) == 0) return pair.value.c_str();
  }
  return nullptr;
}

int config_overwrite(const char* key, const char* value, fileconfig_t* config, bool comment) {
  if (config == nullptr) return 0;
  int flags = O_APPEND | O_CREAT;
  if (!config->written) {
    if (platform::os().exists(config->path)) {
      std::printf("\n %s file exists.", config->path.c_str());
      if (userwarning("\nAre you sure you want to continue?\n") == 0) return 0;
    }
    flags = O_CREAT | O_TRUNC;
  }
  std::string line;
  if (key != nullptr && value != nullptr) {
    if (comment) {
      line = std::string(1, config->commentChar) + " " + padKey(key, 44) + " " + value + "\n";
    } else {
      line = padKey(key, 46) + " " + value + "\n";
    }
  }
  if (!writeText(config->path, flags, line)) {
    std::printf("\nUnable to write to file\n");
    return 0;
  }
  if (!line.empty()) config->written = true;
  return 1;
}

int config_write(const char* key, const char* value, fileconfig_t* config) {
  if (config == nullptr || key == nullptr || value == nullptr) return 0;
  std::optional<std::string> existing = platform::os().readFile(config->path);
  if (!existing) {
    return writeText(config->path, O_CREAT | O_TRUNC, keyValueLine({key, value})) ? 1 : 0;
  }
  config_creator(config->path.c_str(), config);
  setPair(config, key, value);
  std::string text;
  for (const key_val& pair : config->items) text += keyValueLine(pair);
  return writeText(config->path, O_CREAT | O_TRUNC, text) ? 1 : 0;
}

}  // namespace velkor::cli

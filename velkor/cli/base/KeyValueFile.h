// Small parameter files of "key value" lines, read into an ordered list and
// written back line by line.
#pragma once

#include <string>
#include <vector>

namespace velkor::cli {

struct key_val {
  std::string key;
  std::string value;
};

struct fileconfig_t {
  std::vector<key_val> items;  // in the order of their last definition
  char commentChar = '#';
  bool written = false;  // a line was written during this run (later writes append)
  std::string path;
};

// 0 for a null path; otherwise reads the file (absent: empty) and returns 1.
int config_init(const char* path, fileconfig_t* config);
// Adds the pairs of the file to the list.
void config_creator(const char* path, fileconfig_t* config);
// The value of the first pair whose key matches (any case), or null.
const char* config_read(const char* key, const fileconfig_t* config);
// Writes one line: the first write of a run replaces the file (asking first
// when it exists), later writes append. 1 when written, 0 otherwise.
int config_overwrite(const char* key, const char* value, fileconfig_t* config, bool comment);
// Rewrites the file as "key=value;" lines with the pair set. 1 on success,
// 0 when the file could not be written.
int config_write(const char* key, const char* value, fileconfig_t* config);

}  // namespace velkor::cli

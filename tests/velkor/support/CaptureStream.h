// Captures what a function writes to a FILE stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

inline std::string captureStream(const std::function<void(FILE*)>& write) {
  char* data = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&data, &size);
  write(stream);
  fclose(stream);
  std::string text(data, size);
  free(data);
  return text;
}

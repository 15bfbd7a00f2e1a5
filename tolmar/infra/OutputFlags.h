// Process-wide output failure flags and the current output format.
#pragma once

#include <cstdint>

namespace tolmar {

// Output formats of a command.
inline constexpr int32_t kOutputJson = 1;
inline constexpr int32_t kOutputText = 2;

struct OutputFlags {
  // Writing pending output to the output file failed.
  bool driveFull = false;
  // Output was due for the output file, but the file could not be opened.
  bool fileCreateFailed = false;
  // The format of the command being run (set by the front end).
  int32_t outputFormat = kOutputText;
};

OutputFlags& outputFlags();
inline int32_t getOutputFormat() { return outputFlags().outputFormat; }

}  // namespace tolmar

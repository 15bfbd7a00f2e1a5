// Reads a firmware image file that the user names: read-only, regular files
// only, and no larger than a flash part can be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolmar::image {

// Largest image file accepted.
inline constexpr uint64_t kMaxImageFileSize = 64ull * 1024 * 1024;

enum class ImageFileError {
  kNone,
  kOpen,        // the file cannot be opened
  kNotRegular,  // a directory, device, FIFO or socket
  kEmpty,
  kTooLarge,
  kRead,  // the read failed or came up short
};

// The reason as a sentence for the log; empty for kNone.
const char* imageFileErrorText(ImageFileError error);

// Reads the whole file into bytes through the platform seam.
ImageFileError readImageFile(const std::string& path, std::vector<uint8_t>* bytes);

}  // namespace tolmar::image

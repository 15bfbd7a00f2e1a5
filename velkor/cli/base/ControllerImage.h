// The structure of a first-family controller flash image, checked on the
// loaded bytes before any of it is sent: a 76-byte file header, at most 32
// image headers of 20 bytes, and images that lie inside the assembled
// image with the byte sums their headers give.
#pragma once

#include "common/ByteView.h"

namespace velkor::cli {

inline constexpr size_t kFlashFileHeaderSize = 76;
inline constexpr size_t kFlashImageHeaderSize = 20;
inline constexpr unsigned kMaxFlashImageHeaders = 32;
// The largest assembled image the library can hold.
inline constexpr size_t kMaxControllerImageSize = 21495808;

// True when the bytes of the first file of an image are well formed. The
// lengths and sums that span further parts are checked only for an image of
// one part.
bool controllerFlashImageIsWellFormed(common::ByteView bytes);

}  // namespace velkor::cli

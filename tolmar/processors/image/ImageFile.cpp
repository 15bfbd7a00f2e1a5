#include "tolmar/processors/image/ImageFile.h"

#include "platform/ImageFileLoader.h"

namespace tolmar::image {

const char* imageFileErrorText(ImageFileError error) {
  switch (error) {
    case ImageFileError::kNone:
      return "";
    case ImageFileError::kOpen:
      return "Could not open image file";
    case ImageFileError::kNotRegular:
      return "Image file is not a regular file";
    case ImageFileError::kEmpty:
      return "Image file is empty";
    case ImageFileError::kTooLarge:
      return "Image file is too large";
    case ImageFileError::kRead:
      return "Could not read file into buffer";
  }
  return "";
}

ImageFileError readImageFile(const std::string& path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  const common::ImageLoad loaded = platform::loadImageFile(path, kMaxImageFileSize);
  switch (loaded.error) {
    case common::ImageError::None:
      break;
    case common::ImageError::CannotOpen:
      return ImageFileError::kOpen;
    case common::ImageError::NotRegularFile:
      return ImageFileError::kNotRegular;
    case common::ImageError::Empty:
      return ImageFileError::kEmpty;
    case common::ImageError::TooLarge:
      return ImageFileError::kTooLarge;
    case common::ImageError::ReadFailed:
    case common::ImageError::ShortRead:
    case common::ImageError::Changed:
      return ImageFileError::kRead;
  }
  const common::ByteView image = loaded.image->bytes();
  bytes->assign(image.begin(), image.end());
  return ImageFileError::kNone;
}

}  // namespace tolmar::image

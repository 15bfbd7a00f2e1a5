#include "velkor/fsa/devices/FlashImageFile.h"

#include <cerrno>
#include <cctype>
#include <cstring>

#include "platform/ImageFileLoader.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr char kSignature[] = "Corvane Kelraid FW Image";
constexpr size_t kSignatureLength = 24;
constexpr char kDirectoryMarker[] = "*** CORVANE FLASH DIRECTORY *** ";
constexpr size_t kDirectoryMarkerLength = 32;
constexpr size_t kDirectoryValidMask = 136;
constexpr size_t kDirectoryEntryType = 184;
constexpr size_t kDirectoryEntryOffset = 192;
constexpr size_t kDirectoryEntrySize = 96;
constexpr unsigned kDirectoryEntries = 32;
constexpr uint64_t kOemEntryType = 5;
constexpr size_t kOemByteOffset = 156;
constexpr int kAnyOem = 0xFF;

constexpr size_t kHeaderChecksum = 32;
constexpr size_t kHeaderTotalLength = 56;
constexpr size_t kHeaderPartNumber = 60;
constexpr size_t kHeaderPartCount = 64;
constexpr size_t kHeaderImageCount = 68;
constexpr size_t kHeaderBuild = 72;

// Header fields; a field past the bytes reads 0.
uint32_t kfiLe32(common::ByteView bytes, size_t at) { return bytes.u32le(at).value_or(0); }
// A field that the caller has checked lies inside the image.
uint64_t kfiLe64(const uint8_t* p) { return common::ByteView(p, 8).u64le(0).value_or(0); }

// A part file as the loader gives it, or the status that refuses it. A
// missing file is looked for twice; other open failures are not retried
// differently, but the open is tried once more as well.
struct PartLoad {
  std::optional<common::ImageFile> image;
  FSA_STATUS status = 1;
};

PartLoad loadPart(const std::string& path, size_t cap, FSA_STATUS missing) {
  common::ImageLoad load = platform::loadImageFile(path, cap);
  if (!load && load.error == common::ImageError::CannotOpen) load = platform::loadImageFile(path, cap);
  if (load) return {std::move(load.image), 1};
  switch (load.error) {
    case common::ImageError::CannotOpen:
      return {std::nullopt, load.errorNumber == ENOENT ? missing : kFsaFlashCannotOpen};
    case common::ImageError::NotRegularFile:
      return {std::nullopt, kFsaFlashCannotOpen};
    case common::ImageError::TooLarge:
      return {std::nullopt, kFsaFlashBadImage};
    default:
      return {std::nullopt, kFsaFlashReadError};
  }
}

class KfiReader {
 public:
  KfiReader(FSAAPI_CONTEXT& c, const std::string& path, uint8_t* buffer, size_t bufferSize)
      : c_(c), path_(path), buffer_(buffer), room_(bufferSize) {}

  FSA_STATUS run(KfiImageState& state) {
    PartLoad first = loadPart(path_, room_, kFsaFlashCannotOpen);
    if (!first.image) return first.status;
    const common::ByteView bytes = first.image->bytes();
    if (bytes.size() < kKfiFileHeaderSize) return kFsaFlashReadError;
    const common::ByteView h = bytes;
    std::memcpy(state.fileHeader.data(), h.data(), kKfiFileHeaderSize);
    state.build_number = kfiLe32(h, kHeaderBuild);
    const uint32_t count = kfiLe32(h, kHeaderImageCount);
    const uint32_t total = kfiLe32(h, kHeaderTotalLength);
    const uint32_t parts = kfiLe32(h, kHeaderPartCount);
    // The header table and the image must fit what holds them.
    if (count > kKfiMaxImageHeaders) return kFsaFlashBadImage;
    const size_t dataStart = kKfiFileHeaderSize + kKfiImageHeaderSize * count;
    if (total > room_ || total < dataStart) return kFsaFlashBadImage;
    std::memcpy(buffer_, h.data(), kKfiFileHeaderSize);
    if (bytes.size() < dataStart) return kFsaFlashBadPart;
    for (uint32_t i = 0; i < count; ++i) {
      const common::ByteView e = h.within(kKfiFileHeaderSize + kKfiImageHeaderSize * i, kKfiImageHeaderSize);
      std::memcpy(buffer_ + kKfiFileHeaderSize + kKfiImageHeaderSize * i, e.data(), kKfiImageHeaderSize);
      state.imageHeader[i] = {kfiLe32(e, 0), kfiLe32(e, 4), kfiLe32(e, 8), kfiLe32(e, 12), kfiLe32(e, 16)};
    }
    state.imageCount = count;
    total_ = total;
    position_ = dataStart;
    FSA_STATUS st = append(bytes.data() + dataStart, bytes.size() - dataStart);
    if (st != 1) return st;

    uint32_t part = 1;
    while (part + 1 <= parts && position_ < total_) {
      st = readNextPart(part + 1, count, state.build_number);
      if (st != 1) return st;
      ++part;
    }
    if (part != parts || position_ != total_ || calcChecksum(buffer_, total_) != kfiLe32(h, kHeaderChecksum))
      return kFsaFlashBadImage;
    for (uint32_t i = 0; i < count; ++i) {
      const KfiImageHeader& e = state.imageHeader[i];
      if (uint64_t{e.offset} + e.length > total_) return kFsaFlashBadImage;
      if (calcChecksum(buffer_ + e.offset, e.length) != e.checksum) return kFsaFlashBadImage;
    }
    state.totalLength = total_;
    return checkOem(dataStart);
  }

 private:
  // Data past the announced total is refused rather than written.
  FSA_STATUS append(const uint8_t* data, size_t length) {
    if (position_ + length > total_) return kFsaFlashBadImage;
    std::memcpy(buffer_ + position_, data, length);
    position_ += length;
    return 1;
  }

  FSA_STATUS readNextPart(uint32_t number, uint32_t count, uint32_t build) {
    std::string name = kfiPartFilename(path_, number, 1);
    PartLoad next = loadPart(name, room_, kFsaFlashReadError);
    if (!next.image && next.status == kFsaFlashReadError) {
      name = kfiPartFilename(path_, number, 0);
      next = loadPart(name, room_, kFsaFlashReadError);
    }
    if (!next.image) return next.status;
    const common::ByteView bytes = next.image->bytes();
    const size_t headerSize = kKfiFileHeaderSize + kKfiImageHeaderSize * count;
    if (bytes.size() < headerSize) return kFsaFlashReadError;
    if (!bytes.equals(0, std::string_view(kSignature, kSignatureLength))) return kFsaFlashCannotOpen;
    if (kfiLe32(bytes, kHeaderBuild) != build) return kFsaFlashBuildMismatch;
    if (kfiLe32(bytes, kHeaderPartNumber) != number) return kFsaFlashBadPart;
    return append(bytes.data() + headerSize, bytes.size() - headerSize);
  }

  // The image must name the OEM it is built for, and that OEM must be the
  // adapter's (or any OEM).
  FSA_STATUS checkOem(size_t dataStart) {
    const uint8_t* end = buffer_ + total_;
    const uint8_t* directory = locateFlashDirectory(buffer_, total_);
    if (directory == nullptr) return kFsaFlashMismatch;
    const int id = GetOemId(directory, buffer_ + dataStart, buffer_, end);
    if (id == -2) return kFsaFlashBadImage;
    if (id == kAnyOem) return 1;
    if (id < 0) return kFsaFlashMismatch;
    uint32_t adapterOem = 0;
    const FSA_STATUS st = FsaCatch([&] {
      CT_GetOemId(&c_, &adapterOem);
      return FSA_STATUS{1};
    });
    if (st != 1) return kFsaFlashMismatch;
    return adapterOem == static_cast<uint32_t>(id) ? 1 : kFsaFlashMismatch;
  }

  FSAAPI_CONTEXT& c_;
  std::string path_;
  uint8_t* buffer_;
  size_t room_;
  size_t total_ = 0;
  size_t position_ = 0;
};

}  // namespace

uint32_t KfiImageState::headerWord(size_t offset) const {
  return kfiLe32(fileHeader, offset);
}

KfiImageState& FsaLastKfiImage() {
  static KfiImageState state;
  return state;
}

uint32_t calcChecksum(const uint8_t* data, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum = (sum + data[i]) & 0xFFFF;
  return sum;
}

const uint8_t* locateFlashDirectory(const uint8_t* data, size_t length) {
  if (data == nullptr || length < kDirectoryMarkerLength) return nullptr;
  for (size_t i = 0; i + kDirectoryMarkerLength <= length; ++i) {
    if (data[i] == '*' && std::memcmp(data + i, kDirectoryMarker, kDirectoryMarkerLength) == 0) return data + i;
  }
  return nullptr;
}

int GetOemId(const uint8_t* directory, const uint8_t* imageData, const uint8_t* begin, const uint8_t* end) {
  auto inside = [&](const uint8_t* p, size_t n) { return p >= begin && p <= end && static_cast<size_t>(end - p) >= n; };
  if (!inside(directory + kDirectoryValidMask, 8)) return -2;
  const uint64_t valid = kfiLe64(directory + kDirectoryValidMask);
  for (unsigned i = 0; i < kDirectoryEntries; ++i) {
    if (((valid >> i) & 1u) == 0) continue;
    const uint8_t* typeWord = directory + kDirectoryEntryType + kDirectoryEntrySize * i;
    if (!inside(typeWord, 16)) return -2;
    if (((kfiLe64(typeWord) >> 12) & 0xF) != kOemEntryType) continue;
    const uint64_t offset = kfiLe64(directory + kDirectoryEntryOffset + kDirectoryEntrySize * i);
    if (!inside(imageData, 0) || offset > static_cast<uint64_t>(end - imageData) ||
        static_cast<uint64_t>(end - imageData) - offset <= kOemByteOffset)
      return -2;
    return imageData[offset + kOemByteOffset];
  }
  return -1;
}

std::string createFilename(const std::string& source, int lowerCase) {
  std::string name = source;
  if (name.size() > 5) {
    std::string tail = name.substr(name.size() - 4);
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (tail == ".kfi") name.resize(name.size() - 4);
  }
  return name + (lowerCase == 1 ? ".kfi" : ".KFI");
}

std::string kfiPartFilename(const std::string& firstPart, uint32_t part, int lowerCase) {
  std::string base = createFilename(firstPart, 1);
  base.resize(base.size() - 4);
  return createFilename(base + std::to_string(part), lowerCase);
}

FSA_STATUS FsaCreateKFIfromFile(FsaHandle handle, const char* path, uint8_t* buffer, size_t bufferSize) {
  return FsaRunPublic("FsaCreateKFIfromFile", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (path == nullptr || buffer == nullptr) return fsa_status::kBadParameter;
    if (strnlen(path, kKfiMaxPathLength + 1) > kKfiMaxPathLength) return kFsaFlashCannotOpen;
    KfiImageState& state = FsaLastKfiImage();
    state = KfiImageState{};
    KfiImageState read;
    KfiReader reader(c, path, buffer, bufferSize);
    const FSA_STATUS st = reader.run(read);
    if (st != 1) return st;
    read.loaded = true;
    state = read;
    return 1;
  });
}

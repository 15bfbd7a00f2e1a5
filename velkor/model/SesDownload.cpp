// Enclosure firmware download through the download microcode control page,
// watched through the download microcode status page.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ImageFileLoader.h"
#include "platform/Os.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/support/StorDebug.h"
#include "velkor/support/TfiReader.h"

namespace sesdownload {

constexpr uint8_t kModeDownloadAndSave = 7;
constexpr uint8_t kStatusIdle = 0x00;
constexpr uint8_t kStatusUpdating = 0x02;
constexpr uint32_t kSingleImagePacket = 512;
constexpr uint32_t kSingleImageBufferId = 2;
constexpr uint64_t kSingleImageLimit = 1048576;
constexpr uint32_t kImagePacket = 256;
constexpr int32_t kNoImageLoaded = 28;
constexpr int32_t kBadSignature = 21;
constexpr uint32_t kNoRule = 0x7FFFFFFF;
// How long an enclosure may keep reporting that it is updating its
// non-volatile storage: one status read a second, five minutes in all.
constexpr int kUpdatePolls = 300;
constexpr unsigned int kUpdatePollSeconds = 1;

bool isComplete(uint8_t status) {
  return status == kStatusIdle || status == 0x10 || status == 0x11 || status == 0x12;
}

bool isDownloadError(uint8_t status) { return status >= 0x80 && status <= 0x84; }

Ret code(int32_t c, uint32_t unsignedValue = 0) {
  Ret r(c);
  r.unsignedReturnValue = unsignedValue;
  return r;
}

// The text of a fixed-width field, cut at its first NUL and trailing blanks.
std::string fieldText(const char* field, size_t width) {
  std::string text;
  for (size_t i = 0; i < width && field != nullptr && field[i] != '\0'; ++i) text += field[i];
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Compares two version texts by their parts: runs of digits as numbers,
// other characters one by one (so "10" comes after "9" and "1.10" after
// "1.9"). Negative, zero or positive.
int compareVersions(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      std::string x = a.substr(i, ei - i), y = b.substr(j, ej - j);
      x.erase(0, std::min(x.find_first_not_of('0'), x.size()));
      y.erase(0, std::min(y.find_first_not_of('0'), y.size()));
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (int c = x.compare(y)) return c < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// The packet's bytes as a hex dump in the trace file, sixteen to a line.
void tracePacket(const uint8_t* bytes, uint32_t count) {
  char line[16 * 3 + 1];
  for (uint32_t row = 0; row < count; row += 16) {
    size_t used = 0;
    for (uint32_t k = row; k < count && k < row + 16; ++k)
      used +=
          static_cast<size_t>(std::snprintf(line + used, sizeof line - used, "%02X ", bytes[k]));
    line[used] = '\0';
    VelkTracePrintf("%08X: %s", row, line);
  }
}

// Reads a single-image file of less than 1 MiB through the seam. False when
// the file cannot be opened, is not a regular file, cannot be read, is
// empty or reaches the limit.
bool readSingleImage(const char* path, std::vector<uint8_t>& image) {
  image.clear();
  if (path == nullptr) return false;
  const common::ImageLoad loaded = platform::loadImageFile(path, kSingleImageLimit - 1);
  if (!loaded) return false;
  const common::ByteView bytes = loaded.image->bytes();
  image.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace sesdownload

Ret SES2EnclosureDevice::readSESFirmwareFile(const char*, Buffer&) {
  return Ret(Ret::kNotSupported);
}

Ret SES2EnclosureDevice::upgradeSASExpanderFirmware(const char*, unsigned long, uint8_t, uint8_t) {
  return Ret(Ret::kNotSupported);
}

Ret SES2EnclosureDevice::upgradeSASExpanderCPLDImage(const char*, unsigned long) {
  return Ret(Ret::kNotSupported);
}

Ret SES2EnclosureDevice::upgradeFirmware(const char* path, bool flag) {
  const char* model = getModel();
  if (std::strcmp(model, kSingleImageProduct) == 0) return flashTobrin(path, flag);
  if (isImageSetProduct(model)) return flashQuillaJBOD(path, flag);
  std::fprintf(stderr, "SES2EnclosureDevice::upgradeFirmware, not supported '%s'\n", model);
  return Ret(Ret::kNotSupported);
}

bool SES2EnclosureDevice::isImageSetProduct(const char* model) {
  return model != nullptr && (std::strcmp(model, kImageSetProduct) == 0 ||
                              std::strcmp(model, kImageSetProductMixedCase) == 0);
}

Ret SES2EnclosureDevice::waitWhileUpdating(uint8_t& status) {
  uint8_t additional = 0;
  Ret r = getDownloadMicrocodeStatus(0, status, additional);
  for (int polls = 0; r.GetReturnCode() == Ret::kSuccess && status == sesdownload::kStatusUpdating;
       ++polls) {
    if (polls >= sesdownload::kUpdatePolls) {
      VelkErrorPrintf(__FILE__, __LINE__, "*** Timed out: %s ***",
                      "enclosure still updating its firmware");
      return sesdownload::code(Ret::kTimedOut, status);
    }
    platform::os().sleep(sesdownload::kUpdatePollSeconds);
    r = getDownloadMicrocodeStatus(0, status, additional);
  }
  return r;
}

Ret SES2EnclosureDevice::sendDownloadPacket(uint8_t bufferId, uint32_t offset, uint32_t total,
                                            const uint8_t* bytes, uint32_t count) {
  Buffer packet(count, bytes);
  Ret r = sendDownloadMicrocodeControlPage(0, sesdownload::kModeDownloadAndSave, bufferId, offset,
                                           total, packet);
  if (r.GetReturnCode() != Ret::kSuccess) return r;
  uint8_t status = 0xFF, additional = 0xFF;
  r = getDownloadMicrocodeStatus(0, status, additional);
  if (r.GetReturnCode() != Ret::kSuccess) return r;
  if (sesdownload::isDownloadError(status)) return sesdownload::code(Ret::kMoreInfo, status);
  return Ret(Ret::kSuccess);
}

Ret SES2EnclosureDevice::flashTobrin(const char* path, bool) {
  using namespace sesdownload;
  StorDebugTracer trace(addr.getKestlibType(), STOR_DEBUG_TRACE,
                        "SES2EnclosureDevice::flashTobrin(const char *, bool)");
  std::fprintf(stderr, "SES2EnclosureDevice::flashTobrin, %s\n", path ? path : "");
  uint8_t status = 0xFF, additional = 0xFF;
  (void)getDownloadMicrocodeStatus(0, status, additional);
  std::vector<uint8_t> image;
  if (!readSingleImage(path, image)) return Ret(Ret::kParameterCheck);
  const auto total = static_cast<uint32_t>(image.size());
  std::fprintf(stderr, "Bytes read from file = %d\n", static_cast<int>(total));
  Ret r = getDownloadMicrocodeStatus(0, status, additional);
  if (r.GetReturnCode() != Ret::kSuccess) return r;
  if (status != kStatusIdle) return Ret(Ret::kBusy);
  r = quiesceForDownload(true);
  if (r.GetReturnCode() != Ret::kSuccess) return r;
  const uint32_t full = total / kSingleImagePacket;
  for (uint32_t k = 0; k < full; ++k) {
    const uint8_t* bytes = image.data() + static_cast<size_t>(k) * kSingleImagePacket;
    std::fprintf(stderr, "Packet %d data (%d bytes):\n", static_cast<int>(k),
                 static_cast<int>(kSingleImagePacket));
    tracePacket(bytes, kSingleImagePacket);
    std::fprintf(stderr, "\n\nSending download microcode control page\n");
    r = sendDownloadPacket(kSingleImageBufferId, k * kSingleImagePacket, total, bytes,
                           kSingleImagePacket);
    if (r.GetReturnCode() != Ret::kSuccess) return r;
  }
  const uint32_t runt = total % kSingleImagePacket;
  if (runt != 0) {
    const uint8_t* bytes = image.data() + static_cast<size_t>(full) * kSingleImagePacket;
    std::fprintf(stderr, "Runt packet data (%d bytes):\n", static_cast<int>(runt));
    tracePacket(bytes, runt);
    std::fprintf(stderr, "\n\nSending download microcode control page, runt size = %d\n",
                 static_cast<int>(runt));
    r = sendDownloadPacket(kSingleImageBufferId, full * kSingleImagePacket, total, bytes, runt);
    if (r.GetReturnCode() != Ret::kSuccess) return r;
  }
  std::fprintf(stderr, "Download finished\n");
  r = waitWhileUpdating(status);
  if (r.GetReturnCode() != Ret::kSuccess) return r;
  if (!isComplete(status)) return code(Ret::kMoreInfo, status);
  r = quiesceForDownload(false);
  return r.GetReturnCode() == Ret::kSuccess ? Ret(Ret::kSuccess) : r;
}

Ret SES2EnclosureDevice::flashQuillaJBOD(const char* path, bool) {
  using namespace sesdownload;
  StorDebugTracer trace(addr.getKestlibType(), STOR_DEBUG_TRACE,
                        "SES2EnclosureDevice::flashQuillaJBOD(const char *, bool)");
  std::fprintf(stderr, "SES2EnclosureDevice::flashQuillaJBOD, %s\n", path ? path : "");
  uint8_t status = 0xFF, additional = 0xFF;
  (void)getDownloadMicrocodeStatus(0, status, additional);

  TfiReader reader(path);
  if (reader.getImage() == nullptr) {
    Ret r(Ret::kParameterCheck);
    r.apiReturnCode = kNoImageLoaded;
    return r;
  }
  if (std::memcmp(reader.getHeaderSignature(), "Corvane Target Flash Image", 27) != 0) {
    Ret r(Ret::kParameterCheck);
    r.apiReturnCode = kBadSignature;
    return r;
  }
  if (!reader.isChecksumValid()) return Ret(Ret::kParameterCheck);
  const std::string level = fieldText(getFirmwareLevel(), 8);
  if (compareVersions(level, fieldText(reader.getMinDeviceVersionToUpgradeFrom(), 8)) < 0)
    return Ret(Ret::kParameterCheck);
  if (std::strncmp(reader.getVendorID(), getVendor(), 4) != 0 ||
      std::strncmp(reader.getDeviceID(), getModel(), 4) != 0)
    return Ret(Ret::kParameterCheck);
  // Only the enclosure this procedure is for takes these images: nothing was
  // sent, so nothing is reported as downloaded.
  if (!isImageSetProduct(getModel())) return Ret(Ret::kNotSupported);
  if (reader.getImageCount() < 3) return Ret(Ret::kMoreInfo);

  const uint32_t order[] = {0x1012, 0x1011, 0x1010};
  std::vector<uint32_t> indices;
  for (uint32_t type : order) {
    uint32_t index = reader.getImageIndex(type);
    if (index == TfiReader::kNoImage || index >= TfiReader::kEntryCount) return Ret(Ret::kMoreInfo);
    indices.push_back(index);
  }
  unsigned downloaded = 0;
  for (uint32_t index : indices) {
    const uint32_t rule = reader.getImageRule(index);
    if (rule == kNoRule) continue;
    if ((rule & 1) != 0 && compareVersions(fieldText(reader.getDeviceVersion(), 4), level) < 0) {
      std::fprintf(stderr,
                   "Image rules and device versions for image %d is not compatiable with current "
                   "Firmware level \n",
                   static_cast<int>(index));
      continue;
    }
    Ret r = getDownloadMicrocodeStatus(0, status, additional);
    if (r.GetReturnCode() != Ret::kSuccess) {
      std::fprintf(stderr, "Bad status command return: %d\n", r.GetReturnCode());
      return r;
    }
    if (status != kStatusIdle) return Ret(Ret::kBusy);
    r = quiesceForDownload(true);
    if (r.GetReturnCode() != Ret::kSuccess) return r;
    const uint32_t type = reader.getImageType(index);
    uint8_t bufferId = 0;
    if (type == 0x1010 || type == 0x1020) {
      bufferId = 1;
    } else if (type == 0x1011 || type == 0x1021) {
      bufferId = 2;
    } else if (type == 0x1012) {
      bufferId = 3;
    } else {
      std::fprintf(stderr, "TFI file does not contain valid image type for image %d\n",
                   static_cast<int>(index));
      return Ret(Ret::kParameterCheck);
    }
    const unsigned char* data = reader.getImage(index);
    const uint32_t length = reader.getImageLength(index);
    if (data == nullptr) return Ret(Ret::kParameterCheck);
    const uint32_t full = length / kImagePacket;
    for (uint32_t k = 0; k < full; ++k) {
      const unsigned char* bytes = data + static_cast<size_t>(k) * kImagePacket;
      std::fprintf(
          stderr,
          "Sending packet %d[of %d] data, dataPtr %p  (%d bytes) offset %d, imageSize %d \n",
          static_cast<int>(k), static_cast<int>(full), static_cast<const void*>(bytes),
          static_cast<int>(kImagePacket), static_cast<int>(k * kImagePacket),
          static_cast<int>(length));
      r = sendDownloadPacket(bufferId, k * kImagePacket, length, bytes, kImagePacket);
      if (r.GetReturnCode() != Ret::kSuccess) return r;
    }
    if (length % kImagePacket != 0) {
      r = sendDownloadPacket(bufferId, full * kImagePacket, length,
                             data + static_cast<size_t>(full) * kImagePacket,
                             length % kImagePacket);
      if (r.GetReturnCode() != Ret::kSuccess) return r;
    }
    r = waitWhileUpdating(status);
    if (r.GetReturnCode() != Ret::kSuccess) return r;
    if (!isComplete(status)) {
      std::fprintf(stderr, "Download failed: status = %d\n", status);
      return code(Ret::kMoreInfo, status);
    }
    r = quiesceForDownload(false);
    if (r.GetReturnCode() != Ret::kSuccess) return r;
    ++downloaded;
  }
  if (downloaded < indices.size()) {
    std::fprintf(stderr, "Downloaded %u of %u images\n", downloaded,
                 static_cast<unsigned>(indices.size()));
  } else {
    std::fprintf(stderr, "Download of all images successful\n");
  }
  return Ret(Ret::kSuccess);
}

// Answers that are one field of a cached record (controller information,
// manufacturing configuration, battery records), the product and package
// texts and the versions of the firmware image components.
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace recfields {

// Image component table of the controller information record.
constexpr size_t kImageCountOffset = 180;
constexpr size_t kImageTableOffset = 184;
constexpr size_t kImageEntry = 72;
constexpr size_t kImageNameRoom = 8;
constexpr size_t kImageVersionRoom = 32;
constexpr uint32_t kImageEntriesHeld = 8;

template <class T>
T fieldAt(const std::vector<uint8_t>& record, size_t offset) {
  if constexpr (sizeof(T) == 1) {
    return record[offset];
  } else if constexpr (sizeof(T) == 2) {
    return bytes::get16(record, offset);
  } else {
    static_assert(sizeof(T) == 4);
    return bytes::get32(record, offset);
  }
}

// The text of [offset, offset + room) up to its first NUL.
std::string textAt(const std::vector<uint8_t>& record, size_t offset, size_t room) {
  return bytes::text(record, offset, room);
}

}  // namespace recfields

#define RECORD_ANSWER(name, loader, record, lastByte, T, value)               \
  int32_t AdapterDataKfx::name(T* out) {                                      \
    logDebugMessage(3, "Entering AdapterDataKfx::" #name);                    \
    int32_t st = loader();                                                    \
    if (st == 0 && out == nullptr) st = -1;                                   \
    if (st == 0 && record.size() <= (lastByte)) st = -1;                      \
    if (st == 0) *out = static_cast<T>(value);                                \
    logDebugMessage(3, "Exiting AdapterDataKfx::" #name " retCode = %d", st); \
    return st;                                                                \
  }
#define RECORD_VALUE(name, loader, record, offset, T)              \
  RECORD_ANSWER(name, loader, record, (offset) + sizeof(T) - 1, T, \
                recfields::fieldAt<T>(record, offset))
#define RECORD_BIT(name, loader, record, byte, bit, T) \
  RECORD_ANSWER(name, loader, record, byte, T, (record[byte] >> (bit)) & 1)
#define RECORD_NONZERO(name, loader, record, offset, T) \
  RECORD_ANSWER(name, loader, record, offset, T, record[offset] != 0 ? 1 : 0)
#include "tolmar/model/RecordFields.def"
#undef RECORD_VALUE
#undef RECORD_BIT
#undef RECORD_NONZERO
#undef RECORD_ANSWER

int32_t AdapterDataKfx::infoText(const char* name, size_t offset, size_t room, std::string* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = recfields::textAt(ctrlInfo_, offset, room);
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

int32_t AdapterDataKfx::getProductName(std::string* out) {
  return infoText("getProductName", 1344, 80, out);
}

int32_t AdapterDataKfx::getPackageVersion(std::string* out) {
  return infoText("getPackageVersion", 1600, 96, out);
}

// The version of the first image component whose name begins with `key`;
// -1 when the controller lists none.
int32_t AdapterDataKfx::imageVersion(const char* name, const char* key, std::string* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    using namespace recfields;
    uint32_t count = bytes::get32(ctrlInfo_, kImageCountOffset);
    if (count > kImageEntriesHeld) count = kImageEntriesHeld;
    size_t keyLength = std::strlen(key);
    st = -1;
    for (uint32_t i = 0; i < count; ++i) {
      size_t entry = kImageTableOffset + kImageEntry * i;
      if (!common::ByteView(ctrlInfo_).equals(entry, std::string_view(key, keyLength))) continue;
      *out = textAt(ctrlInfo_, entry + kImageNameRoom, kImageVersionRoom);
      st = 0;
      break;
    }
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

int32_t AdapterDataKfx::getFwVersion(std::string* out) {
  return imageVersion("getFwVersion", "APP", out);
}
int32_t AdapterDataKfx::getBIOSVersion(std::string* out) {
  return imageVersion("getBIOSVersion", "BIOS", out);
}
int32_t AdapterDataKfx::getBootBlkVersion(std::string* out) {
  return imageVersion("getBootBlkVersion", "BTBL", out);
}

}  // namespace tolmar

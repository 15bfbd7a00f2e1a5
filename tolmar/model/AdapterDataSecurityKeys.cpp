// Drive security keys: create, re-key, escrow, verify and destroy the
// controller's lock key, and the key the firmware suggests. The records that
// carry key material are wiped as soon as the command has been sent.
#include <string.h>

#include <cstring>

#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace seckeys {

constexpr uint32_t kOpCreate = 0x01150100;
constexpr uint32_t kOpSuggested = 0x01150200;
constexpr uint32_t kOpVerify = 0x01150500;
constexpr uint32_t kOpRekey = 0x01150700;
constexpr uint32_t kOpEscrow = 0x01150800;
constexpr uint32_t kOpDestroy = 0x01150900;
constexpr size_t kKeyRoom = 36;
constexpr size_t kPassPhraseOffset = 36;
constexpr size_t kPassPhraseRoom = 72;
constexpr size_t kKeyIdOffset = 108;
constexpr size_t kKeyIdRoom = 256;
constexpr size_t kLockKeyParams = 364;
constexpr size_t kLockKeyText = 104;
constexpr size_t kSuggestedSize = 256;

// A record of key material, wiped when it goes out of scope.
template <size_t N>
struct Secret {
  uint8_t bytes[N] = {};
  ~Secret() { explicit_bzero(bytes, N); }
};

// Copies a text with its NUL into [offset, offset + room); false when it
// does not fit (nothing is cut).
bool place(uint8_t* record, size_t offset, size_t room, const char* text) {
  size_t n = strnlen(text, room);
  if (n >= room) return false;
  std::memcpy(record + offset, text, n);
  return true;
}

}  // namespace seckeys

int32_t AdapterDataKfx::destroyLockKey() {
  logDebugMessage(3, "Entering AdapterDataKfx::destroyLockKey");
  return sendDcmd(seckeys::kOpDestroy, 0, nullptr, 0);
}

int32_t AdapterDataKfx::createLockKey(const char* key, const char* passPhrase, const char* keyId,
                                      uint8_t volatileKey, uint32_t mode) {
  using namespace seckeys;
  logDebugMessage(3, "Entering AdapterDataKfx::createLockKey");
  if (key == nullptr) return -1;
  Secret<kLockKeyParams> rec;
  if (!place(rec.bytes, 0, kKeyRoom, key)) return -1;
  if (passPhrase != nullptr && passPhrase[0] != '\0' &&
      !place(rec.bytes, kPassPhraseOffset, kPassPhraseRoom, passPhrase))
    return -1;
  if (keyId != nullptr && keyId[0] != '\0' && !place(rec.bytes, kKeyIdOffset, kKeyIdRoom, keyId))
    return -1;
  uint32_t flags = ((uint32_t{volatileKey} << 5) | mode) & 0xFF;
  return sendDcmd(kOpCreate, flags, rec.bytes, kLockKeyParams);
}

int32_t AdapterDataKfx::createLockKeyUseEKMS(uint32_t flags) {
  logDebugMessage(3, "Entering AdapterDataKfx::createLockKeyUseEKMS");
  seckeys::Secret<seckeys::kLockKeyParams> rec;
  return sendDcmd(seckeys::kOpCreate, flags & 0xFF, rec.bytes, seckeys::kLockKeyParams);
}

namespace seckeys {
int32_t sendKeyText(AdapterDataKfx* a, uint32_t opcode, uint32_t mbox0, const char* key,
                    int32_t (AdapterDataKfx::*send)(uint32_t, uint32_t, uint32_t, uint32_t, void*,
                                                    uint32_t)) {
  if (key == nullptr) return -1;
  Secret<kLockKeyText> rec;
  if (!place(rec.bytes, 0, kLockKeyText, key)) return -1;
  return (a->*send)(opcode, mbox0, 0, 0, rec.bytes, kLockKeyText);
}
}  // namespace seckeys

int32_t AdapterDataKfx::rekeyLock(const char* oldKey) {
  logDebugMessage(3, "Entering AdapterDataKfx::rekeyLock");
  return seckeys::sendKeyText(this, seckeys::kOpRekey, 0, oldKey, &AdapterDataKfx::sendDcmdMbox);
}

int32_t AdapterDataKfx::lockKeyFromEscrow(const char* key) {
  logDebugMessage(3, "Entering AdapterDataKfx::lockKeyFromEscrow");
  return seckeys::sendKeyText(this, seckeys::kOpEscrow, 0, key, &AdapterDataKfx::sendDcmdMbox);
}

int32_t AdapterDataKfx::verifyLockKey(const char* key, uint32_t flag) {
  logDebugMessage(3, "Entering AdapterDataKfx::verifyLockKey");
  return seckeys::sendKeyText(this, seckeys::kOpVerify, flag & 0xFF, key,
                              &AdapterDataKfx::sendDcmdMbox);
}

int32_t AdapterDataKfx::isPassPhraseError(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::isPassPhraseError");
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = !infoBit(1528, 1) || infoBit(1528, 2) ? 1 : 0;
  return st;
}

int32_t AdapterDataKfx::getSuggestedSecurityKey(std::string* key) {
  logDebugMessage(3, "Entering AdapterDataKfx::getSuggestedSecurityKey");
  if (key == nullptr) return -1;
  seckeys::Secret<seckeys::kSuggestedSize> rec;
  int32_t st = sendDcmd(seckeys::kOpSuggested, 0, rec.bytes, seckeys::kSuggestedSize);
  if (st == 0) {
    const char* text = reinterpret_cast<const char*>(rec.bytes);
    key->assign(text, strnlen(text, seckeys::kSuggestedSize));
  }
  return st;
}

}  // namespace tolmar

// The controller's key-management state: the local key cache, the remote
// key manager's retrieval and connection state, the key reasons that keep
// logical drives disabled, and the initial status of the remote-mode keys.
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerEncryptionInfo.h"
#include "velkor/tavor/storage/operations/read/EncryptionSense.h"

namespace Operations::controller_info::encryption {

namespace {

constexpr const char* kRetrievalStatus[] = {
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NEEDED",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_REQUESTED",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID",
};

constexpr const char* kConnectionStatus[] = {
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_OK",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_ONE_CONNECTION",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_NO_CONNECTION",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_OK",
    "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_NO_CONNECTION",
};

constexpr const char* kDisabledReasons[] = {
    "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR",
    "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_VRAD",
    "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT",
    "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD",
    "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH",
};

constexpr const char* kInitialKeyStatus[] = {
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_APPLICABLE",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_REQUESTED",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_MISMATCH",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_VERIFY",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_IN_PROGRESS",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_VERIFY_FAILED",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_CHECK_REPLICATION",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CHECK_REPLICATION",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_FAILED_REPLICATION",
    "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_BEING_IMPORTED",
};

constexpr const char* kInitialKeyNames[] = {
    "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK",
    "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET",
    "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY",
};

template <std::size_t N>
const char* codeText(const char* const (&table)[N], uint8_t code) {
  return code < N ? table[code] : nullptr;
}

}  // namespace

void publishLocalKeyCache(Call& call) {
  Schema::ArrayController& c = call.controller;
  // The retry values and the supported flag stay from an earlier read when
  // this one cannot tell.
  c.Clear("ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT");
  runEncryptionSense<SenseEncryptionLocalKEKCacheAttributesTrait, 1>(c, [&](const SenseAnswer& a) {
    const uint32_t supported = a.u32(0);
    setFlag(c, "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", supported & 0x1);
    if ((supported & 0x1) == 0) return;
    if (!call.standalone)
      setFlag(c, "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", (a.u32(16) & 0x2) != 0);
    if (supported & 0x2) set(c, "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", u16Value(a.u16(8)));
    if (supported & 0x4) set(c, "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL", u16Value(a.u16(14)));
  });
}

void publishKeyManagerStatus(Call& call) {
  Schema::ArrayController& c = call.controller;
  c.Clear("ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS");
  c.Clear("ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS");
  runEncryptionSense<SenseEncryptionKeyManagerStatusTrait, 10>(c, [&](const SenseAnswer& a) {
    const uint8_t retrieval = a.u8(0);
    const char* retrievalText = codeText(kRetrievalStatus, retrieval);
    if (retrievalText == nullptr) return;
    set(c, "ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", retrievalText);
    if (retrieval != 3) return;
    if (const char* connection = codeText(kConnectionStatus, a.u8(1)))
      set(c, "ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS", connection);
  });
}

void publishKeyBootStatus(Call& call) {
  Schema::ArrayController& c = call.controller;
  for (const char* name : kDisabledReasons) c.Clear(name);
  runEncryptionSense<SenseEncryptionBootStatusTrait, 8>(c, [&](const SenseAnswer& a) {
    if (a.u32(0) != 1) return;
    const uint32_t reasons = a.u32(4);
    for (std::size_t bit = 0; bit < std::size(kDisabledReasons); ++bit)
      setFlag(c, kDisabledReasons[bit], (reasons >> bit) & 1u);
  });
}

void publishInitialKeyStatus(Call& call) {
  Schema::ArrayController& c = call.controller;
  for (const char* name : kInitialKeyNames) c.Clear(name);
  // Only with encryption on and the keys from a remote key manager.
  if (!c.hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_ENABLED") ||
      !c.hasAttributeAndIsFalse("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"))
    return;
  runEncryptionSense<SenseEncryptionIKEKStatusTrait, 7>(c, [&](const SenseAnswer& a) {
    for (std::size_t i = 0; i < std::size(kInitialKeyNames); ++i) {
      const char* text = codeText(kInitialKeyStatus, a.u8(i));
      set(c, kInitialKeyNames[i], text != nullptr ? text : "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_UNKNOWN");
    }
  });
}

}  // namespace Operations::controller_info::encryption

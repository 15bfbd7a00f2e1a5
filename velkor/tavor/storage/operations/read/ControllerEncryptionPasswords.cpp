// The password side of controller encryption: one-button setup state, the
// boot password state, unlock attempts and lockouts of the two password
// roles, and the recovery question. Of the recovery record only the
// question is looked at.
#include <cstring>
#include <string>

#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerEncryptionInfo.h"
#include "velkor/tavor/storage/operations/read/EncryptionSense.h"

namespace Operations::controller_info::encryption {

namespace {

constexpr std::size_t kQuestionWidth = 256;

// The question of a recovery record: up to its first zero byte, at most
// the field's 256 bytes.
std::string questionOf(const SenseAnswer& answer) {
  std::string question;
  for (std::size_t i = 0; i < kQuestionWidth; ++i) {
    const uint8_t c = answer.u8(i);
    if (c == 0) break;
    question.push_back(static_cast<char>(c));
  }
  return question;
}

struct PasswordStatusRow {
  const char* name;
  std::size_t offset;
};

// In the order they are published (not the record's order).
constexpr PasswordStatusRow kPasswordStatus[] = {
    {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", 4},
    {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", 12},
    {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO", 8},
    {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER", 16},
};

}  // namespace

void publishOneButtonMode(Call& call) {
  Schema::ArrayController& c = call.controller;
  call.oneButton = false;
  setFlag(c, "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", false);
  c.Clear("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR");
  if (!call.recoveryParamsSet) return;
  runEncryptionSense<SetEncryptionRecoveryParamsTrait, 3>(c, [&](const SenseAnswer& a) {
    call.oneButton = questionOf(a) == Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion;
    setFlag(c, "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", call.oneButton);
  });
}

void publishOneButtonSetupError(Call& call) {
  Schema::ArrayController& c = call.controller;
  if (!call.oneButton) return;
  const bool error = !c.hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_ENABLED") ||
                     !c.hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED") ||
                     !c.hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET") ||
                     c.hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET") ||
                     c.hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_FW_LOCKED");
  if (error) setFlag(c, "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR", true);
}

void publishBootPasswordStatus(Call& call) {
  Schema::ArrayController& c = call.controller;
  for (const char* name : {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED",
                           "ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD",
                           "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS"})
    c.Clear(name);
  runEncryptionSense<SenseEncryptionBootPasswordStatusTrait, 6>(c, [&](const SenseAnswer& a) {
    const uint16_t status = a.u16(0);
    setFlag(c, "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", status & 0x0001);
    setFlag(c, "ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", status & 0x0002);
    setFlag(c, "ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", status & 0x0004);
    set(c, "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS", u16Value(static_cast<uint16_t>(status >> 12)));
  });
}

void publishPasswordStatus(Call& call) {
  Schema::ArrayController& c = call.controller;
  for (const char* name : {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO",
                           "ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER",
                           "ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO",
                           "ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER"})
    c.Clear(name);
  runEncryptionSense<SenseEncryptionPasswordStatusTrait, 9>(c, [&](const SenseAnswer& a) {
    if (a.u32(0) == 0) return;  // no roles: nothing below is valid
    for (const PasswordStatusRow& row : kPasswordStatus) set(c, row.name, u32Value(a.u32(row.offset)));
  });
}

void publishRecoveryQuestion(Call& call) {
  Schema::ArrayController& c = call.controller;
  c.Clear("ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION");
  runEncryptionSense<SetEncryptionRecoveryParamsTrait, 3>(c, [&](const SenseAnswer& a) {
    const std::string question = questionOf(a);
    if (!question.empty()) set(c, "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", question);
  });
}

}  // namespace Operations::controller_info::encryption

// The controller's encryption state as the controller information read
// publishes it, against an emulated controller that answers the encryption
// senses (1Eh) from hand-filled records: capability sources, the status
// word, the key-management steps, the password steps, the sending order,
// failure isolation, and that no secret of the records reaches an attribute
// or the debug log.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerOnMachine.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/storage/operations/read/ControllerEncryptionInfo.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"

namespace encryption_info_test {

using controller_info_test::Bytes;
using controller_info_test::Page;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::put8;
using controller_info_test::putText;
using controller_on_machine::Controller;
namespace ci = Operations::controller_info;

// Encryption sense records by sub-command, each 512 bytes.
using Senses = std::map<uint8_t, Bytes>;

Bytes record(std::initializer_list<std::pair<std::size_t, uint32_t>> words32 = {}) {
  Bytes b(512, 0);
  for (const auto& [at, v] : words32) put32(b, at, v);
  return b;
}

std::string machineWith(const Senses& senses, const nlohmann::json& faults = nullptr) {
  nlohmann::json d = nlohmann::json::parse(controller_on_machine::description({}, nullptr, faults));
  nlohmann::json addressed = nlohmann::json::object();
  for (const auto& [sub, bytes] : senses) {
    char key[24];
    std::snprintf(key, sizeof key, "0x1E:%08X", sub);
    addressed[key] = controller_on_machine::hex(bytes);
  }
  d["controllers"][0]["addressedRecords"] = addressed;
  return d.dump();
}

// The sub-commands of the encryption senses the controller received, in order.
std::vector<int> sentSubCommands(Controller& c) {
  std::vector<int> out;
  for (const auto& frame : c.machine().firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26 && frame.cdb[6] == 0x1E) out.push_back(frame.cdb[5]);
  return out;
}

// Identify with valid late words, an encryption status word and the bypass
// mode bits; encryption capable through byte 126 (no feature pages).
Bytes identifyWith(uint32_t status, uint32_t extraFlags = 0, uint8_t capability = 0x01, uint32_t fixedLength = 1024) {
  Bytes id = controller_info_test::identify(fixedLength);
  put8(id, 126, capability);
  put32(id, 282, status);
  put32(id, 286, extraFlags);
  return id;
}

struct Expect {
  const char* name;
  std::string value;  // "-": absent
};

void check(Controller& c, const std::vector<Expect>& expected) {
  for (const Expect& e : expected) EXPECT_EQ(c.shown(e.name), e.value) << e.name;
}

std::string flag(const std::string& name, bool on) {
  return "ATTR_VALUE_" + name.substr(10) + (on ? "_TRUE" : "_FALSE");
}

const char* const kName = "ATTR_NAME_ENCRYPTION_";

TEST(EncryptionCapability, TakenFromPageOrIdentify) {
  const std::string N = kName;
  struct Case {
    const char* what;
    bool pages;
    Bytes senseFeature;
    uint8_t identify126;
    std::vector<Expect> expected;
    std::vector<int> sent;
  };
  using controller_info_test::senseFeature;
  const Case cases[] = {
      {"page 7/1 absent: nothing touched", true, senseFeature({{2, 1, {0, 0, 0, 0}}}), 0x01,
       {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "-"}, {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS"},
        {"ATTR_NAME_HBA_ENCRYPTION_SUPPORTED", "-"}},
       {}},
      {"page 7/1 empty: only supported FALSE", true, senseFeature({{7, 1, {}}}), 0x01,
       {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED", "-"},
        {"ATTR_NAME_HBA_ENCRYPTION_SUPPORTED", "-"}, {"ATTR_NAME_ENCRYPTION_ENABLED", "-"}},
       {}},
      {"page 0x41: breakout and the features sense", true, senseFeature({{7, 1, {0x41}}}), 0,
       {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED",
         "ATTR_VALUE_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_PELLOW_MIXING_SUPPORTED", "ATTR_VALUE_ENCRYPTION_PELLOW_MIXING_SUPPORTED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED",
         "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_FEATURE_BREAKOUT_SUPPORTED", "ATTR_VALUE_ENCRYPTION_FEATURE_BREAKOUT_SUPPORTED_TRUE"},
        {"ATTR_NAME_HBA_ENCRYPTION_SUPPORTED", "ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_FALSE"}},
       {1, 6, 9, 10, 8, 13, 3}},
      {"page 0x3E: every middle capability", true, senseFeature({{7, 1, {0x3F}}}), 0,
       {{"ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED",
         "ATTR_VALUE_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_PELLOW_MIXING_SUPPORTED", "ATTR_VALUE_ENCRYPTION_PELLOW_MIXING_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_KELMIR_MIXING_SUPPORTED", "ATTR_VALUE_ENCRYPTION_KELMIR_MIXING_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED", "ATTR_VALUE_ENCRYPTION_DYNAMIC_ROLES_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED",
         "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_FEATURE_BREAKOUT_SUPPORTED", "ATTR_VALUE_ENCRYPTION_FEATURE_BREAKOUT_SUPPORTED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_USERS", "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_USERS_TRUE"}},
       {1, 6, 9, 10, 8, 3}},
      {"identify 0x03: 0x02 is no capability there, no breakout", false, Bytes(512, 0), 0x03,
       {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED",
         "ATTR_VALUE_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_FEATURE_BREAKOUT_SUPPORTED", "-"},
        {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES",
         "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES_TRUE"},
        {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DISABLE_ENCRYPTION_ON_UNIT",
         "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_DISABLE_ENCRYPTION_ON_UNIT_TRUE"}},
       {1, 6, 9, 10, 8, 3}},
      {"identify 0x7C: its own bit layout", false, Bytes(512, 0), 0x7D,
       {{"ATTR_NAME_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED",
         "ATTR_VALUE_ENCRYPTION_KEYMANAGER_MODE_CONVERSION_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_PELLOW_MIXING_SUPPORTED", "ATTR_VALUE_ENCRYPTION_PELLOW_MIXING_SUPPORTED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED",
         "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_TRUE"}},
       {1, 6, 9, 10, 8, 3}},
      {"identify 0xFE: not supported, nothing more", false, Bytes(512, 0), 0xFE,
       {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_PELLOW_MIXING_SUPPORTED", "-"},
        {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS"}},
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Controller c(machineWith({{13, record({{4, 0}})}}));
    // What an earlier read left: kept on an early return, replaced otherwise.
    c.set("ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS");
    ci::publishEncryptionInfo(c.controller(), identifyWith(0, 0, k.identify126), k.senseFeature, k.pages);
    check(c, k.expected);
    EXPECT_EQ(sentSubCommands(c), k.sent);
  }
}

TEST(EncryptionStatusWord, FlagsReasonAndBypassMode) {
  struct Case {
    uint32_t status, extraFlags, fixedLength;
    std::vector<Expect> expected;
  };
  const Case cases[] = {
      {0, 0, 1024,
       {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED"},
        {"ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_PASSED"},
        {"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_PASSED"},
        {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_NOT_ME"},
        {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_BYPASS"}}},
      {0x01700001, 1, 1024,
       {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_UNKNOWN"},
        {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED", "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_ALTERNATING_BYPASS"}}},
      {0x00000038 | 0x00400000, 2, 1024,
       {{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"},
        {"ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED"},
        {"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED"},
        {"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_ZMR_MODE"},
        {"ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS"}}},
      // Bits that are not read change nothing; mode 3 leaves no mode.
      {0xE000A2C2, 3, 1024,
       {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_IKEY_REKEY_IN_PROGRESS", "ATTR_VALUE_ENCRYPTION_IKEY_REKEY_IN_PROGRESS_FALSE"},
        {"ATTR_NAME_ENCRYPTION_FW_LOCKED", "ATTR_VALUE_ENCRYPTION_FW_LOCKED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED",
         "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_MODE", "-"}}},
      // Late words the structure does not vouch for read as 0 and give no mode.
      {0x00000001, 1, 280,
       {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_MODE", "-"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.status);
    Controller c(machineWith({}));
    c.set("ATTR_NAME_ENCRYPTION_MODE", "ATTR_VALUE_ENCRYPTION_MODE_NO_BYPASS");
    ci::publishEncryptionInfo(c.controller(), identifyWith(k.status, k.extraFlags, 0x01, k.fixedLength),
                              Bytes(512, 0), false);
    check(c, k.expected);
  }
  // Every other flag of the word, one bit at a time.
  const std::pair<uint32_t, const char*> bits[] = {
      {0x00000004, "STANDALONE_MODE_ENABLED"}, {0x00000100, "IKEY_REKEY_IN_PROGRESS"},
      {0x00000400, "LOCAL_KEY_CACHE_ENABLED"}, {0x00000800, "CRYPTO_OFFICER_PASSWORD_SET"},
      {0x00001000, "USER_PASSWORD_SET"},       {0x00004000, "FW_LOCKED"},
      {0x00010000, "RECOVERY_PARAMS_SET"},     {0x00020000, "LOCAL_KEK_SET"},
      {0x00040000, "HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD"}, {0x00080000, "MIXED_VOLUMES_ENABLED"},
      {0x02000000, "CONTROLLER_PASSWORD_ENABLED"}, {0x04000000, "REMOTE_MODE_KEY_MISMATCH"},
      {0x08000000, "REMOTE_KEK_SET"},          {0x10000000, "SKIP_CONTROLLER_PASSWORD_ENABLED"},
  };
  for (const auto& [mask, stem] : bits) {
    Controller c(machineWith({}));
    ci::publishEncryptionInfo(c.controller(), identifyWith(mask), Bytes(512, 0), false);
    for (const auto& [other, otherStem] : bits)
      EXPECT_EQ(c.shown((kName + std::string(otherStem)).c_str()),
                "ATTR_VALUE_ENCRYPTION_" + std::string(otherStem) + (other == mask ? "_TRUE" : "_FALSE"))
          << stem << " set, " << otherStem;
  }
}

// A record answered for every sense, each step's table case set on top.
struct SenseCase {
  const char* what;
  uint32_t status;
  Senses senses;
  std::vector<Expect> expected;
};

void runSenseCases(const std::vector<SenseCase>& cases) {
  for (const SenseCase& k : cases) {
    SCOPED_TRACE(k.what);
    Controller c(machineWith(k.senses));
    ci::publishEncryptionInfo(c.controller(), identifyWith(k.status), Bytes(512, 0), false);
    check(c, k.expected);
  }
}

Bytes keyCache(uint32_t supported, uint16_t attempts, uint16_t interval, uint32_t flags) {
  Bytes b = record({{0, supported}, {16, flags}});
  put16(b, 8, attempts);
  put16(b, 14, interval);
  put16(b, 4, 1);  // limits, not read
  put16(b, 6, 9);
  return b;
}

Bytes bytesAt0(std::initializer_list<uint8_t> head) {
  Bytes b(512, 0);
  std::size_t i = 0;
  for (uint8_t v : head) b[i++] = v;
  return b;
}

TEST(EncryptionKeyManagement, EachStepFromItsRecord) {
  const uint32_t remote = 0x1, standalone = 0x5;
  const std::string P = "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT";
  const char* A = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS";
  const char* I = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL";
  const char* R = "ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS";
  const char* C = "ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS";
  const std::string RV = "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_";
  const std::string IK = "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_";
  const char* D1 = "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR";
  const char* D2 = "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_DEK_WONT_DECRYPT";
  const char* D5 = "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH";
  runSenseCases({
      {"cache, remote mode", remote, {{1, keyCache(0x07, 5, 30, 0x02)}},
       {{"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED_TRUE"},
        {P.c_str(), "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE"}, {A, "5"}, {I, "30"}}},
      {"cache, standalone mode", standalone, {{1, keyCache(0x07, 5, 30, 0x02)}},
       {{P.c_str(), "-"}, {A, "5"}, {I, "30"}}},
      {"cache, only the interval reported", remote, {{1, keyCache(0x05, 5, 30, 0)}},
       {{P.c_str(), "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_FALSE"}, {A, "-"}, {I, "30"}}},
      {"cache unsupported", remote, {{1, keyCache(0x06, 5, 30, 0x02)}},
       {{"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED_FALSE"},
        {P.c_str(), "-"}, {A, "-"}, {I, "-"}}},
      {"retrieval needed", remote, {{10, bytesAt0({1, 2})}}, {{R, RV + "NEEDED"}, {C, "-"}}},
      {"retrieval valid, one connection", remote, {{10, bytesAt0({3, 2})}},
       {{R, RV + "VALID"}, {C, "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_ONE_CONNECTION"}}},
      {"retrieval valid, connection code unknown", remote, {{10, bytesAt0({3, 6})}}, {{R, RV + "VALID"}, {C, "-"}}},
      {"retrieval code unknown", remote, {{10, bytesAt0({9, 1})}}, {{R, "-"}, {C, "-"}}},
      {"boot check incomplete", remote, {{8, record({{0, 2}, {4, 0x1F}})}}, {{D1, "-"}, {D5, "-"}}},
      {"boot check complete", remote, {{8, record({{0, 1}, {4, 0x31}})}},
       {{D1, flag(D1, true)}, {D2, flag(D2, false)}, {D5, flag(D5, true)}}},
      {"initial key status, remote", remote, {{7, bytesAt0({3, 0, 200})}},
       {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", IK + "OBTAINED"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_RESET", IK + "NOT_APPLICABLE"},
        {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", IK + "UNKNOWN"}}},
      {"initial key status, standalone: not asked", standalone, {{7, bytesAt0({3, 0, 13})}},
       {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "-"}}},
      {"initial key status, encryption off: not asked", 0, {{7, bytesAt0({3, 0, 13})}},
       {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "-"}}},
  });
}

TEST(EncryptionKeyManagement, CacheRetryValuesOutliveAnUnansweredSense) {
  Controller c(machineWith({}));
  c.set("ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "4");
  c.set("ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE");
  c.set("ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID");
  ci::publishEncryptionInfo(c.controller(), identifyWith(1), Bytes(512, 0), false);
  check(c, {{"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "4"},
            {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", "-"},
            {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", "-"}});
}

Bytes question(const std::string& text) {
  Bytes b(512, 0);
  putText(b, 0, text);
  return b;
}

TEST(EncryptionPasswords, EachStepFromItsRecord) {
  const std::string oneButton = Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion;
  const uint32_t recovery = 0x00010000, enabled = 0x1, standalone = 0x4, localKek = 0x00020000, locked = 0x4000;
  const uint32_t goodSetup = recovery | enabled | standalone | localKek;
  const char* M = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE";
  const char* E = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE_SETUP_ERROR";
  const char* Q = "ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION";
  const std::string full(256, 'q');
  Bytes longQuestion = question(full);
  longQuestion[256] = 'X';  // the byte after the field is not part of it
  runSenseCases({
      {"recovery flag clear: still asked for the question", enabled, {{3, question("First pet?")}},
       {{M, flag(M, false)}, {E, "-"}, {Q, "First pet?"}}},
      {"one-button setup, consistent", goodSetup, {{3, question(oneButton)}}, {{M, flag(M, true)}, {E, "-"}}},
      {"one-button setup, boot password set in this read", goodSetup,
       {{3, question(oneButton)}, {6, bytesAt0({0x01, 0x00})}}, {{M, flag(M, true)}, {E, flag(E, true)}}},
      {"one-button setup, firmware locked", goodSetup | locked, {{3, question(oneButton)}},
       {{M, flag(M, true)}, {E, flag(E, true)}}},
      {"one-button text in another case", goodSetup, {{3, question("one-button encryption setup")}},
       {{M, flag(M, false)}, {E, "-"}}},
      {"another question, remote mode: no setup error", recovery | enabled, {{3, question("City?")}},
       {{M, flag(M, false)}, {E, "-"}, {Q, "City?"}}},
      {"boot password 0x3005", enabled, {{6, bytesAt0({0x05, 0x30})}},
       {{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
        {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_FALSE"},
        {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"},
        {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS", "3"}}},
      {"no password roles", enabled, {{9, record({{0, 0}, {4, 5}, {12, 3}})}},
       {{"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "-"},
        {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER", "-"}}},
      {"two password roles", enabled, {{9, record({{0, 2}, {4, 5}, {8, 0}, {12, 3}, {16, 120}})}},
       {{"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "5"},
        {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_USER", "3"},
        {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO", "0"},
        {"ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_USER", "120"}}},
      {"empty question", enabled, {{3, question("")}}, {{Q, "-"}}},
      {"question filling its field", enabled, {{3, longQuestion}}, {{Q, full}}},
  });
}

// Every sense answered, with the frames the controller received.
Senses allAnswered() {
  return {{3, question("First pet?")},          {1, keyCache(0x07, 5, 30, 0x02)},
          {6, bytesAt0({0x01, 0x00})},          {9, record({{0, 2}, {4, 5}})},
          {10, bytesAt0({3, 1})},               {8, record({{0, 1}, {4, 0x08}})},
          {7, bytesAt0({3, 3, 3})},             {13, record({{4, 0x00800001}})}};
}

TEST(EncryptionSenses, SentInOrderWithTheirCommandBlocks) {
  Controller c(machineWith(allAnswered()));
  ci::publishEncryptionInfo(c.controller(), identifyWith(0x00010001), controller_info_test::senseFeature({{7, 1, {0x41}}}),
                            true);
  EXPECT_EQ(sentSubCommands(c), (std::vector<int>{3, 1, 6, 9, 10, 8, 7, 13, 3}));
  for (const auto& frame : c.machine().firmware().log()) {
    if (frame.cdb.size() != 10 || frame.cdb[6] != 0x1E) continue;
    EXPECT_EQ(controller_on_machine::hex(Bytes(frame.cdb.begin(), frame.cdb.end())).substr(0, 14), "26 00 00 00 00");
    EXPECT_EQ(frame.cdb[7], 0x02);  // 512 bytes
    EXPECT_EQ(frame.cdb[8], 0x00);
  }
  check(c, {{"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES",
             "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_CONFIGURABLE_USER_ROLES_TRUE"},
            {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_USERS", "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_USERS_FALSE"},
            {"ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DISABLE_ENCRYPTION_ON_UNIT",
             "ATTR_VALUE_ENCRYPTION_FEATURE_ENABLED_DISABLE_ENCRYPTION_ON_UNIT_TRUE"},
            {"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED"}});
}

// One sense that the controller refuses leaves out only its own step; a
// transport failure of every sense leaves out every sense step but keeps
// what the identify words gave.
TEST(EncryptionSenses, AFailureLeavesOutOnlyItsOwnStep) {
  struct Case {
    const char* what;
    uint8_t refused;           // 0: none refused
    bool transport;            // every 1Eh fails with EIO
    std::vector<Expect> expected;
  };
  const char* F = "ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_USERS";
  const Case cases[] = {
      {"cache refused", 1, false,
       {{"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT", "-"},
        {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"},
        {"ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS",
         "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID"},
        {F, flag(F, false)}, {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "First pet?"}}},
      {"features refused", 13, false,
       {{F, "-"}, {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "First pet?"}}},
      {"every sense fails in transport", 0, true,
       {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
        {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_FALSE"},
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_SUPPORTED", "-"},
        {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "-"}, {F, "-"},
        {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "-"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Senses senses = allAnswered();
    senses.erase(k.refused);
    const nlohmann::json faults =
        k.transport ? nlohmann::json::array({controller_on_machine::transportError(0x1E)}) : nlohmann::json();
    Controller c(machineWith(senses, faults));
    ci::publishEncryptionInfo(c.controller(), identifyWith(0x00010001),
                              controller_info_test::senseFeature({{7, 1, {0x41}}}), true);
    check(c, k.expected);
    EXPECT_EQ(sentSubCommands(c).size(), k.transport ? 0u : 9u);
  }
}

// The recovery record's answer half and every record's reserved bytes hold
// a canary; the read publishes none of it and the debug log never shows it.
TEST(EncryptionSenses, NoSecretReachesAnAttributeOrTheLog) {
  const std::string canary = "QZCANARY-ANSWER";
  Senses senses = allAnswered();
  for (auto& [sub, bytes] : senses) putText(bytes, 300, canary);
  putText(senses[3], 256, canary);
  Controller c(machineWith(senses));
  auto* log = new Common::OutputStreamToBuffer;
  Common::DebugLogger::RegisterDebugOutputStream(0xFFFF, Common::shared_ptr<Common::OutputStream>(log));
  ci::publishEncryptionInfo(c.controller(), identifyWith(0x00010001), controller_info_test::senseFeature({{7, 1, {0x41}}}),
                            true);
  const std::string logged = log->buffer();
  Common::DebugLogger::UnRegisterAllDebugOutputStreams();
  EXPECT_EQ(sentSubCommands(c).size(), 9u);
  EXPECT_EQ(logged.find(canary), std::string::npos);
  EXPECT_EQ(logged.find("51 5A 43 41"), std::string::npos);  // "QZCA" as a hex dump
  std::size_t published = 0;
  for (auto a = c.device().beginAttribute(); a != c.device().endAttribute(); ++a) {
    EXPECT_EQ(a->second.text().find("QZCANARY"), std::string::npos) << a->first;
    published += a->first.find("ENCRYPTION") != std::string::npos;
  }
  EXPECT_GT(published, 40u);
}

// The identity step publishes the encryption state in RAID and HBA mode.
TEST(EncryptionSenses, IdentityStepPublishesItInEitherMode) {
  for (const uint8_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Controller c(machineWith({{9, record({{0, 1}, {4, 7}})}}));
    Bytes id = identifyWith(0x1);
    put8(id, 292, mode);
    ci::publishIdentifyInfo(c.controller(), id, Bytes(512, 0), false);
    check(c, {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
              {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
              {"ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO", "7"}});
    EXPECT_EQ(sentSubCommands(c), (std::vector<int>{1, 6, 9, 10, 8, 7, 3}));
  }
}

}  // namespace encryption_info_test

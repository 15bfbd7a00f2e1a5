// Drive security keys through the Adapter facade: the records sent, the
// flags, the limits of the fields, and the key's life on the controller.
#include <string>
#include <vector>

#include "tests/tolmar/model/ControllerDataFixture.h"

namespace ctlrkeys_test {

using namespace ctlrdata_test;
using nlohmann::json;

constexpr uint32_t kCreate = 0x01150100;

std::vector<uint8_t> textAt(size_t size, std::initializer_list<std::pair<size_t, std::string>> t) {
  std::vector<uint8_t> r(size, 0);
  for (auto [off, s] : t) std::copy(s.begin(), s.end(), r.begin() + static_cast<long>(off));
  return r;
}

TEST_F(ControllerData, CreateKeyRecordsAndFlags) {
  struct Case {
    const char* passPhrase;
    const char* keyId;
    uint8_t volatileKey;
    uint32_t mode;
    uint8_t flags;
  };
  const Case cases[] = {
      {"", "", 0, 0, 0x00},
      {"Pass Phrase 1", "", 1, 0, 0x20},
      {"", "Key-Id 7", 0, 0, 0x00},
      {"pp", "id", 1, 4, 0x24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.passPhrase << "|" << c.keyId << "|" << int(c.mode));
    // A re-key needs a key to replace.
    load({{"info", {{"raw", {{"1528", c.mode == 4 ? "02" : "00"}}}}}});
    EXPECT_EQ(
        adapter_->createLockKey("Secret%Key-01", c.passPhrase, c.keyId, c.volatileKey, c.mode), 0);
    auto q = sentWith(kCreate);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].mailbox, mailbox({{0, c.flags}}));
    EXPECT_EQ(q[0].length, 364u);
    EXPECT_EQ(q[0].flags, 0x08);
    EXPECT_EQ(hex(q[0].dataOut),
              hex(textAt(364, {{0, "Secret%Key-01"}, {36, c.passPhrase}, {108, c.keyId}})));
  }
}

TEST_F(ControllerData, KeyTextsThatDoNotFitAreRefusedUnsent) {
  load({});
  std::string key35(35, 'k'), key36(36, 'k'), pp71(71, 'p'), pp72(72, 'p'), id255(255, 'i'),
      id256(256, 'i'), text103(103, 't'), text104(104, 't');
  EXPECT_EQ(adapter_->createLockKey(key36.c_str(), "", "", 0, 0), -1);
  EXPECT_EQ(adapter_->createLockKey("k", pp72.c_str(), "", 0, 0), -1);
  EXPECT_EQ(adapter_->createLockKey("k", "", id256.c_str(), 0, 0), -1);
  EXPECT_EQ(adapter_->createLockKey(nullptr, "", "", 0, 0), -1);
  EXPECT_EQ(adapter_->verifyLockKey(text104.c_str(), 0), -1);
  EXPECT_EQ(adapter_->rekeyLock(text104.c_str()), -1);
  EXPECT_EQ(adapter_->lockKeyFromEscrow(nullptr), -1);
  EXPECT_TRUE(sent().empty());
  // The longest texts that fit with their NUL are sent.
  EXPECT_EQ(adapter_->createLockKey(key35.c_str(), pp71.c_str(), id255.c_str(), 0, 0), 0);
  auto q = sentWith(kCreate);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].dataOut[34], 'k');
  EXPECT_EQ(q[0].dataOut[35], 0);
  EXPECT_EQ(q[0].dataOut[107], 0);
  EXPECT_EQ(q[0].dataOut[362], 'i');
  EXPECT_EQ(q[0].dataOut[363], 0);
  EXPECT_EQ(adapter_->lockKeyFromEscrow(text103.c_str()), 0);
}

TEST_F(ControllerData, KeyLifeOnTheController) {
  load({});
  uint8_t assigned = 9, failed = 9, enabled = 9, error = 9;
  EXPECT_EQ(adapter_->isPassPhraseError(&error), 0);
  EXPECT_EQ(error, 1);  // no key assigned
  EXPECT_EQ(adapter_->createLockKey("old-key", "", "", 0, 0), 0);
  // The information record is read again by the next process.
  load(controller());
  EXPECT_EQ(adapter_->isLockKeyAssigned(&assigned), 0);
  EXPECT_EQ(adapter_->isLockKeyFailed(&failed), 0);
  EXPECT_EQ(adapter_->isSecurityEnabled(&enabled), 0);
  EXPECT_EQ(adapter_->isPassPhraseError(&error), 0);
  EXPECT_EQ(assigned, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(adapter_->verifyLockKey("old-key", 0), 0);
  EXPECT_EQ(adapter_->verifyLockKey("wrong", 0), 3);
  auto verify = sentWith(0x01150500);
  ASSERT_EQ(verify.size(), 2u);
  EXPECT_EQ(verify[0].length, 104u);
  EXPECT_EQ(hex(verify[0].dataOut), hex(textAt(104, {{0, "old-key"}})));
  // Changing the key: create with the re-key mode, then confirm with the old key.
  EXPECT_EQ(adapter_->createLockKey("new-key", "", "", 0, 4), 0);
  EXPECT_EQ(adapter_->rekeyLock("old-key"), 0);
  EXPECT_EQ(adapter_->verifyLockKey("new-key", 0), 0);
  EXPECT_EQ(adapter_->destroyLockKey(), 0);
  auto destroy = sentWith(0x01150900);
  ASSERT_EQ(destroy.size(), 1u);
  EXPECT_EQ(destroy[0].flags, 0);
  EXPECT_EQ(destroy[0].length, 0u);
  // Nothing of a key is kept in clear by the emulated controller either.
  EXPECT_EQ(machine_->description().find("new-key"), std::string::npos);
}

TEST_F(ControllerData, ServerKeyAndSuggestedKey) {
  load({{"info", {{"raw", {{"1507", "20"}}}}}, {"security", {{"suggested", "Suggested-42"}}}});
  uint8_t ekm = 0;
  EXPECT_EQ(adapter_->isEKMSupported(&ekm), 0);
  EXPECT_EQ(ekm, 1);
  EXPECT_EQ(adapter_->createLockKeyUseEKMS(16), 0);
  auto q = sentWith(kCreate);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].mailbox, mailbox({{0, 0x10}}));
  EXPECT_EQ(hex(q[0].dataOut), hex(std::vector<uint8_t>(364, 0)));
  std::string key = "untouched";
  EXPECT_EQ(adapter_->getSuggestedSecurityKey(&key), 0);
  EXPECT_EQ(key, "Suggested-42");
  redescribe({{"statuses", {{"0x01150200", 12}}}});
  key = "untouched";
  EXPECT_EQ(adapter_->getSuggestedSecurityKey(&key), 12);
  EXPECT_EQ(key, "untouched");
}

}  // namespace ctlrkeys_test

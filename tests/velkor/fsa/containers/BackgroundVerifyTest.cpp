// The background verify: its rate as a priority or in days, whether it is
// on, starting it, and the public calls over them.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/BackgroundVerify.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace creation_test {
namespace verify_test {

constexpr uint32_t kVerifyDays = 0x4000000;

// The value the set command sent (parameter 1), if any.
std::optional<uint32_t> delaySent(const Firmware& f) {
  const auto sent = f.sentOf(205);
  if (sent.empty()) return std::nullopt;
  return sent.back()->params[0];
}

TEST(VerifyRate, SetAsPriorityOrDays) {
  struct Case {
    const char* name;
    bool days;
    uint32_t value;
    FSA_STATUS status;
    std::optional<uint32_t> sent;
  };
  const Case cases[] = {{"priority 2 without the option", false, 2, 1, 2},
                        {"10 without the option", false, 10, 6, std::nullopt},
                        {"0 without the option", false, 0, 6, std::nullopt},
                        {"priority 1 with the option: 30 days", true, 1, 1, 30},
                        {"priority 2 with the option: 20 days", true, 2, 1, 20},
                        {"priority 3 with the option: 10 days", true, 3, 1, 10},
                        {"10 days", true, 10, 1, 10},
                        {"365 days", true, 365, 1, 365},
                        {"7 days", true, 7, 6, std::nullopt},
                        {"366 days", true, 366, 6, std::nullopt}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware f;
    f.statusFor[205] = 0;
    if (k.days) f.ctx()->supplementFeatureBits |= kVerifyDays;
    EXPECT_EQ(FsaCatch([&] {
                CT_VerifySetPriorityDays(f.ctx(), k.value);
                return 1;
              }),
              k.status);
    EXPECT_EQ(delaySent(f), k.sent);
  }
}

TEST(VerifyRate, SetAnswers) {
  auto set = [](Firmware& f, uint32_t priority) {
    return FsaCatch([&] {
      CT_VerifySetPriority(f.ctx(), priority);
      return 1;
    });
  };
  Firmware refused;
  refused.statusFor[205] = 3;
  EXPECT_EQ(set(refused, 1), 6);
  Firmware unknown;
  unknown.createVmStatus = 0;
  unknown.statusFor[205] = 0;
  auto inner = unknown.driver.os().script;
  unknown.driver.os().script = [inner](unsigned long request, uint8_t* b, size_t size) {
    const int rc = inner(request, b, size);
    put32(b, 32, 1);  // the adapter does not know the command
    return rc;
  };
  EXPECT_EQ(set(unknown, 1), 1) << "kept quietly";
  Firmware none;
  EXPECT_EQ(set(none, 4), 6);
  EXPECT_TRUE(none.sent.empty());
}

TEST(VerifyRate, ReadAsPriorityOrDays) {
  struct Case {
    const char* name;
    bool days;
    uint32_t answer;
    uint32_t priority;
    uint32_t daysOut;
  };
  const Case cases[] = {{"2 without the option", false, 2, 2, 2},
                        {"45 without the option", false, 45, 0, 0},
                        {"2 with the option", true, 2, 2, 20},
                        {"45 with the option", true, 45, 0, 45}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware f;
    f.statusFor[206] = 152;
    f.word1For[206] = k.answer;
    if (k.days) f.ctx()->supplementFeatureBits |= kVerifyDays;
    uint32_t priority = 9, days = 9;
    CT_VerifyGetPriority(f.ctx(), &priority);
    CT_VerifyGetPriorityDays(f.ctx(), &days);
    EXPECT_EQ(priority, k.priority);
    EXPECT_EQ(days, k.daysOut);
  }
  Firmware refused;
  refused.statusFor[206] = 151;
  uint32_t v = 9;
  EXPECT_EQ(FsaCatch([&] {
              CT_VerifyGetPriority(refused.ctx(), &v);
              return 1;
            }),
            520);
}

TEST(VerifyState, OnOffAndStart) {
  struct Case {
    uint32_t status, word1;
    FSA_STATUS result;
  };
  const Case cases[] = {{218, 1, 1}, {218, 0x10, 0}, {218, 3, 1}, {217, 1, 520}};
  for (const Case& k : cases) {
    Firmware f;
    f.statusFor[175] = k.status;
    f.word1For[175] = k.word1;
    EXPECT_EQ(FsaCatch([&] { return static_cast<FSA_STATUS>(CT_VerifyTaskOn(f.ctx())); }), k.result);
  }
  const std::pair<uint32_t, FSA_STATUS> starts[] = {{218, 1}, {194, 11}, {5, 504}};
  for (const auto& [status, result] : starts) {
    Firmware f;
    f.statusFor[173] = status;
    EXPECT_EQ(FsaCatch([&] {
                CT_StartContainerVerify(f.ctx(), 7);
                return 1;
              }),
              result);
    ASSERT_EQ(f.sentOf(173).size(), 1u);
    EXPECT_EQ(f.sentOf(173)[0]->params[0], 1u);
  }
}

TEST(VerifyCalls, SetTheRateAndRefusals) {
  FSA_VERIFY_SETTINGS days;
  days.words[1] = 20;
  FSA_VERIFY_SETTINGS priority;
  priority.words[0] = 3;
  priority.words[1] = 200;
  struct Case {
    const char* name;
    int operation;
    const FSA_VERIFY_SETTINGS* settings;
    bool verifyOn;
    FSA_STATUS status;
    std::optional<uint32_t> sent;
  };
  const Case cases[] = {{"20 days", 2, &days, false, 1, 20},
                        {"priority 3 wins over word 1, sent as itself", 2, &priority, false, 1, 3},
                        {"rate without a record", 2, nullptr, false, 7, std::nullopt},
                        {"operation 3", 3, &days, false, 7, std::nullopt},
                        {"operation -1", -1, &days, false, 7, std::nullopt},
                        {"stop a verify that is not running", 1, &days, false, 506, std::nullopt},
                        {"stop a running verify: not built", 1, &days, true, 66, std::nullopt},
                        {"start: not built", 0, &days, false, 66, std::nullopt}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware f;
    f.ctx()->supplementFeatureBits |= kVerifyDays;
    f.statusFor[205] = 0;
    f.statusFor[175] = 218;
    f.word1For[175] = k.verifyOn ? 1 : 0;
    EXPECT_EQ(FsaVerifyContainer2(f.adapter.handle(), k.operation, k.settings, nullptr), k.status);
    EXPECT_EQ(delaySent(f), k.sent);
    EXPECT_TRUE(f.sentOf(173).empty());
  }
  Firmware readOnly;
  readOnly.ctx()->accessMode = FSA_ACC_READ_ONLY;
  EXPECT_EQ(FsaVerifyContainer2(readOnly.adapter.handle(), 2, &days, nullptr), 122);
  EXPECT_EQ(FsaVerifyContainer(readOnly.adapter.handle(), 1), 122);
}

TEST(VerifyCalls, Information) {
  Firmware f;
  f.ctx()->supplementFeatureBits |= kVerifyDays;
  f.statusFor[175] = 218;
  f.word1For[175] = 1;
  f.statusFor[206] = 152;
  f.word1For[206] = 45;
  FSA_VERIFY_INFO info;
  info.words = {7, 7, 7};
  FSA_VERIFY_SETTINGS settings;
  settings.words.fill(7);
  ASSERT_EQ(FsaVerifyContainerGetInfo2(f.adapter.handle(), &info, &settings, nullptr), 1);
  EXPECT_EQ(info.words, (std::array<uint32_t, 3>{1, 0, 0}));
  EXPECT_EQ(settings.words[0], 0u);
  EXPECT_EQ(settings.words[1], 45u);
  EXPECT_EQ(settings.words[2], 0u);
  EXPECT_EQ(FsaVerifyContainerGetInfo2(f.adapter.handle(), &info, nullptr, nullptr), 7);
  EXPECT_EQ(FsaVerifyContainerGetInfo2(f.adapter.handle(), nullptr, &settings, nullptr), 7);
  Firmware readOnly;
  readOnly.ctx()->accessMode = FSA_ACC_READ_ONLY;
  readOnly.statusFor[175] = 218;
  EXPECT_EQ(FsaVerifyContainerGetInfo(readOnly.adapter.handle(), &info), 1) << "a reading call";
}

}  // namespace verify_test
}  // namespace creation_test

// Container commands that change single settings: what each answers, what
// it changes, and that the next run sees it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_settings_test {

using fsa_test::containerCommand;
using fsa_test::le32;
using Bytes = std::vector<uint8_t>;

class ContainerSettings : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override {
    openFixture();
    fd_ = openNode(0);
  }
  // Sends container command `code` with parameters 1 and 2 and a payload;
  // returns the answer's data area.
  Bytes command(uint32_t code, uint32_t p1 = 0, uint32_t p2 = 0, const Bytes& payload = {}) {
    Bytes f = containerCommand(code, p1);
    fsa_test::putLe(&f[44], p2, 4);
    std::copy(payload.begin(), payload.end(), f.begin() + 64);
    EXPECT_EQ(send(fd_, f), 0);
    return Bytes(f.begin() + 32, f.end());
  }
  uint32_t status(const Bytes& answer) { return le32(&answer[8]); }
  uint32_t word1(const Bytes& answer) { return le32(&answer[12]); }
  bool paused() {
    Bytes f = fsa_test::fib(704, 4);
    EXPECT_EQ(send(fd_, f), 0);
    return le32(&f[32]) != 0;
  }
  nlohmann::json adapter() { return nlohmann::json::parse(machine_->description())["controllers"][0]; }
  int fd_ = -1;
};

TEST_F(ContainerSettings, PausedIoIsReportedUntilReleased) {
  EXPECT_FALSE(paused());
  EXPECT_EQ(status(command(65)), 173u);
  EXPECT_TRUE(paused());
  EXPECT_TRUE(paused());
  EXPECT_EQ(status(command(66)), 174u);
  EXPECT_FALSE(paused());
}

TEST_F(ContainerSettings, AContainerIsRenamedAndTheNextRunReadsTheName) {
  Bytes name(16, 0);
  std::memcpy(name.data(), "archive", 7);
  EXPECT_EQ(status(command(131, 1, 0, name)), 218u);
  EXPECT_EQ(adapter()["logicalDrives"][1]["name"], "archive");
  EXPECT_EQ(adapter()["logicalDrives"][0]["name"], "mirror") << "the other container keeps its name";

  guard_.reset();
  fds_.clear();
  guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  fd_ = openNode(0);
  const Bytes answer = command(130, 1);
  EXPECT_EQ(status(answer), 218u);
  EXPECT_EQ(Bytes(answer.begin() + 32, answer.begin() + 48), name);
}

TEST_F(ContainerSettings, RefusalsChangeNothing) {
  const nlohmann::json before = adapter();
  Bytes control(16, 0);
  std::memcpy(control.data(), "bad\x01name", 8);
  const struct {
    const char* what;
    Bytes answer;
    uint32_t status;
  } cases[] = {
      {"rename a container the adapter lacks", command(131, 7, 0, Bytes(16, 'x')), 219},
      {"read the name of a container the adapter lacks", command(130, 7), 219},
      {"a name with a control character", command(131, 0, 0, control), 22},
      {"user flags of a container the adapter lacks", command(106, 7, 1), 219},
      {"a cache policy beyond the two flags", command(238, 0, 4), 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(status(c.answer), c.status);
    EXPECT_EQ(le32(&c.answer[0]), 0u) << "the VM status is 0: the command ran and refused";
  }
  EXPECT_EQ(adapter(), before);
}

TEST_F(ContainerSettings, UserFlagsAndTheCachePolicyReadBackInAnswerWordOne) {
  EXPECT_EQ(status(command(106, 0, 0x12345)), 236u);
  const Bytes flags = command(107, 0);
  EXPECT_EQ(status(flags), 237u);
  EXPECT_EQ(word1(flags), 0x2345u) << "the low 16 bits";
  EXPECT_EQ(word1(command(107, 1)), 0u) << "per container";

  EXPECT_EQ(word1(command(239)), 0u);
  EXPECT_EQ(status(command(238, 0, 2)), 218u);
  const Bytes policy = command(239);
  EXPECT_EQ(status(policy), 218u);
  EXPECT_EQ(word1(policy), 2u);
}

}  // namespace fsa_settings_test

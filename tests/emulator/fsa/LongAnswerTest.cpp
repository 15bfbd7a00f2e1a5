// A container-command answer longer than the FIB's room comes in pieces:
// status 200 with the total length, the command's status, a transfer
// handle, the piece size and piece 0; command 83 asks for a piece, 84 ends
// the transfer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_long_answer_test {

using Bytes = std::vector<uint8_t>;
using fsa_test::le32;
using fsa_test::putLe;

class LongAnswers : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override {
    openFixture();
    fd_ = openNode(0);
  }
  // A container command in a FIB whose sender size is 256 (room for 192 data bytes).
  Bytes small(uint32_t code, uint32_t handle = 0xFFFFFFFF, uint32_t piece = 0) {
    Bytes f = fsa_test::containerCommand(code);
    f.resize(256);
    putLe(&f[8], 224, 2);
    putLe(&f[10], 256, 2);
    putLe(&f[52], handle, 4);
    putLe(&f[56], piece, 4);
    EXPECT_EQ(platform::os().ioctl(fd_, 0x42168, f.data()), 0);
    return f;
  }
  int fd_ = -1;
};

TEST_F(LongAnswers, TheContainerParametersComeInTwoPieces) {
  Bytes whole = fsa_test::containerCommand(73);
  ASSERT_EQ(send(fd_, whole), 0);
  const Bytes parameters(whole.begin() + 64, whole.begin() + 64 + 288);

  const Bytes first = small(73);
  EXPECT_EQ(le32(&first[32]), 0u);
  EXPECT_EQ(le32(&first[36]), 73u);
  EXPECT_EQ(le32(&first[40]), 200u) << "more data follows";
  EXPECT_EQ(le32(&first[44]), 288u) << "the total length";
  EXPECT_EQ(le32(&first[48]), 192u) << "the command's own status";
  const uint32_t handle = le32(&first[52]);
  EXPECT_NE(handle, 0xFFFFFFFFu);
  EXPECT_EQ(le32(&first[56]), 192u) << "the piece size";
  EXPECT_EQ(Bytes(first.begin() + 64, first.end()), Bytes(parameters.begin(), parameters.begin() + 192));

  const Bytes second = small(83, handle, 1);
  EXPECT_EQ(le32(&second[32]), 0u);
  EXPECT_EQ(le32(&second[36]), 83u);
  EXPECT_EQ(Bytes(second.begin() + 64, second.begin() + 64 + 96),
            Bytes(parameters.begin() + 192, parameters.end()));

  EXPECT_EQ(le32(&small(83, handle, 2)[32]), 22u) << "no third piece";
  const Bytes stop = small(84, handle);
  EXPECT_EQ(le32(&stop[32]), 0u);
  EXPECT_EQ(le32(&stop[40]), 198u) << "done";
  EXPECT_EQ(le32(&small(84, handle)[32]), 22u) << "the transfer is gone";
  EXPECT_EQ(le32(&small(83, handle, 1)[32]), 22u);
}

}  // namespace fsa_long_answer_test

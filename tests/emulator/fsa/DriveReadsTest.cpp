// What a blink asks of the emulated firmware: a drive's block count (device
// command 6) and reads of single blocks through its slice (container
// command 90), and their refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_drive_reads_test {

using Bytes = std::vector<uint8_t>;
using fsa_test::le32;
using fsa_test::putLe;

class DriveReads : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override {
    openFixture();
    fd_ = openNode(0);
  }
  Bytes blockCount(uint32_t handle) {
    Bytes f = fsa_test::deviceCommand(6, 24);
    putLe(&f[44], handle, 4);
    EXPECT_EQ(send(fd_, f), 0);
    return f;
  }
  // The command's status: a 512-byte block does not fit a small FIB's room,
  // so a read that succeeds starts a transfer (200) carrying the status and
  // the block's length.
  uint32_t read(uint32_t slice, uint32_t block) {
    Bytes f = fsa_test::containerCommand(90, slice);
    putLe(&f[44], block, 4);
    EXPECT_EQ(send(fd_, f), 0);
    if (le32(&f[40]) != 200) return le32(&f[40]);
    EXPECT_EQ(le32(&f[44]), 512u);
    return le32(&f[48]);
  }
  int fd_ = -1;
};

TEST_F(DriveReads, BlockCountOfADriveAndOfNone) {
  const Bytes known = blockCount(1);  // bus 0, target 1: drive 2
  EXPECT_EQ(le32(&known[32]), 0u);
  EXPECT_EQ(le32(&known[52]), 1953525168u);
  const Bytes unknown = blockCount(0x00FF0000);
  EXPECT_EQ(le32(&unknown[32]), 5u);
}

TEST_F(DriveReads, BlocksInsideTheDriveOnly) {
  struct Case {
    uint32_t slice, block, status;
  } cases[] = {{2, 0, 208}, {2, 1953525167, 208}, {2, 1953525168, 5}, {7, 0, 5}, {99, 0, 5}};
  for (const Case& c : cases) EXPECT_EQ(read(c.slice, c.block), c.status) << c.slice << "/" << c.block;
}

}  // namespace fsa_drive_reads_test

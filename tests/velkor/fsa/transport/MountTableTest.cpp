// Whether a container's disk is mounted: only a mount whose source is the
// disk or one of its partitions counts, never a name that merely contains
// the disk's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempMachine.h"
#include "velkor/fsa/transport/MountTable.h"

namespace {

TEST(MountTable, OnlyTheDiskOrItsPartitionsCount) {
  const std::string table =
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdab2 /srv xfs rw 0 0\n"
      "tmpfs /mnt/dev/sdc tmpfs rw,size=/dev/sdd 0 0\n"
      "/dev/nvme0n1p3 /data ext4 rw 0 0\n"
      "/dev/sdex /old ext4 rw 0 0\n"
      "# /dev/sdf commented out\n"
      "/dev/sdg /whole ext4 rw 0 0\n";
  const struct {
    const char* device;
    bool mounted;
  } rows[] = {
      {"/dev/sda", true},       // its first partition
      {"/dev/sdab", true},      // its second partition
      {"/dev/sdb", false},      // only a longer name starts with it
      {"/dev/sdc", false},      // a mount point that contains it
      {"/dev/sdd", false},      // an option that contains it
      {"/dev/sde", false},      // "x" is no partition number
      {"/dev/sdf", false},      // a comment
      {"/dev/sdg", true},       // the whole disk
      {"/dev/nvme0n1", true},   // a partition of a name ending in a digit
      {"/dev/nvme0n", false},
      {"/dev/sd", false},
      {"", false},
  };
  for (const auto& r : rows) EXPECT_EQ(mountTableNamesDevice(table, r.device), r.mounted) << r.device;
}

TEST(MountTable, ReadsTheMachinesMountTable) {
  testsupport::TempMachine machine("{}");
  testsupport::EmulatedOsGuard guard(machine.directory());
  EXPECT_EQ(faos_ContainerIsMounted("/dev/sdb"), 0) << "no table";
  std::filesystem::create_directories(machine.path() / "root/etc");
  std::ofstream(machine.path() / "root/etc/mtab") << "/dev/sdb1 /srv ext4 rw 0 0\n/dev/sdc9 /x ext4 rw 0 0\n";
  EXPECT_EQ(faos_ContainerIsMounted("/dev/sdb"), 1);
  EXPECT_EQ(faos_ContainerIsMounted("/dev/sd"), 0);
  EXPECT_EQ(faos_ContainerIsMounted(""), 0);
  EXPECT_EQ(faos_ContainerIsMounted(nullptr), 0);
}

}  // namespace

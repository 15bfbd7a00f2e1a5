// The in-memory tree the families fill.
#include "emulator/machine/Vfs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

namespace echotest {
namespace {

using emulator::Vfs;

TEST(VfsTree, ProcDevicesIsSortedWithoutRepeats) {
  Vfs vfs;
  vfs.registerCharMajor(254, "bsg");
  vfs.registerCharMajor(21, "sg");
  vfs.registerCharMajor(21, "sg");  // once per controller, listed once
  vfs.registerBlockMajor(8, "sd");
  vfs.registerBlockMajor(65, "sd");
  const std::string text = vfs.procDevices();
  EXPECT_NE(
      text.find(
          "\n 10 misc\n 21 sg\n254 bsg\n\nBlock devices:\n  7 loop\n  8 sd\n 65 sd\n259 blkext\n"),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("sg\n 21 sg"), std::string::npos);
}

TEST(VfsTree, EntriesOutsideTheEmulatedTreesAreRefused) {
  Vfs vfs;
  struct Case {
    const char* path;
  } refused[] = {{"/etc/passwd"}, {"relative/x"},     {""},
                 {"/"},           {"/proc/../etc/x"}, {"/proc/devices/x"}};  // through a file
  for (const Case& c : refused) {
    EXPECT_THROW(vfs.addFile(c.path, "x"), std::invalid_argument) << c.path;
  }
  EXPECT_THROW(vfs.addSymlink("/dev/x", ""), std::invalid_argument);
}

TEST(VfsTree, NodesAreMadeRemovedAndMovedAsInLinux) {
  Vfs vfs;
  vfs.addDirectory("/dev/a/full");
  vfs.addFile("/dev/a/full/x", "");
  Vfs::Node* dev = vfs.child(vfs.root(), "dev");
  Vfs::Node* a = vfs.child(dev, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(vfs.makeNode(a, "n", Vfs::Type::CharDevice, 5), 0);
  EXPECT_EQ(vfs.makeNode(a, "n", Vfs::Type::CharDevice, 5), EEXIST);
  EXPECT_EQ(vfs.makeNode(a, "..", Vfs::Type::Directory), EINVAL);
  EXPECT_EQ(vfs.removeNode(a, "full"), ENOTEMPTY);
  EXPECT_EQ(vfs.removeNode(a, "none"), ENOENT);
  EXPECT_EQ(vfs.moveNode(a, "n", a, "full"), EISDIR);
  EXPECT_EQ(vfs.moveNode(a, "full", dev, "null"), ENOTDIR);  // over the /dev/null node
  EXPECT_EQ(vfs.moveNode(a, "n", dev, "n2"), 0);
  EXPECT_EQ(vfs.child(a, "n"), nullptr);
  ASSERT_NE(vfs.child(dev, "n2"), nullptr);
  EXPECT_EQ(vfs.child(dev, "n2")->rdev, 5u);
  // Adding again replaces the entry; adding a directory again keeps its content.
  vfs.addDirectory("/dev/a/full");
  EXPECT_NE(vfs.child(vfs.child(a, "full"), "x"), nullptr);
  vfs.addFile("/dev/a/full", "now a file");
  EXPECT_EQ(vfs.child(a, "full")->type, Vfs::Type::File);
}

}  // namespace
}  // namespace echotest

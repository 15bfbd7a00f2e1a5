// Binary data beside the description: written when the change commits,
// atomically and before the description; dropped with a failed change; a
// change of side files alone leaves machine.json as it is; chunked
// transfers staged in the run and committed once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/machine/Machine.h"
#include "emulator/machine/SideFiles.h"
#include "tests/emulator/machine/EchoFamily.h"
#include "tests/emulator/machine/MachineTestSupport.h"

namespace echotest {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Loaded {
  testsupport::TempMachine dir{kEchoMachine};
  emulator::Machine m{dir.directory(), echotest::families()};
  std::filesystem::path blob(const std::string& name) const { return dir.path() / "blobs" / name; }
};

ino_t inodeOf(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(SideFiles, LandWhenTheChangeCommitsAndLeaveTheDescriptionAlone) {
  Loaded l;
  const std::string before = l.dir.description();
  const ino_t description = inodeOf(l.dir.path() / "machine.json");
  long rc = l.m.transaction([&]() -> long {
    l.m.writeSideFile("image-0.bin", Bytes{1, 2, 3});
    // Read back inside the change: the staged bytes.
    EXPECT_EQ(l.m.readSideFile("image-0.bin"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(l.blob("image-0.bin"))) << "not before the commit";
    return 0;
  });
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(l.m.readSideFile("image-0.bin"), (Bytes{1, 2, 3}));
  EXPECT_EQ(l.dir.description(), before);
  EXPECT_EQ(inodeOf(l.dir.path() / "machine.json"), description) << "machine.json not rewritten";
  EXPECT_FALSE(std::filesystem::exists(l.blob("image-0.bin.tmp")));
}

TEST(SideFiles, GoWithAFailedChangeAndLandWithASavedOne) {
  Loaded l;
  long rc = l.m.transaction([&]() -> long {
    l.m.writeSideFile("log.bin", Bytes{9});
    l.m.mutableDescription()["controllers"][0]["value"] = 5;
    throw std::runtime_error("the command fails halfway");
  });
  EXPECT_EQ(rc, -1);
  EXPECT_FALSE(std::filesystem::exists(l.blob("log.bin")));
  EXPECT_EQ(storedValue(l.dir), 41u);
  rc = l.m.transaction([&]() -> long {
    l.m.writeSideFile("log.bin", Bytes{7, 7});
    l.m.mutableDescription()["controllers"][0]["value"] = 6;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(l.m.readSideFile("log.bin"), (Bytes{7, 7}));
  EXPECT_EQ(storedValue(l.dir), 6u);
}

TEST(SideFiles, OnlyInsideAChangeAndOnlyPlainNames) {
  Loaded l;
  EXPECT_THROW(l.m.writeSideFile("x.bin", Bytes{1}), std::logic_error);
  const std::vector<std::string> names = {"",   ".hidden", "../machine.json", "a/b",
                                          "sp ace", "..", std::string(129, 'a')};
  for (const std::string& name : names) {
    EXPECT_FALSE(emulator::SideFiles::validName(name)) << name;
    EXPECT_THROW(l.m.readSideFile(name), std::runtime_error) << name;
  }
  EXPECT_TRUE(emulator::SideFiles::validName("fw_0-1.img"));
  EXPECT_THROW(l.m.readSideFile("missing.bin"), std::runtime_error);
}

TEST(SideFiles, AChunkedTransferIsStagedInTheRunAndWrittenOnce) {
  Loaded l;
  emulator::SideFiles& files = l.m.sideFiles();
  EXPECT_FALSE(files.appendChunk("fam/0/flash", 4, Bytes{1}, 16)) << "must start at 0";
  EXPECT_EQ(files.transferSize("fam/0/flash"), 0u);
  EXPECT_TRUE(files.appendChunk("fam/0/flash", 0, Bytes{1, 2, 3, 4}, 16));
  EXPECT_FALSE(files.appendChunk("fam/0/flash", 8, Bytes{5}, 16)) << "a gap";
  EXPECT_FALSE(files.appendChunk("fam/0/flash", 0, Bytes{5}, 16)) << "a repeat";
  EXPECT_FALSE(files.appendChunk("fam/0/flash", 4, Bytes(13, 0), 16)) << "past the cap";
  EXPECT_TRUE(files.appendChunk("fam/0/flash", 4, Bytes{5, 6}, 16));
  EXPECT_TRUE(files.appendChunk("fam/1/flash", 0, Bytes{8}, 16)) << "another transfer";
  EXPECT_EQ(files.transferSize("fam/0/flash"), 6u);
  EXPECT_FALSE(std::filesystem::exists(l.dir.path() / "blobs")) << "nothing written per chunk";
  long rc = l.m.transaction([&]() -> long {
    return files.commitTransfer("fam/0/flash", "flash-0.img") ? 0 : -1;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(l.m.readSideFile("flash-0.img"), (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(files.transferSize("fam/0/flash"), 0u);
  EXPECT_EQ(files.transferSize("fam/1/flash"), 1u);
  EXPECT_FALSE(files.commitTransfer("fam/0/flash", "flash-0.img")) << "committed once";
}

}  // namespace
}  // namespace echotest

// Flash images against the emulated adapter: a generated image is read,
// written in 224-byte chunks and read back; crafted files are refused before
// any command reaches the adapter; the OEM, PCI and firmware-age checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "tests/velkor/fsa/support/KfiImage.h"
#include "velkor/fsa/devices/FlashImageFile.h"
#include "velkor/fsa/devices/FlashUpdate.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace flash_test {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kReadWrite = 1;

kfitest::Spec twoImages() {
  kfitest::Spec s;
  s.images = {{1, kfitest::pattern(500, 3)}, {2, kfitest::pattern(300, 9)}};
  return s;
}

class FlashImage : public fsa_emulated::EmulatedAdapter {
 protected:
  void put(const std::string& absolute, const std::vector<uint8_t>& bytes) {
    const fs::path p = machine_->path() / "root" / absolute.substr(1);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  }
  uint64_t fsaTotal() { return guard_->os().machine().counters().total("fsa"); }
  json savedAdapter() { return json::parse(machine_->description())["controllers"][0]; }
  std::vector<uint8_t> blob(const std::string& name) {
    std::ifstream in(machine_->path() / "blobs" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  FSA_STATUS create(const std::string& path, size_t room = kKfiImageBufferSize) {
    buffer_.assign(room, 0);
    return FsaCreateKFIfromFile(h_, path.c_str(), buffer_.data(), buffer_.size());
  }
  std::vector<uint8_t> buffer_;
};

TEST_F(FlashImage, AGeneratedImageIsWrittenInChunksAndReadBack) {
  open({}, kReadWrite);
  const kfitest::Spec spec = twoImages();
  put("/var/log/fw.kfi", kfitest::make(spec));
  ASSERT_EQ(create("/var/log/fw.kfi"), 1);
  const uint64_t before82 = count_("device 82"), before706 = count_("fib 706");
  ASSERT_EQ(FsaUpdateFlashImages(buffer_.data(), 1, h_, 0), 1);
  // PCI ids; per image begin, ceil(n / 224) chunks, end and as many read-backs.
  EXPECT_EQ(count_("device 82") - before82, 1u + (1 + 3 + 1 + 3) + (1 + 2 + 1 + 2));
  EXPECT_EQ(count_("fib 706") - before706, 1u) << "the supplement is read again after a flash";
  const json flash = savedAdapter()["flash"];
  ASSERT_EQ(flash.size(), 2u);
  EXPECT_EQ(flash[0]["begin"], 0x1205A);
  EXPECT_EQ(flash[0]["length"], 500);
  EXPECT_EQ(flash[1]["begin"], 0x1206D) << "type 2 takes the second procedure";
  EXPECT_EQ(blob(flash[0]["file"]), spec.images[0].bytes);
  EXPECT_EQ(blob(flash[1]["file"]), spec.images[1].bytes);

  // Comparing only: the same image matches, another of the same sizes
  // differs at once.
  EXPECT_EQ(FsaUpdateFlashImages(buffer_.data(), 0, h_, 0), 1);
  kfitest::Spec other = twoImages();
  other.images[0].bytes[300] ^= 0x40;
  put("/var/log/other.kfi", kfitest::make(other));
  ASSERT_EQ(create("/var/log/other.kfi"), 1);
  EXPECT_EQ(FsaUpdateFlashImages(buffer_.data(), 0, h_, 0), kFsaFlashCompareDiffers);
}

TEST_F(FlashImage, CraftedFilesAreRefusedBeforeAnyCommand) {
  open({}, kReadWrite);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t room;
    FSA_STATUS status;
  };
  const std::vector<uint8_t> good = kfitest::make(twoImages());
  auto changed = [&](auto edit) {
    std::vector<uint8_t> b = good;
    edit(b);
    return b;
  };
  kfitest::Spec twoParts = twoImages();
  twoParts.parts = 2;
  std::vector<uint8_t> many = kfitest::make(twoImages());
  kfitest::put32(many, 68, 33);
  std::vector<uint8_t> past = changed([](std::vector<uint8_t>& b) {
    kfitest::put32(b, 76 + 4, 0x7FFFFF00);  // first image's offset far past the total
    kfitest::sealChecksum(b);
  });
  std::vector<uint8_t> truncated(good.begin(), good.end() - 100);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  const Case cases[] = {
      {"more than 32 image headers", many, kKfiImageBufferSize, kFsaFlashBadImage},
      {"offset + length past the total", past, kKfiImageBufferSize, kFsaFlashBadImage},
      {"truncated", truncated, kKfiImageBufferSize, kFsaFlashBadImage},
      {"data past the total", longer, kKfiImageBufferSize, kFsaFlashBadImage},
      {"shorter than its file header", std::vector<uint8_t>(good.begin(), good.begin() + 40),
       kKfiImageBufferSize, kFsaFlashReadError},
      {"image headers cut off", std::vector<uint8_t>(good.begin(), good.begin() + 90), kKfiImageBufferSize,
       kFsaFlashBadPart},
      {"larger than the buffer", good, good.size() - 1, kFsaFlashBadImage},
      {"two parts announced, the first complete", kfitest::make(twoParts), kKfiImageBufferSize,
       kFsaFlashBadImage},
      {"one image byte changed", changed([](std::vector<uint8_t>& b) { ++b[76 + 40 + 10]; }),
       kKfiImageBufferSize, kFsaFlashBadImage},
      {"header checksum wrong", changed([](std::vector<uint8_t>& b) { ++b[33]; }), kKfiImageBufferSize,
       kFsaFlashBadImage},
  };
  for (const Case& c : cases) {
    put("/var/log/c.kfi", c.bytes);
    const uint64_t before = fsaTotal();
    EXPECT_EQ(create("/var/log/c.kfi", c.room), c.status) << c.what;
    EXPECT_EQ(fsaTotal(), before) << c.what << ": nothing may reach the adapter";
    EXPECT_EQ(FsaUpdateFlashImages(buffer_.data(), 1, h_, 0), kFsaFlashBadImage)
        << c.what << ": a refused file leaves nothing to flash";
  }
  EXPECT_EQ(create("/var/log/missing.kfi"), kFsaFlashCannotOpen);
  EXPECT_EQ(create(std::string(256, 'a')), kFsaFlashCannotOpen) << "paths are at most 255 characters";
  EXPECT_EQ(count_("device 82"), 0u);
}

TEST_F(FlashImage, FurtherPartsFollowTheFirst) {
  open({}, kReadWrite);
  kfitest::Spec spec = twoImages();
  spec.parts = 2;
  std::vector<uint8_t> whole = kfitest::make(spec);
  const size_t headers = 76 + 20 * 2, cut = headers + 200;
  std::vector<uint8_t> first(whole.begin(), whole.begin() + cut);
  std::vector<uint8_t> second(whole.begin(), whole.begin() + headers);
  kfitest::put32(second, 60, 2);
  second.insert(second.end(), whole.begin() + cut, whole.end());
  put("/var/log/fw.kfi", first);
  put("/var/log/fw2.kfi", second);
  EXPECT_EQ(create("/var/log/fw.kfi"), 1);
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), buffer_.begin()));

  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
    FSA_STATUS status;
  } cases[] = {
      {"another build", 72, 1, kFsaFlashBuildMismatch},
      {"not the next part", 60, 3, kFsaFlashBadPart},
      {"not an image file", 0, 0x20202020, kFsaFlashCannotOpen},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = second;
    kfitest::put32(bad, c.offset, c.value);
    put("/var/log/fw2.kfi", bad);
    EXPECT_EQ(create("/var/log/fw.kfi"), c.status) << c.what;
  }
  fs::remove(machine_->path() / "root/var/log/fw2.kfi");
  EXPECT_EQ(create("/var/log/fw.kfi"), kFsaFlashReadError) << "a missing part";
}

TEST_F(FlashImage, TheImageMustBeBuiltForTheAdaptersOem) {
  struct Case {
    const char* what;
    int imageOem;
    bool adapterOemFails;
    FSA_STATUS status;
  } cases[] = {
      {"any OEM", 0xFF, true, 1},
      {"the adapter's OEM", 1, false, 1},
      {"another OEM", 7, false, kFsaFlashMismatch},
      {"no OEM entry", -1, false, kFsaFlashMismatch},
      {"no flash directory", -2, false, kFsaFlashMismatch},
      {"the adapter's OEM unreadable", 1, true, kFsaFlashMismatch},
  };
  for (const Case& c : cases) {
    open([&](json& adapter, json&) {
      if (c.adapterOemFails) adapter["ioctlFailures"] = {{{"command", "ct 193"}, {"from", 2}}};
    });
    kfitest::Spec spec = twoImages();
    spec.oem = c.imageOem;
    put("/var/log/fw.kfi", kfitest::make(spec));
    EXPECT_EQ(create("/var/log/fw.kfi"), c.status) << c.what;
    FsaCloseAdapter(h_);
    h_ = nullptr;
  }
}

TEST_F(FlashImage, PciIdsAndFirmwareAgeDecideWhetherToWrite) {
  open({}, kReadWrite);
  FSA_PCI_IDS ids;
  ASSERT_EQ(FsaGetPCIIds(h_, &ids), 1);
  EXPECT_EQ(ids.vendorId, 0x1F0A);
  EXPECT_EQ(ids.deviceId, 0x0285);
  EXPECT_EQ(ids.subVendorId, 0x1F0A);
  EXPECT_EQ(ids.subDeviceId, 0x0800);

  struct Case {
    const char* what;
    uint16_t subDevice;
    uint32_t adapterType, build;
    FSA_STATUS status;
  } cases[] = {
      {"another board", 0x0801, 0, 20885, kFsaFlashMismatch},
      {"type 12, build 4526", 0x0800, 12, 4526, kFsaFlashTooOld},
      {"type 12, build 4527", 0x0800, 12, 4527, 1},
      {"type 10, build 3060", 0x0800, 10, 3060, kFsaFlashTooOld},
      {"type 13, build 2971", 0x0800, 13, 2971, kFsaFlashTooOld},
      {"type 5, any build", 0x0800, 5, 1, 1},
  };
  for (const Case& c : cases) {
    kfitest::Spec spec = twoImages();
    spec.subDevice = c.subDevice;
    spec.build = c.build;
    put("/var/log/fw.kfi", kfitest::make(spec));
    ASSERT_EQ(create("/var/log/fw.kfi"), 1) << c.what;
    UtilGetContextFromHandle(h_)->adapterTypeCode = c.adapterType;
    const uint64_t before = count_("device 82");
    EXPECT_EQ(FsaUpdateFlashImages(buffer_.data(), 1, h_, 0), c.status) << c.what;
    if (c.status != 1) EXPECT_EQ(count_("device 82") - before, 1u) << c.what << ": only the PCI ids were read";
  }
}

TEST_F(FlashImage, WritingNeedsAWriteHandle) {
  open();
  put("/var/log/fw.kfi", kfitest::make(twoImages()));
  ASSERT_EQ(create("/var/log/fw.kfi"), 1);
  EXPECT_EQ(FsaUpdateFlashImages(buffer_.data(), 1, h_, 0), 122);
  EXPECT_EQ(count_("device 82"), 0u);
}

TEST(FlashImageNames, FileNamesAndSums) {
  struct Case {
    const char* source;
    int lower;
    const char* name;
  } cases[] = {
      {"fw.KFI", 1, "fw.kfi"}, {"abc", 0, "abc.KFI"}, {"a.kfi", 0, "a.kfi.KFI"}, {"/d/fw.kfi", 0, "/d/fw.KFI"}};
  for (const Case& c : cases) EXPECT_EQ(createFilename(c.source, c.lower), c.name) << c.source;
  EXPECT_EQ(kfiPartFilename("/d/fw.kfi", 2, 1), "/d/fw2.kfi");
  const std::vector<uint8_t> bytes(300, 255);
  EXPECT_EQ(calcChecksum(bytes.data(), bytes.size()), (300u * 255u) & 0xFFFF);
  EXPECT_EQ(calcChecksum(bytes.data(), 0), 0u);
  EXPECT_EQ(FsaFlashProcedureOf(7, 0), 'A');
  EXPECT_EQ(FsaFlashProcedureOf(6, 0), 'B');
  EXPECT_EQ(FsaFlashProcedureOf(26, 0), 'C');
  EXPECT_EQ(FsaFlashProcedureOf(3, 0), 0);
  EXPECT_EQ(FsaFlashProcedureOf(27, 0x10000), 'C');
}

}  // namespace flash_test

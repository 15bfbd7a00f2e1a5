#include <gtest/gtest.h>

#include <unzip.h>

#include <cstring>
#include <string>

#include "tests/support/TempMachine.h"
#include "velkor/tavor/common/Compression.h"
#include "velkor/tavor/common/InputStream.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/common/ZipMemoryFile.h"

namespace {

namespace Zip = Common::Compression;

constexpr const char* kZipMachine = R"({
  "clock": {"start": "2026-03-02T10:20:30Z", "timezone": "UTC"}
})";

Zip::_ZipDataStream bytesOf(std::string& text) {
  Zip::_ZipDataStream d;
  d.data = text.data();
  d.length = text.size();
  return d;
}

// Reads every member's name, size, text and time stamp through the zip library.
std::string describe(void* archive) {
  std::string out;
  Common::list<std::string> names;
  EXPECT_EQ(Zip::UnZipListFiles(archive, names), UNZ_END_OF_LIST_OF_FILE);
  for (const std::string& name : names) {
    unsigned long size = 99;
    EXPECT_TRUE(Zip::UnZipTell(archive, name.c_str(), &size));
    std::string text(size, '\0');
    Zip::UnZipRead(archive, name.c_str(), bytesOf(text));
    unz_file_info info = {};
    unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", info.tmu_date.tm_year,
                  info.tmu_date.tm_mon + 1, info.tmu_date.tm_mday, info.tmu_date.tm_hour,
                  info.tmu_date.tm_min, info.tmu_date.tm_sec);
    out += name + "[" + std::to_string(size) + "]=" + text + " @" + stamp + " method " +
           std::to_string(info.compression_method) + ";";
  }
  return out;
}

TEST(Zip, MemoryArchiveWrittenOutAndReadBack) {
  testsupport::TempMachine machine(kZipMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  Zip::_ZipInMemoryFile file;
  void* zip = Zip::ZipOpen(file);
  ASSERT_NE(zip, nullptr);
  std::string abc = "abc", empty;
  const long stamp = 1704103446;  // 2024-01-01 10:04:06 UTC (zip times count in 2 s)
  Zip::ZipWrite(zip, "a.txt", &stamp, bytesOf(abc));
  Zip::ZipWrite(zip, "b.txt", nullptr, bytesOf(empty));  // the machine's time
  Zip::ZipClose(zip);
  EXPECT_FALSE(file.isOpen());
  std::string archive;
  file.assign(archive);
  ASSERT_GT(archive.size(), 22u);
  EXPECT_EQ(archive.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(archive.substr(archive.size() - 22, 4), "PK\x05\x06");  // no comment

  // Written to a file of the machine and read from there.
  {
    Common::OutputStreamToFile out("/var/log/report.zip", false);
    out << file;
  }
  EXPECT_EQ(machine.hostFile("/var/log/report.zip"), archive);
  void* fromDisk = Zip::UnZipOpen("/var/log/report.zip");
  ASSERT_NE(fromDisk, nullptr);
  const std::string expected =
      "a.txt[3]=abc @2024-01-01 10:04:06 method 8;"
      "b.txt[0]= @2026-03-02 10:20:30 method 8;";
  EXPECT_EQ(describe(fromDisk), expected);
  unsigned long size = 7;
  EXPECT_FALSE(Zip::UnZipTell(fromDisk, "c.txt", &size));
  Zip::UnZipClose(fromDisk);

  // And straight from a copy of the memory file.
  Zip::_ZipInMemoryFile copy(file);
  void* fromMemory = Zip::UnZipOpen(copy);
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(describe(fromMemory), expected);
  Zip::UnZipClose(fromMemory);

  // An archive written to a path directly.
  void* direct = Zip::ZipOpen("/var/log/direct.zip");
  ASSERT_NE(direct, nullptr);
  Zip::ZipWrite(direct, "c.txt", &stamp, bytesOf(abc));
  Zip::ZipClose(direct);
  void* back = Zip::UnZipOpen("/var/log/direct.zip");
  EXPECT_EQ(describe(back), "c.txt[3]=abc @2024-01-01 10:04:06 method 8;");
  Zip::UnZipClose(back);

  EXPECT_EQ(Zip::UnZipOpen("/var/log/none.zip"), nullptr);
  // Null handles are ignored.
  Zip::ZipWrite(nullptr, "x", nullptr, bytesOf(abc));
  Zip::ZipClose(nullptr);
  Zip::UnZipRead(nullptr, "x", bytesOf(abc));
  EXPECT_FALSE(Zip::UnZipTell(nullptr, "x", &size));
  Zip::UnZipClose(nullptr);
}

TEST(Zip, MemoryFileCallbacks) {
  Zip::_ZipInMemoryFile file;
  EXPECT_EQ(file.position(), -1);
  EXPECT_EQ(Zip::_ZipInMemoryFile::open(&file, "", ZLIB_FILEFUNC_MODE_READ), nullptr);  // no bytes
  void* stream = Zip::_ZipInMemoryFile::open(&file, "", ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(file.capacity(), 4096u);
  std::string data(5000, 'd');
  data[4999] = 'e';
  EXPECT_EQ(Zip::_ZipInMemoryFile::write(&file, stream, data.data(), data.size()), 5000u);
  EXPECT_EQ(file.capacity(), 8192u);
  EXPECT_EQ(file.length(), 5000u);
  stream = Zip::_ZipInMemoryFile::open(&file, "", ZLIB_FILEFUNC_MODE_WRITE);  // existing bytes kept
  EXPECT_EQ(file.length(), 5000u);
  EXPECT_EQ(Zip::_ZipInMemoryFile::seek(&file, stream, 0, ZLIB_FILEFUNC_SEEK_END), 0);
  EXPECT_EQ(Zip::_ZipInMemoryFile::tell(&file, stream), 5000);
  // Counted forwards from the end, as a file is positioned.
  EXPECT_EQ(Zip::_ZipInMemoryFile::seek(&file, stream, static_cast<unsigned long>(-2L),
                                        ZLIB_FILEFUNC_SEEK_END),
            0);
  EXPECT_EQ(Zip::_ZipInMemoryFile::tell(&file, stream), 4998);
  char last[3] = {};
  EXPECT_EQ(Zip::_ZipInMemoryFile::read(&file, stream, last, 2), 2u);
  EXPECT_STREQ(last, "de");
  Zip::_ZipInMemoryFile::seek(&file, stream, 4998, ZLIB_FILEFUNC_SEEK_SET);
  EXPECT_EQ(Zip::_ZipInMemoryFile::read(&file, stream, last, 3), 0u);  // one byte too many
  Zip::_ZipInMemoryFile::seek(&file, stream, 1, ZLIB_FILEFUNC_SEEK_CUR);
  EXPECT_EQ(Zip::_ZipInMemoryFile::tell(&file, stream), 4999);
  // Null opaque values and streams.
  EXPECT_EQ(Zip::_ZipInMemoryFile::open(nullptr, "", ZLIB_FILEFUNC_MODE_READ), nullptr);
  EXPECT_EQ(Zip::_ZipInMemoryFile::read(&file, nullptr, last, 1), 0u);
  EXPECT_EQ(Zip::_ZipInMemoryFile::tell(nullptr, stream), -1);
  EXPECT_EQ(Zip::_ZipInMemoryFile::close(&file, stream), 0);
  EXPECT_FALSE(file.isOpen());
}

TEST(Zip, Adler32Checksums) {
  unsigned char wikipedia[] = "Wikipedia";
  EXPECT_EQ(Zip::GenerateChecksum(wikipedia, 9), 0x11E60398ul);
  testsupport::TempMachine machine(kZipMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  { Common::OutputStreamToFile("/var/log/w.txt", false) << "Wikipedia"; }
  { Common::OutputStreamToFile("/var/log/empty.txt", false); }
  EXPECT_EQ(Zip::GenerateChecksum("/var/log/w.txt"), 0x11E60398ul);
  EXPECT_EQ(Zip::GenerateChecksum("/var/log/empty.txt"), 0ul);
  EXPECT_EQ(Zip::GenerateChecksum("/var/log/missing.txt"), 0ul);
}

TEST(Zip, DeflateThenInflateReproducesTheInput) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "line " + std::to_string(i % 97) + "\n";
  Common::shared_ptr<Common::OutputStreamToBuffer> packed(new Common::OutputStreamToBuffer);
  ASSERT_TRUE(Zip::deflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(input)),
                           Common::shared_ptr<Common::OutputStream>(packed)));
  std::string zlibStream = packed->buffer();
  EXPECT_LT(zlibStream.size(), input.size() / 4);
  EXPECT_EQ(static_cast<unsigned char>(zlibStream[0]), 0x78);  // a zlib header
  Common::shared_ptr<Common::OutputStreamToBuffer> unpacked(new Common::OutputStreamToBuffer);
  ASSERT_TRUE(Zip::inflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer(zlibStream)),
                           Common::shared_ptr<Common::OutputStream>(unpacked)));
  EXPECT_EQ(unpacked->buffer(), input);
  // Not a zlib stream: nothing written, failure.
  Common::shared_ptr<Common::OutputStreamToBuffer> none(new Common::OutputStreamToBuffer);
  EXPECT_FALSE(Zip::inflate(Common::shared_ptr<Common::InputStream>(new Common::InputStreamFromBuffer("not zlib")),
                            Common::shared_ptr<Common::OutputStream>(none)));
  EXPECT_TRUE(none->empty());
  // A truncated stream fails too.
  EXPECT_FALSE(Zip::inflate(Common::shared_ptr<Common::InputStream>(
                                new Common::InputStreamFromBuffer(zlibStream.substr(0, 20))),
                            Common::shared_ptr<Common::OutputStream>(none)));
  EXPECT_TRUE(none->empty());
}

}  // namespace

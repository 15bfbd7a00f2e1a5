#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "velkor/support/TfiReader.h"

namespace {

void putLe32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Sets the checksum field (through the antidote field where needed) so that
// the byte sum of the whole image equals it.
void balance(std::vector<unsigned char>& file) {
  for (uint32_t antidote = 0;; ++antidote) {
    putLe32(file, 80, antidote);
    putLe32(file, 76, 0);
    uint32_t sum = 0;
    for (unsigned char b : file) sum += b;
    for (uint32_t c = 0; c < 65536; ++c) {
      if (((sum + (c & 0xFF) + (c >> 8)) & 0xFFFF) == c) {
        putLe32(file, 76, c);
        return;
      }
    }
  }
}

struct TfiImage {
  uint32_t type;
  std::vector<unsigned char> bytes;
};

// A header for the given images and total length, with the checksum field
// balanced so that the byte sum of the whole image equals it.
std::vector<unsigned char> makeImageFile(const std::vector<TfiImage>& images,
                                         int32_t totalChunks = 0) {
  std::vector<unsigned char> file(TfiReader::kHeaderSize, 0);
  memcpy(file.data(), "Corvane Target Flash Image", 27);
  putLe32(file, 72, 77);
  memcpy(file.data() + 100, "VEND", 4);
  memcpy(file.data() + 108, "DEVICE01", 8);
  memcpy(file.data() + 124, "0102", 4);
  putLe32(file, 92, static_cast<uint32_t>(totalChunks));
  putLe32(file, 272, static_cast<uint32_t>(images.size()));
  uint32_t offset = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t e = 404 + i * TfiReader::kEntrySize;
    putLe32(file, e + 0, static_cast<uint32_t>(i + 1));
    putLe32(file, e + 4, images[i].type);
    putLe32(file, e + 8, offset);
    putLe32(file, e + 12, static_cast<uint32_t>(images[i].bytes.size()));
    putLe32(file, e + 52, 3);
    file.insert(file.end(), images[i].bytes.begin(), images[i].bytes.end());
    offset += static_cast<uint32_t>(images[i].bytes.size());
  }
  putLe32(file, 84, static_cast<uint32_t>(file.size()));
  balance(file);
  return file;
}

std::string asText(const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST(TfiReaderTest, SingleFileImage) {
  testsupport::TempDir dir;
  std::vector<unsigned char> sesImage(100, 0xAB);
  std::vector<unsigned char> otherImage = {1, 2, 3};
  const auto file = makeImageFile({{0x1010, sesImage}, {0x1021, otherImage}});
  const auto path = dir.write("fw.tfi", asText(file));
  TfiReader reader(path.c_str());
  ASSERT_TRUE(reader.isChecksumValid());
  EXPECT_EQ(reader.getHeaderBuild(), 77u);
  EXPECT_EQ(reader.getHeaderFileLen(), file.size());
  EXPECT_EQ(strncmp(reader.getVendorID(), "VEND", 4), 0);
  EXPECT_EQ(strncmp(reader.getDeviceID(), "DEVICE01", 8), 0);
  EXPECT_EQ(reader.getImageCount(), 2u);
  EXPECT_EQ(reader.getImageIndex(0x1021), 1u);
  EXPECT_EQ(reader.getImageIndex(0x1012), TfiReader::kNoImage);
  EXPECT_EQ(reader.getImageLength(0), 100u);
  EXPECT_EQ(reader.getImageRule(1), 3u);
  EXPECT_EQ(reader.getImageRevision(1), 2u);
  ASSERT_NE(reader.getImage(1), nullptr);
  EXPECT_EQ(memcmp(reader.getImage(1), otherImage.data(), 3), 0);
  EXPECT_EQ(reader.getImage(0)[99], 0xAB);
  EXPECT_EQ(memcmp(reader.getImage(), file.data(), file.size()), 0);
  EXPECT_EQ(reader.getTfiDirectory().size(), TfiReader::kDirectorySize);
  EXPECT_EQ(reader.getTfiDirectory()[4], 2);  // image count
}

TEST(TfiReaderTest, RejectedFiles) {
  const auto good = makeImageFile({{0x1010, std::vector<unsigned char>(40, 7)}});
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"short", std::vector<unsigned char>(good.begin(), good.begin() + 6295)});
  for (size_t at : {size_t{0}, size_t{25}, size_t{26}}) {
    auto bad = good;
    bad[at] ^= 0x20;
    cases.push_back({"signature", bad});
  }
  {
    auto bad = good;
    putLe32(bad, 84, static_cast<uint32_t>(good.size() + 1));  // longer than the file
    cases.push_back({"length", bad});
  }
  {
    auto bad = good;
    bad.back() ^= 1;
    cases.push_back({"checksum", bad});
  }
  {
    auto bad = good;
    putLe32(bad, 84, 100);  // below the header
    cases.push_back({"tiny length", bad});
  }
  {
    auto bad = good;
    putLe32(bad, 84, 0xFFFFFFF0u);  // far beyond any firmware image
    cases.push_back({"huge length", bad});
  }
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.write("bad.tfi", asText(c.bytes));
    TfiReader reader(path.c_str());
    EXPECT_FALSE(reader.isChecksumValid()) << c.name;
    EXPECT_EQ(reader.getImage(), nullptr) << c.name;
    EXPECT_EQ(reader.getImage(0), nullptr) << c.name;
  }
  TfiReader missing((dir.path() / "none.tfi").c_str());
  EXPECT_FALSE(missing.isChecksumValid());
  TfiReader directory(dir.path().c_str());
  EXPECT_FALSE(directory.isChecksumValid());
  const std::string fifo = (dir.path() / "image.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TfiReader pipe(fifo.c_str());  // refused at once, without waiting for a writer
  EXPECT_FALSE(pipe.isChecksumValid());
}

TEST(TfiReaderTest, EntryPointingOutsideTheImageGivesNoImage) {
  auto file = makeImageFile({{0x1010, std::vector<unsigned char>(10, 1)}});
  testsupport::TempDir dir;
  putLe32(file, 404 + 12, 11);  // one byte too long
  balance(file);
  const auto path = dir.write("fw.tfi", asText(file));
  TfiReader reader(path.c_str());
  ASSERT_TRUE(reader.isChecksumValid());
  EXPECT_EQ(reader.getImage(0), nullptr);
  EXPECT_EQ(reader.getImage(32), nullptr);
}

TEST(TfiReaderTest, ChunkFileNames) {
  struct Case {
    const char* path;
    int chunk;
    const char* expected;
  };
  const Case cases[] = {
      {"/fw/fw01.tfi", 1, "/fw/fw01.tfi"},
      {"/fw/fw01.tfi", 2, "/fw/fw02.tfi"},
      {"/fw/fw01.tfi", 10, "/fw/fw10.tfi"},
      {"a.b.c1.tfi", 3, "a.b.c3.tfi"},
      {"fw01", 2, ""},
      {"/dir.v1/fw", 2, ""},
      {"/fw/1.tfi", 10, ""},
      {"/fw/.tfi", 1, ""},
      {"/fw/fw01.tfi", 100, ""},
      {"/fw/fw01.tfi", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TfiReader::chunkPath(c.path, c.chunk), c.expected) << c.path << " " << c.chunk;
  }
}

TEST(TfiReaderTest, SplitImageOverTenChunks) {
  std::vector<unsigned char> data;
  for (int i = 0; i < 10 * 1500; ++i) data.push_back(static_cast<unsigned char>(i * 7));
  const auto whole = makeImageFile({{0x1011, data}}, 10);
  testsupport::TempDir dir;
  const std::vector<unsigned char> header(whole.begin(), whole.begin() + TfiReader::kHeaderSize);
  for (int n = 1; n <= 10; ++n) {
    std::vector<unsigned char> chunk = header;
    const auto from = whole.begin() + TfiReader::kHeaderSize + (n - 1) * 1500;
    chunk.insert(chunk.end(), from, from + 1500);
    char name[16];
    snprintf(name, sizeof name, "fw%02d.tfi", n);
    dir.write(name, asText(chunk));
  }
  TfiReader reader((dir.path() / "fw01.tfi").c_str());
  ASSERT_TRUE(reader.isChecksumValid());
  EXPECT_EQ(memcmp(reader.getImage(0), data.data(), data.size()), 0);

  // A chunk missing, or one more byte than the header announces, fails.
  dir.write("fw10.tfi", asText(header) + std::string(1501, 'x'));
  EXPECT_FALSE(TfiReader((dir.path() / "fw01.tfi").c_str()).isChecksumValid());
  std::filesystem::remove(dir.path() / "fw10.tfi");
  EXPECT_FALSE(TfiReader((dir.path() / "fw01.tfi").c_str()).isChecksumValid());
}

TEST(TfiReaderTest, TruncatedFilesAreRejected) {
  const auto good = makeImageFile({{0x1010, std::vector<unsigned char>(300, 9)}});
  testsupport::TempDir dir;
  for (size_t length : {size_t{0}, size_t{27}, size_t{6291}, size_t{6292}, size_t{6296},
                        good.size() - 100, good.size() - 1}) {
    const auto path = dir.write("cut.tfi", asText(good).substr(0, length));
    EXPECT_FALSE(TfiReader(path.c_str()).isChecksumValid()) << length;
  }
  const auto path = dir.write("whole.tfi", asText(good));
  EXPECT_TRUE(TfiReader(path.c_str()).isChecksumValid());
}

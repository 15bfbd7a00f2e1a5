// The image file is read through the platform seam: read-only, never
// blocking on open, closed on every path, whole across short and
// interrupted reads.
#include <fcntl.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "tolmar/processors/image/ImageFile.h"

namespace tolmar::image::testing {
namespace {

class RecordingOs : public testsupport::FakeOs {
 public:
  int open(const char* path, int flags, mode_t mode) override {
    ++opens;
    lastFlags = flags;
    return FakeOs::open(path, flags, mode);
  }
  int close(int fd) override {
    ++closes;
    return FakeOs::close(fd);
  }
  ssize_t read(int fd, void* buf, size_t count) override {
    ++reads;
    if (reads == interruptAt) {
      errno = EINTR;
      return -1;
    }
    if (reads == failAt) {
      errno = EIO;
      return -1;
    }
    return FakeOs::read(fd, buf, count < chunk ? count : chunk);
  }

  int opens = 0;
  int closes = 0;
  int reads = 0;
  int lastFlags = 0;
  size_t chunk = 1000;
  int interruptAt = 2;
  int failAt = -1;
};

class ImageFileSeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<RecordingOs>();
    os_ = recording.get();
    previous_ = platform::setOs(std::move(recording));
  }
  void TearDown() override { platform::setOs(std::move(previous_)); }

  RecordingOs* os_ = nullptr;
  std::unique_ptr<platform::Os> previous_;
  testsupport::TempDir dir_{"image-seam"};
};

TEST_F(ImageFileSeamTest, ReadsWholeFileReadOnlyAcrossShortAndInterruptedReads) {
  std::string content(4500, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  std::string path = dir_.write("a.rom", content).string();
  std::vector<uint8_t> bytes;
  ASSERT_EQ(readImageFile(path, &bytes), ImageFileError::kNone);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  EXPECT_EQ(os_->opens, 1);
  EXPECT_EQ(os_->closes, 1);
  EXPECT_EQ(os_->reads, 6);  // five chunks and one interrupted call
  EXPECT_EQ(os_->lastFlags & O_ACCMODE, O_RDONLY);
  EXPECT_NE(os_->lastFlags & O_NONBLOCK, 0);
  EXPECT_NE(os_->lastFlags & O_CLOEXEC, 0);
  EXPECT_EQ(os_->lastFlags & (O_CREAT | O_TRUNC), 0);
}

TEST_F(ImageFileSeamTest, FailedReadLeavesNothingAndClosesTheFile) {
  std::string path = dir_.write("a.rom", std::string(4500, 'x')).string();
  os_->failAt = 3;
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readImageFile(path, &bytes), ImageFileError::kRead);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(os_->closes, os_->opens);
}

TEST_F(ImageFileSeamTest, RefusedFilesAreClosedToo) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readImageFile(dir_.path().string(), &bytes), ImageFileError::kNotRegular);
  EXPECT_EQ(readImageFile(dir_.write("e.rom", "").string(), &bytes), ImageFileError::kEmpty);
  EXPECT_EQ(readImageFile((dir_.path() / "absent").string(), &bytes), ImageFileError::kOpen);
  EXPECT_EQ(os_->opens, 3);
  EXPECT_EQ(os_->closes, 2);  // the absent file was never opened
  EXPECT_EQ(os_->reads, 0);
}

}  // namespace
}  // namespace tolmar::image::testing

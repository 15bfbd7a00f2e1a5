#include "common/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using common::ImageFile;
using Error = common::ImageError;

// The real calls, with a way to shorten or lengthen what read() delivers.
class RealReader : public common::FileReader {
 public:
  int open(const char* path, int flags) override {
    ++opens;
    const int fd = ::open(path, flags);
    if (fd >= 0) ++openFds;
    return fd;
  }
  int fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
  ssize_t read(int fd, void* buffer, size_t count) override {
    ++reads;
    if (readHook) return readHook(fd, buffer, count);
    return ::read(fd, buffer, count);
  }
  int close(int fd) override {
    --openFds;
    return ::close(fd);
  }

  std::function<ssize_t(int, void*, size_t)> readHook;
  int opens = 0;
  int reads = 0;
  int openFds = 0;
};

class ImageFileTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(reader.openFds, 0) << "the loader left a descriptor open"; }

  std::string file(const std::string& name, const std::string& content) {
    return dir.write(name, content).string();
  }
  std::string at(const std::string& name) const { return (dir.path() / name).string(); }

  testsupport::TempDir dir;
  RealReader reader;
};

TEST_F(ImageFileTest, RefusedFiles) {
  const std::string good = file("image.bin", "FWIMAGE-0123456789");
  file("empty.bin", "");
  ::mkdir(at("directory").c_str(), 0755);
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink(at("fifo").c_str(), at("link-to-fifo").c_str()), 0);
  ASSERT_EQ(::symlink(at("directory").c_str(), at("link-to-directory").c_str()), 0);

  struct Case {
    const char* name;
    std::string path;
    size_t cap;
    Error error;
  } cases[] = {
      {"missing", at("missing.bin"), 100, Error::CannotOpen},
      {"directory", at("directory"), 100, Error::NotRegularFile},
      {"FIFO (no wait for a writer)", at("fifo"), 100, Error::NotRegularFile},
      {"symlink to a FIFO", at("link-to-fifo"), 100, Error::NotRegularFile},
      {"symlink to a directory", at("link-to-directory"), 100, Error::NotRegularFile},
      {"character device", "/dev/null", 100, Error::NotRegularFile},
      {"empty file", at("empty.bin"), 100, Error::Empty},
      {"one byte over the cap", good, 17, Error::TooLarge},
      {"cap of zero", good, 0, Error::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reader.reads = 0;
    const common::ImageLoad loaded = ImageFile::load(reader, c.path, c.cap);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.error, c.error);
    EXPECT_EQ(reader.reads, 0) << "nothing is read from a refused file";
  }
  EXPECT_EQ(ImageFile::load(reader, at("missing.bin"), 100).errorNumber, ENOENT);
}

TEST_F(ImageFileTest, GoodFileIsReadWholeOnce) {
  const std::string content = "FWIMAGE-0123456789";
  const std::string path = file("image.bin", content);
  for (size_t cap : {content.size(), size_t{1} << 30}) {
    const common::ImageLoad loaded = ImageFile::load(reader, path, cap);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.error, Error::None);
    EXPECT_EQ(loaded.image->path(), path);
    EXPECT_EQ(loaded.image->size(), content.size());
    EXPECT_EQ(loaded.image->bytes().text(0, content.size()), content);
  }
  ASSERT_EQ(::symlink(path.c_str(), at("link").c_str()), 0);
  EXPECT_TRUE(ImageFile::load(reader, at("link"), 100)) << "a link to a regular file is followed";
}

TEST_F(ImageFileTest, ReadsThatDeliverTooLittleOrTooMuch) {
  const std::string path = file("image.bin", std::string(4096, 'x'));
  struct Case {
    const char* name;
    std::function<ssize_t(int, void*, size_t)> read;
    Error error;  // None: loads
  } cases[] = {
      {"short read: the file ends early",
       [total = size_t{0}](int fd, void* b, size_t n) mutable -> ssize_t {
         if (total >= 100) return 0;
         const ssize_t got = ::read(fd, b, n < 100 - total ? n : 100 - total);
         if (got > 0) total += static_cast<size_t>(got);
         return got;
       },
       Error::ShortRead},
      {"partial reads are continued",
       [](int fd, void* b, size_t n) { return ::read(fd, b, n > 1000 ? 1000 : n); }, Error::None},
      {"interrupted reads are retried",
       [flip = false](int fd, void* b, size_t n) mutable -> ssize_t {
         flip = !flip;
         if (flip) {
           errno = EINTR;
           return -1;
         }
         return ::read(fd, b, n);
       },
       Error::None},
      {"I/O error",
       [](int, void*, size_t) -> ssize_t {
         errno = EIO;
         return -1;
       },
       Error::ReadFailed},
      {"the file grew while it was read",
       [](int fd, void* b, size_t n) -> ssize_t {
         const ssize_t got = ::read(fd, b, n);
         return got == 0 ? 1 : got;  // one more byte after the stated size
       },
       Error::Changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reader.readHook = c.read;
    const common::ImageLoad loaded = ImageFile::load(reader, path, 1 << 20);
    EXPECT_EQ(loaded.error, c.error);
    EXPECT_EQ(static_cast<bool>(loaded), c.error == Error::None);
    if (c.error == Error::ReadFailed) {
      EXPECT_EQ(loaded.errorNumber, EIO);
    }
  }
}

TEST_F(ImageFileTest, BytesAreHandedOutForSendingOnlyAfterTheChecksPass) {
  const std::string path = file("image.bin", "HDR1payload");
  auto loaded = ImageFile::load(reader, path, 100);
  ASSERT_TRUE(loaded);
  ImageFile& image = *loaded.image;
  EXPECT_FALSE(image.verifiedBytes().has_value()) << "not checked yet";
  EXPECT_FALSE(image.verify([](common::ByteView b) { return b.equals(0, "HDR2"); }));
  EXPECT_FALSE(image.verifiedBytes().has_value());
  EXPECT_FALSE(image.verify([](common::ByteView b) { return b.equals(0, "HDR1"); }))
      << "a failed check is not undone by a later one";

  auto fresh = ImageFile::load(reader, path, 100);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh.image->verify([](common::ByteView b) { return b.equals(0, "HDR1"); }));
  ASSERT_TRUE(fresh.image->verifiedBytes().has_value());
  EXPECT_EQ(fresh.image->verifiedBytes()->size(), 11u);
}

}  // namespace

// The storage library writes its debug files (velkerror.txt,
// velkconfig.xml) under /var/log: every test of an executable built with
// this file runs with /var/log kept inside a temporary directory, never the
// host's. Add it to a test executable's sources (it registers itself).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"

namespace {

class HostLogsAside : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>("host-logs-aside");
    testsupport::FakeOs::Options options;
    options.root = dir_->path().string();
    options.mapTmp = false;  // the tests' own files live in gtest's temporary directory
    std::filesystem::create_directories(dir_->path() / "var/log");
    seam_ = std::make_unique<testsupport::ScopedFakeOs>(std::move(options));
  }
  void TearDown() override {
    seam_.reset();
    dir_.reset();
  }

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
  std::unique_ptr<testsupport::ScopedFakeOs> seam_;
};

[[maybe_unused]] ::testing::Environment* const kHostLogsAside =
    ::testing::AddGlobalTestEnvironment(new HostLogsAside);

}  // namespace

// The driver's files under /sys and /proc: host flags and controller reset.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/transport/OsServices.h"

namespace {

using namespace fsatest;

// Paths of the driver's files kept in the test's directory.
class DriverFilesOs : public FibDriverOs {
 public:
  DriverFilesOs(const std::string& root) : FibDriverOs(root), root_(root) {}
  std::map<std::string, std::string> files;  // absolute path -> file below root
  // Redirected paths go to the real files (the base would map a temporary
  // directory's path once more).
  int open(const char* path, int flags, mode_t mode) override {
    const std::string r = redirect(path);
    if (r == path) return FibDriverOs::open(path, flags, mode);
    return real_.open(r.c_str(), flags, mode);
  }
  int stat(const char* path, struct stat* st) override {
    const std::string r = redirect(path);
    if (r == path) return FibDriverOs::stat(path, st);
    return real_.stat(r.c_str(), st);
  }

 private:
  std::string redirect(const char* path) const {
    auto it = files.find(path);
    if (it != files.end()) return root_ + "/" + it->second;
    if (std::string(path).rfind("/sys/", 0) == 0 || std::string(path).rfind("/proc/", 0) == 0) {
      return root_ + "/missing";
    }
    return path;
  }
  std::string root_;
  platform::LinuxOs real_;
};

struct DriverFiles {
  testsupport::TempDir dir{"fsa-driver-files"};
  DriverFilesOs* os;
  std::unique_ptr<platform::Os> previous;
  DriverFiles() {
    auto o = std::make_unique<DriverFilesOs>(dir.path().string());
    os = o.get();
    previous = platform::setOs(std::move(o));
  }
  ~DriverFiles() { platform::setOs(std::move(previous)); }
  void add(const std::string& absolute, const std::string& content) {
    const std::string name = "f" + std::to_string(os->files.size());
    dir.write(name, content);
    os->files[absolute] = name;
  }
  std::string read(const std::string& absolute) const {
    return testsupport::readFile(dir.path() / os->files.at(absolute));
  }
};

struct FlagsRow {
  const char* sysfs;  // nullptr: no such file
  const char* proc;
  bool jbod;
};

TEST(HostFlags, SupportedJbodFromSysfsElseProc) {
  const FlagsRow rows[] = {
      {"CAN_QUEUE SUPPORTED_JBOD\n", nullptr, true},
      {"CAN_QUEUE\n", "SUPPORTED_JBOD", false},  // sysfs wins when it exists
      {nullptr, "x SUPPORTED_JBOD y", true},
      {nullptr, "nothing", false},
      {nullptr, nullptr, false},
  };
  for (const FlagsRow& row : rows) {
    DriverFiles files;
    if (row.sysfs) files.add("/sys/class/scsi_host/host3/flags", row.sysfs);
    if (row.proc) files.add("/proc/scsi/kelraid/3", row.proc);
    OpenAdapter adapter;
    EXPECT_EQ(faos_OsAndDriverSupport64BitLBA(&adapter.context()), 1);
    EXPECT_EQ(adapter.context().jbodSupported, row.jbod ? 1u : 0u);
    EXPECT_EQ(adapter.context().optionFlags & 0x80, row.jbod ? 0x80u : 0u);
  }
}

TEST(HostFlags, OnlyTheFirst4095BytesAreRead) {
  DriverFiles files;
  files.add("/sys/class/scsi_host/host3/flags", std::string(4090, 'x') + "SUPPORTED_JBOD");
  OpenAdapter adapter;
  faos_OsAndDriverSupport64BitLBA(&adapter.context());
  EXPECT_EQ(adapter.context().jbodSupported, 0u);
}

TEST(ControllerReset, WritesTheResetTextToTheHostsFile) {
  {
    DriverFiles files;
    files.add("/sys/class/scsi_host/host3/reset_host", "");
    files.add("/proc/scsi/kelraid/3", "");
    OpenAdapter adapter;
    EXPECT_EQ(faos_ResetController(&adapter.context()), 1);
    EXPECT_EQ(files.read("/sys/class/scsi_host/host3/reset_host"), std::string("!\0", 2));
    EXPECT_EQ(files.read("/proc/scsi/kelraid/3"), "");
  }
  {
    DriverFiles files;
    files.add("/proc/scsi/kelraid/3", "");
    OpenAdapter adapter;
    EXPECT_EQ(faos_ResetController(&adapter.context()), 1);
    EXPECT_EQ(files.read("/proc/scsi/kelraid/3"), std::string("reset_host!\0", 12));
  }
  {
    DriverFiles files;
    OpenAdapter adapter;
    EXPECT_EQ(faos_ResetController(&adapter.context()), 1);  // neither file: nothing done
  }
  {
    // A reset file that exists but cannot be opened for writing (here a
    // directory, refused even to root).
    DriverFiles files;
    std::filesystem::create_directories(files.dir.path() / "d");
    files.os->files["/sys/class/scsi_host/host3/reset_host"] = "d";
    OpenAdapter adapter;
    EXPECT_EQ(faos_ResetController(&adapter.context()), 162);
  }
}

}  // namespace

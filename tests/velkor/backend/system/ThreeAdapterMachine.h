// A machine with three first-family adapters for the back end's builds:
// kel0 of a model the first family leaves to the second line, kel1 paused
// for its first two opens, kel2 whose general-information read fails once
// it has been opened (its supplement reply fails from the Nth send on).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/velkor/fsa/adapter/AdapterFixture.h"
#include "velkor/support/StorDebug.h"

namespace testsupport {

// Counts the supplement requests (706) per node and makes them fail from a
// chosen count on.
class FailingSupplementOs : public ScriptedKelOs {
 public:
  using ScriptedKelOs::ScriptedKelOs;

  unsigned failingNode = 2;
  int answeredBeforeFailing = 1 << 30;

  int open(const char* path, int flags, mode_t mode) override {
    const int fd = ScriptedKelOs::open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  int ioctl(int fd, unsigned long request, void* arg) override {
    const size_t before = log.size();
    const int rc = ScriptedKelOs::ioctl(fd, request, arg);
    const auto it = paths_.find(fd);
    if (it != paths_.end() && it->second == "/dev/kel" + std::to_string(failingNode) && log.size() > before &&
        log.back() == "FIB 706" && ++supplements_ >= answeredBeforeFailing) {
      adapters[failingNode].failingFibs.insert(706);
    }
    return rc;
  }

 private:
  std::map<int, std::string> paths_;
  int supplements_ = 0;
};

// Installs the machine with its debug files: the trace is on, the error log
// is read back from the machine's /var/log.
class ThreeAdapterMachine {
 public:
  explicit ThreeAdapterMachine(int kel2SupplementsAnswered) : machine_(kKelMachine) {
    std::filesystem::create_directories(machine_.path() / "root/var/log");
    std::ofstream(machine_.path() / "root/var/log/velktrace.txt").flush();
    auto os = std::make_unique<FailingSupplementOs>(machine_.directory());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
    disableDebugLog = 0;
    doStorDebugInitialization(KESTLIB_TYPE_VELK);

    ScriptedAdapter skipped = healthyAdapter();
    skipped.fibReplies[706] = healthySupplement();
    common::ByteWriter(skipped.fibReplies[706]).text(0, 19, "Brund 3200 Cache");
    os_->adapters[0] = skipped;

    ScriptedAdapter paused = healthyAdapter();
    paused.pausedAnswers = 2;
    os_->adapters[1] = paused;

    os_->adapters[2] = healthyAdapter();
    os_->answeredBeforeFailing = kel2SupplementsAnswered;
  }
  ~ThreeAdapterMachine() {
    doStorDebugCleanup(KESTLIB_TYPE_VELK);
    platform::setOs(std::move(previous_));
  }

  FailingSupplementOs& os() { return *os_; }
  std::string file(const char* name) const {
    std::ifstream in(machine_.path() / "root/var/log" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string errors() const { return file("velkerror.txt"); }
  std::string trace() const { return file("velktrace.txt"); }

 private:
  TempMachine machine_;
  FailingSupplementOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace testsupport

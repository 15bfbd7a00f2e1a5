// A machine with the kelraid driver and scripted first-family adapters: the
// replies of a healthy adapter, written from the record layouts.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/fsa/adapter/ScriptedKelOs.h"

namespace testsupport {

// Three kelraid hosts (3, 4, 9), major 250.
inline const char* const kKelMachine = R"({
  "uname": {"nodename": "array-7"},
  "files": {
    "/sys/bus/pci/drivers/kelraid/bind": "",
    "/sys/class/scsi_host/host3/proc_name": "kelraid\n",
    "/sys/class/scsi_host/host4/proc_name": "kelraid\n",
    "/sys/class/scsi_host/host9/proc_name": "kelraid\n",
    "/proc/devices": "Character devices:\n  1 mem\n250 kelraid\n"
  },
  "controllers": []})";

// 703: platform 19, OEM 1, options: large FIBs, supplement.
inline std::vector<uint8_t> healthyAdapterInfo(uint32_t options = 0x00018000) {
  std::vector<uint8_t> b(88, 0);
  common::ByteWriter w(b);
  w.u32le(0, 19);
  w.u32le(4, 2);
  w.u32le(8, 1);
  w.u32le(12, 1200);
  w.u32le(24, 4096);
  w.u32le(28, 0x07050000);  // kernel revision 7.5
  w.u32le(32, 30100);
  w.u32le(52, 0x07050001);  // BIOS
  w.u32le(56, 30101);
  w.u32le(68, 0x00C0FFEE);  // serial
  w.u32le(72, 0x00000002);
  w.u32le(80, options);
  w.u32le(84, 1);
  return b;
}

// 706: version 16, the given feature and option words.
inline std::vector<uint8_t> healthySupplement(uint32_t features = 0, uint32_t so2 = 0, uint32_t so3 = 0) {
  std::vector<uint8_t> b(480, 0);
  common::ByteWriter w(b);
  w.text(0, 19, "Series 9 Adapter");
  w.u32le(28, 8);
  w.u32le(32, 16);
  w.u32le(36, features);
  w.u8(40, 2);
  w.u32le(144, so2);
  w.u32le(196, so3);
  return b;
}

// 288 bytes of container parameters: groups 0-5 present (at most 32
// members), 6 and 7 absent.
inline std::vector<uint8_t> healthyContainerParameters(int32_t raid0Max = 32) {
  std::vector<uint8_t> b(288, 0);
  common::ByteWriter w(b);
  const int32_t groups[8][2] = {{1, 32}, {2, raid0Max}, {2, 16}, {3, 32}, {2, 32}, {2, 8}, {-1, -1}, {-1, -1}};
  for (int g = 0; g < 8; ++g) {
    const int32_t words[9] = {groups[g][0], groups[g][1], 16, 2048, 256, 2048, 0, 0, 64};
    for (int i = 0; i < 9; ++i) w.u32le(36 * g + 4 * i, static_cast<uint32_t>(words[i]));
  }
  return b;
}

inline ScriptedAdapter healthyAdapter() {
  ScriptedAdapter a;
  a.fibReplies[703] = healthyAdapterInfo();
  a.fibReplies[706] = healthySupplement();
  a.ct[64] = ScriptedCt{3, 0, 0, 0xFFFFFFFF, {}};
  a.ct[73] = ScriptedCt{192, 0, 0, 0xFFFFFFFF, healthyContainerParameters()};
  a.ct[87] = ScriptedCt{205, 0, 0, 0xFFFFFFFF, std::vector<uint8_t>{1, 0, 0, 0}};
  a.ct[4] = ScriptedCt{64, 128, 512, 32, {}};
  a.ct[193] = ScriptedCt{0x5A, 0, 0, 0xFFFFFFFF, {}};
  return a;
}

// A scripted machine installed as the process's Os for the life of the object.
class KelMachine {
 public:
  explicit KelMachine(const char* description = kKelMachine) : machine_(description) {
    auto os = std::make_unique<ScriptedKelOs>(machine_.directory());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~KelMachine() { platform::setOs(std::move(previous_)); }
  ScriptedKelOs& os() { return *os_; }
  const TempMachine& machine() const { return machine_; }

  // True when another process finds the adapter's lock file locked.
  bool lockHeld(const char* adapter) const {
    const std::string path = (machine_.path() / "root/var/lock" / (std::string(".") + adapter + "lock")).string();
    if (!std::filesystem::exists(path)) return false;
    const pid_t child = fork();
    if (child == 0) {
      const int fd = ::open(path.c_str(), O_RDWR);
      struct flock l {};
      l.l_type = F_WRLCK;
      l.l_whence = SEEK_SET;
      l.l_start = 0;
      l.l_len = 1;
      if (fd < 0 || ::fcntl(fd, F_GETLK, &l) != 0) _exit(2);
      _exit(l.l_type == F_UNLCK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
  }

 private:
  TempMachine machine_;
  ScriptedKelOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace testsupport

// An emulated machine with second-line controllers for the OS access layer's
// tests: the description is written here, the controllers are answered by
// the machine's own firmware (emulator/bmic), and the sleeps the layer asks
// for are recorded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/Families.h"
#include "emulator/bmic/Family.h"
#include "emulator/machine/EmulatedOs.h"
#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace testsupport {

class RecordingOs : public emulator::EmulatedOs {
 public:
  explicit RecordingOs(const std::string& directory)
      : EmulatedOs(directory, emulator::builtInFamilies()) {}
  unsigned int sleep(unsigned int seconds) override {
    sleeps.push_back(seconds);
    return EmulatedOs::sleep(seconds);
  }
  int usleep(useconds_t usec) override {
    microSleeps.push_back(usec);
    return EmulatedOs::usleep(usec);
  }
  int nanosleep(const struct timespec* req, struct timespec* rem) override {
    if (req != nullptr)
      microSleeps.push_back(static_cast<useconds_t>(req->tv_sec * 1000000 + req->tv_nsec / 1000));
    return EmulatedOs::nanosleep(req, rem);
  }
  std::vector<unsigned> sleeps;
  std::vector<useconds_t> microSleeps;
};

class BmicMachine {
 public:
  explicit BmicMachine(const std::string& description) : machine_(description) {
    auto os = std::make_unique<RecordingOs>(machine_.directory());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~BmicMachine() { platform::setOs(std::move(previous_)); }
  BmicMachine(const BmicMachine&) = delete;
  BmicMachine& operator=(const BmicMachine&) = delete;

  RecordingOs& os() { return *os_; }
  emulator::bmic::FirmwareRunner& firmware() { return *emulator::bmic::runnerOf(os_->machine()); }
  const TempMachine& machine() const { return machine_; }

 private:
  TempMachine machine_;
  RecordingOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

// The controller of the reference handle: a queue-interface array
// controller at 0000:3b:00.0 with its drives and logical drives. `node` is
// "sg", "bsg", "both" or "none".
inline std::string referenceController(const std::string& node, const std::string& extra = "") {
  return R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0xabcd", "device": "0x1234",
    "subsystemVendor": "0xabcd", "subsystemDevice": "0x5678", "class": "0x010400",
    "host": 3, "sg": 3, "node": ")" + node + R"(", "driverVersion": 305397760,
    "serial": "  SER123  ", "ssdPathStatus": "enabled",
    "records": {"0x11": "01 02 03 04 05 06 07 08"},
    "drives": [
      {"lun": "0000000000000501", "type": 1, "vendor": "MAKER", "product": "DISK 1", "serial": "D5"},
      {"lun": "0000000000000601", "type": 2, "flags": 1, "peripheral": 1},
      {"lun": "0000000100000901", "type": 1},
      {"lun": "0000000000000701", "type": 5},
      {"lun": "0000000000000801", "type": 6, "peripheral": 13},
      {"lun": "0200004100000000", "type": 7},
      {"lun": "0000000000000A01", "type": 0},
      {"lun": "0000000000000B01", "type": 3}],
    "logicalDrives": [
      {"lun": "0301004000000000", "identifier": "600508B1001C0123456789ABCDEF0001"},
      {"lun": "0000004000000000", "identifier": "600508B1001C0123456789ABCDEF0000"},
      {"lun": "0200004001000000", "identifier": "00112233445566778899AABBCCDDEEFF"}]
    )" + extra + "}";
}

inline std::string machineWith(const std::vector<std::string>& controllers) {
  std::string d = R"({"controllers": [)";
  for (std::size_t i = 0; i < controllers.size(); ++i) d += (i ? "," : "") + controllers[i];
  return d + "]}";
}

// A handle as the goldens show it: one "NN value" line per non-empty field.
inline std::string fieldLines(const std::string& handle) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  std::ostringstream out;
  for (unsigned i = 0; i < Core::SysMod::kHandleFieldCount; ++i)
    if (!fields[i].empty()) out << (i < 10 ? "0" : "") << i << " " << fields[i] << "\n";
  return out.str();
}

inline std::string golden(const std::string& name) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/golden/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string hexOf(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

}  // namespace testsupport

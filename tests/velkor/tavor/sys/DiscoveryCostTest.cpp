// What one discovery costs on a generated machine of four array
// controllers with 64 drives and 8 logical drives each: ioctls and sysfs
// reads, printed as figures; no sysfs file is read twice in one discovery,
// and the CSMI probe stops at the last candidate.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "velkor/tavor/sys/DeviceDiscovery.h"
#include "velkor/tavor/sys/Discovery.h"

using namespace Interface::SysMod::Discovery;

namespace discovery_cost_test {

class CountingOs : public testsupport::RecordingOs {
 public:
  using RecordingOs::RecordingOs;
  int open(const char* path, int flags, mode_t mode) override {
    const std::string p = path;
    if (p.rfind("/sys/", 0) == 0 || p.rfind("/proc/", 0) == 0) ++reads[p];
    else ++opens;
    return RecordingOs::open(path, flags, mode);
  }
  int ioctl(int fd, unsigned long request, void* arg) override {
    ++ioctls[static_cast<uint32_t>(request)];
    return RecordingOs::ioctl(fd, request, arg);
  }
  int lstat(const char* path, struct stat* st) override {
    ++lstats;
    return RecordingOs::lstat(path, st);
  }
  std::optional<std::vector<platform::DirEntry>> listDirectory(const char* path) override {
    ++listings;
    return RecordingOs::listDirectory(path);
  }
  void reset() {
    reads.clear();
    ioctls.clear();
    opens = lstats = listings = 0;
  }
  unsigned totalReads() const {
    unsigned n = 0;
    for (const auto& [path, count] : reads) n += count;
    return n;
  }
  unsigned totalIoctls() const {
    unsigned n = 0;
    for (const auto& [request, count] : ioctls) n += count;
    return n;
  }

  std::map<std::string, unsigned> reads;
  std::map<uint32_t, unsigned> ioctls;
  unsigned opens = 0, lstats = 0, listings = 0;
};

// The shape scripts/make-machine --family bmic gives.
std::string generated(unsigned controllers, unsigned drives, unsigned logical) {
  std::string d = R"({"controllers": [)";
  char text[640];
  for (unsigned c = 0; c < controllers; ++c) {
    const unsigned bus = 0x3b + c, host = 3 + c;
    std::snprintf(text, sizeof text,
                  R"(%s{"family": "bmic", "driver": "vantlepqi", "pci": "0000:%02x:00.0",
      "pciParent": "pci0000:%02x/0000:%02x:00.0", "vendor": "0xabcd", "device": "0x1234",
      "subsystemVendor": "0xabcd", "subsystemDevice": "0x5678", "host": %u, "sg": %u,
      "serial": "SER%05u", "ssdPathStatus": "enabled", "drives": [)",
                  c ? "," : "", bus, bus - 1, bus - 1, host, host, c);
    d += text;
    for (unsigned n = 0; n < drives; ++n) {
      std::snprintf(text, sizeof text, R"(%s{"lun": "000000000000%02X%02X"})", n ? "," : "",
                    (n + 256) & 0xFF, (n + 256) >> 8);
      d += text;
    }
    d += R"(], "logicalDrives": [)";
    for (unsigned v = 0; v < logical; ++v) {
      std::snprintf(text, sizeof text, R"(%s{"lun": "%02X%02X004000000000"})", v ? "," : "",
                    v & 0xFF, v >> 8);
      d += text;
    }
    d += "]}";
  }
  return d + "]}";
}

class Cost : public ::testing::Test {
 protected:
  void install(const std::string& description) {
    machine_ = std::make_unique<testsupport::TempMachine>(description);
    auto os = std::make_unique<CountingOs>(machine_->directory());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~Cost() override {
    if (os_ != nullptr) platform::setOs(std::move(previous_));
  }

  Common::list<std::string> arrays_, csmi_, nvme_, other_;
  std::unique_ptr<testsupport::TempMachine> machine_;
  CountingOs* os_ = nullptr;
  std::unique_ptr<platform::Os> previous_;
};

TEST_F(Cost, FourControllersOfSixtyFourDrives) {
  install(generated(4, 64, 8));
  testsupport::AllowListPredicate predicate;
  os_->reset();
  DiscoverStorageAdapters(arrays_, csmi_, nvme_, other_, predicate);
  ASSERT_EQ(arrays_.size(), 4u);
  for (const auto& [path, count] : os_->reads) EXPECT_EQ(count, 1u) << path << " read twice";
  std::printf("adapter discovery: %u ioctls, %u sysfs/proc reads, %u lstat, %u listings\n",
              os_->totalIoctls(), os_->totalReads(), os_->lstats, os_->listings);
  // Per controller: driver version, PCI information, one INQUIRY.
  EXPECT_EQ(os_->totalIoctls(), 12u);

  os_->reset();
  unsigned devices = 0, logical = 0;
  for (const std::string& controller : arrays_) {
    DeviceHandleMap map;
    devices += DiscoverUnmaskedPhysicalDevices(controller, map);
    Common::list<std::string> external;
    Common::map<uint16_t, std::string> local;
    logical += DiscoverUnmaskedLogicalDevices(controller, external, local);
  }
  EXPECT_EQ(devices, 256u);
  EXPECT_EQ(logical, 32u);
  std::printf("physical and logical discovery: %u ioctls, %u node opens, %u sysfs reads\n",
              os_->totalIoctls(), os_->opens, os_->totalReads());
  // Two report-LUNs requests each, per controller: header, then the list.
  EXPECT_EQ(os_->totalIoctls(), 16u);
  EXPECT_EQ(os_->totalReads(), 0u);
}

TEST_F(Cost, CsmiProbeStopsAtTheLastCandidate) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../../../e2e/machines/velkor-bmic-discovery/machine.json");
  std::ostringstream text;
  text << in.rdbuf();
  install(text.str());
  testsupport::AllowListPredicate predicate;
  os_->reset();
  DiscoverStorageAdapters(arrays_, csmi_, nvme_, other_, predicate);
  EXPECT_EQ(csmi_.size(), 2u);
  EXPECT_EQ(os_->ioctls[0xCC770002u], 2u);  // controller numbers 0 and 1, not 256
  for (const auto& [path, count] : os_->reads) EXPECT_EQ(count, 1u) << path << " read twice";
}

}  // namespace discovery_cost_test

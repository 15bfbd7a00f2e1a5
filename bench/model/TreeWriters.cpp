// Times building a large configuration tree (8 controllers, each with 256
// drives on 4 channels and 64 logical drives with their chunks) and writing
// it as the configuration XML and as JSON. Reports the times and the peak
// resident memory. Not run by CI: see run-tree-writers.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/JSONWriter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/System.h"
#include "velkor/model/XMLWriter.h"

namespace {

class BenchSystem : public System {
 public:
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 0; }
};

constexpr int kControllers = 8, kDrives = 256, kLogicalDrives = 64, kChannels = 4;

std::unique_ptr<System> buildTree() {
  auto system = std::make_unique<BenchSystem>();
  for (int c = 0; c < kControllers; ++c) {
    auto* a = new Adapter;
    a->setFeatures(std::make_unique<AdapterFeatures>());
    a->getAddr2().setKestlibType(KESTLIB_TYPE_VELK);
    a->getAddr2().setAdapterID(static_cast<uint64_t>(c));
    system->addChild(a);
    std::vector<HardDrive*> drives;
    for (int ch = 0; ch < kChannels; ++ch) {
      auto* channel = new SASChannel(a, static_cast<unsigned long>(ch), static_cast<EnumSpeed>(12));
      a->addChild(channel);
      for (int d = 0; d < kDrives / kChannels; ++d) {
        char serial[32];
        std::snprintf(serial, sizeof serial, "S%02d%02d%03d", c, ch, d);
        auto* drive =
            new HardDrive(a, channel, static_cast<unsigned long>(d), 1ULL << 31,
                          PHYSICAL_DEVICE_READY, "VENDOR", "MODEL", serial, "FW01", false,
                          static_cast<EnumHardDriveCacheMode>(1), true, true, false, "FRU", true);
        channel->addChild(drive);
        drive->addChild(new SASPhy);
        drives.push_back(drive);
      }
    }
    for (int l = 0; l < kLogicalDrives; ++l) {
      auto* ld = new BasicLogicalDrive(a, nullptr, static_cast<unsigned long>(l), LD_OPTIMAL,
                                       static_cast<EnumRaidLevel>(5), 1ULL << 30, 1ULL << 28, false,
                                       static_cast<EnumLogicalDriveCacheMode>(1), false, false);
      a->addChild(ld);
      // Each logical drive takes a chunk of four drives.
      for (int m = 0; m < 4; ++m) {
        HardDrive* drive = drives[static_cast<size_t>((l * 4 + m) % kDrives)];
        uint64_t start = 128 + static_cast<uint64_t>(l) * (1ULL << 24);
        drive->addChild(new Chunk(drive, ld, start, 1ULL << 24, static_cast<EnumChunkType>(1), 0,
                                  static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
        ld->addChild(new Chunk(drive, ld, start, 1ULL << 24, static_cast<EnumChunkType>(1), 0,
                               static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
      }
    }
  }
  return system;
}

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main() {
  auto t0 = std::chrono::steady_clock::now();
  std::unique_ptr<System> tree = buildTree();
  double build = secondsSince(t0);

  auto t1 = std::chrono::steady_clock::now();
  size_t xmlBytes = 0;
  {
    char* text = nullptr;
    XMLWriter w(&text);
    w.writeTree(tree.get());
    xmlBytes = w.getStrSize();
  }
  double xml = secondsSince(t1);

  auto t2 = std::chrono::steady_clock::now();
  size_t jsonBytes = 0;
  {
    char* text = nullptr;
    JSONWriter w(&text);
    w.writeTree(tree.get());
    jsonBytes = w.getLength();
  }
  double json = secondsSince(t2);

  auto t3 = std::chrono::steady_clock::now();
  size_t savedBytes = 0;
  {
    char* text = nullptr;
    XMLWriter w(&text);
    w.writeUserConfigTree(tree.get());
    savedBytes = w.getStrSize();
  }
  double saved = secondsSince(t3);

  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("objects            %llu\n",
              static_cast<unsigned long long>(globalRaidObjectCounter));
  std::printf("build tree         %.3f s\n", build);
  std::printf("write XML          %.3f s  (%zu bytes)\n", xml, xmlBytes);
  std::printf("write JSON         %.3f s  (%zu bytes)\n", json, jsonBytes);
  std::printf("write saved XML    %.3f s  (%zu bytes)\n", saved, savedBytes);
  std::printf("peak resident      %ld KiB\n", usage.ru_maxrss);
  return 0;
}

#include "velkor/cli/display/ArraySection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace velkor::cli {
namespace {

class GroupArray : public Array {
 public:
  using Array::Array;
  bool isInstanceOf(const char* n) const override {
    return std::strcmp(n, "VelkArray") == 0 || Array::isInstanceOf(n);
  }
};

class GroupController : public Adapter {
 public:
  GroupController(bool velk, bool vantle) : velk_(velk) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
    getAddr2().setAdapterID(0);
  }
  ~GroupController() override { deleteAllChildren(); }
  bool isInstanceOf(const char* n) const override {
    return (velk_ && std::strcmp(n, "VelkAdapter") == 0) || Adapter::isInstanceOf(n);
  }

 private:
  bool velk_;
};

struct ArrayCase {
  const char* status;
  const char* iface;
  const char* blockSize;
  const char* type;
  const char* spareMode;
};

// An array of three drives carrying two logical drives: the first on drives
// 0 and 1, the second on drive 2.
std::string printGroup(GroupController& adapter, const ArrayCase& c) {
  auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(channel);
  auto* array = new GroupArray(&adapter, 0, 4000000, 1000000, 0);
  array->adapter_ = &adapter;
  array->arrayName_ = "Data";
  array->status_ = c.status;
  array->interfaceType_ = c.iface;
  array->blockSize_ = c.blockSize;
  array->totalSize_ = 2097152;
  array->unUsedSpace_ = 1048576;
  array->utilizationPercentage_ = 62.5;
  array->freeSpacePercentage_ = 37.5;
  array->arrayType_ = c.type;
  array->associatedSplitMirrorArray_ = "B";
  array->transformingStatus_ = "None";
  array->spareRebuildMode_ = c.spareMode;
  adapter.addChild(array);
  adapter.addArray(array);
  LogicalDrive* volumes[2];
  for (unsigned long id = 0; id < 2; ++id) {
    auto* ld = new BasicLogicalDrive(&adapter, array, 1 - id, LD_OPTIMAL,
                                     static_cast<EnumRaidLevel>(5), 4194304, 0, false,
                                     static_cast<EnumLogicalDriveCacheMode>(0), false, false);
    ld->blockSize_ = 512;
    ld->driveType_ = "Data";
    ld->setName(id == 0 ? "second" : "first");
    adapter.addChild(ld);
    volumes[id] = ld;
  }
  for (unsigned long device = 0; device < 3; ++device) {
    auto* d = new HardDrive(&adapter, channel, device, 2097152, PHYSICAL_DEVICE_ONLINE, "V", "M",
                            "SN", "F", false, static_cast<EnumHardDriveCacheMode>(0), false, false,
                            false, "", false);
    d->blockSize_ = 512;
    d->setInterfaceType(static_cast<EnumChannelType>(4));
    channel->addChild(d);
    LogicalDrive* volume = volumes[device < 2 ? 1 : 0];
    auto* chunk = new Chunk(d, array, volume, 0, 1000, static_cast<EnumChunkType>(1), 0,
                            static_cast<EnumChunkState>(0), device, 3);
    // The controller's chunk records name the volume they belong to.
    chunk->getAddr2().setLogicalDriveID(volume->getAddr().getLogicalDriveID());
    array->addChild(chunk);
  }
  StringDisplayStream out;
  CONFIGOUT = &out;
  printArray(array);
  CONFIGOUT = standardOutputStream();
  return out.text();
}

TEST(ArraySection, BlocksOfSecondLineArrays) {
  const ArrayCase cases[] = {
      {"Ok", "Serial Attached SCSI Disk", "512", "Data", "Dedicated"},
      {"has failed physical drive", "SAS SSD", "4096", "Split Mirror Set Primary", "dedicated"},
      {"Ok", "SATA", "520", "split mirror set backup", "Auto Replace"},
      {"Ok", "SATA", "not a number", "Data", ""},
  };
  std::string all;
  for (const ArrayCase& c : cases) {
    GroupController adapter(true, true);
    adapter.setFeature(featBootConnectorSupport, 1);
    adapter.setFeature(featSSDIOBypassDriverSupport, 1);
    all += printGroup(adapter, c);
  }
  EXPECT_GOLDEN(all, "velkor/display/arrays_vantle.txt");
}

TEST(ArraySection, NothingForOtherControllers) {
  const ArrayCase plain{"Ok", "SAS", "512", "Data", ""};
  for (auto [velk, vantle] : {std::pair{true, false}, std::pair{false, true}}) {
    GroupController adapter(velk, vantle);
    EXPECT_EQ(printGroup(adapter, plain), "") << velk << vantle;
  }
}

}  // namespace
}  // namespace velkor::cli

// The narrow progress read: its filter, the status sense it sends, and the
// progress written on the drive and into the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/storage/operations/read/ReadExpandRebuildInfo.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace expand_rebuild_read {

using controller_info_test::Bytes;
using controller_info_test::preset;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::put8;
using controller_info_test::shown;
using discover_fixture::Tree;
using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;

using controller_info_test::hex;

struct Outcome {
  Core::OperationReturn result;
  DevicePtr drive;
  std::size_t senses = 0;
};

Outcome run(const Bytes& status, const std::function<void(Core::Device&)>& prepare) {
  BmicMachine m(testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3,
    "records": {)" + (status.empty() ? std::string() : R"("0x12": ")" + hex(status) + "\"") + "}}"}));
  discover_fixture::useOperations<>();
  Tree tree(32, 128);
  Outcome r;
  r.drive = DevicePtr(new Schema::LogicalDrive(0, "h"));
  tree.controller->receive(r.drive);
  preset(*r.drive, "ATTR_NAME_BLOCKS_PER_DRIVE", "1000");
  preset(*r.drive, "ATTR_NAME_USEABLE_BLOCKS", "2000");
  preset(*r.drive, "ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE", "2");
  preset(*r.drive, "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND", "stale");
  prepare(*r.drive);
  Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadExpandRebuildInfo);
  r.result = r.drive->perform(op);
  for (const auto& f : m.firmware().log())
    if (f.cdb.size() == 10 && f.cdb[6] == 0x12) ++r.senses;
  return r;
}

TEST(ExpandRebuildRead, ProgressOnTheDriveAndInTheResult) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> fill;
    const char* expected;  // on the drive and in the result: rebuild %, FT %, blocks left rebuild, expand %, blocks left expand
  };
  const Case cases[] = {
      {"rebuilding, two replacements", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 250); put8(s, 811, 0x03); },
       "75.000000 37.500000 250 - -"},
      {"rebuilding, one replacement", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 250); put8(s, 811, 0x01); },
       "75.000000 87.500000 250 - -"},
      {"rebuilding, three replacements", [](Bytes& s) { put8(s, 0, 5); put32(s, 421, 250); put8(s, 811, 0x07); },
       "75.000000 - 250 - -"},
      {"ready for recovery", [](Bytes& s) { put8(s, 0, 4); put32(s, 421, 250); }, "0.000000 - - - -"},
      {"queued for expansion", [](Bytes& s) { put8(s, 0, 12); }, "- - - 0.000000 -"},
      {"rekeying counts as expanding", [](Bytes& s) { put8(s, 0, 23); put32(s, 421, 500); }, "- - - 75.000000 500"},
      {"64-bit blocks left beyond the drive: the count only", [](Bytes& s) { put8(s, 0, 10); put32(s, 421, 0xFFFFFFFF); put32(s, 988, 5000); },
       "- - - - 5000"},
      {"no figure from the controller", [](Bytes& s) { put8(s, 0, 10); put32(s, 421, 0xFFFFFFFF); }, "- - - - -"},
      {"OK: nothing", [](Bytes&) {}, "- - - - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes status(3584, 0);
    put32(status, 1020, 3584);
    c.fill(status);
    const Outcome r = run(status, [](Core::Device&) {});
    EXPECT_TRUE(r.result);
    const char* names[] = {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE",
                           "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "ATTR_NAME_EXPAND_PERCENT_COMPLETE",
                           "ATTR_NAME_BLOCKS_LEFT_TO_EXPAND"};
    std::string onDrive, inResult;
    for (const char* n : names) {
      onDrive += (onDrive.empty() ? "" : " ") + shown(*r.drive, n);
      inResult += (inResult.empty() ? "" : " ") + (r.result.hasAttribute(n) ? r.result.getValueFor(n) : "-");
    }
    EXPECT_EQ(onDrive, c.expected);
    EXPECT_EQ(inResult, c.expected);
    EXPECT_FALSE(r.result.hasAttribute("ATTR_NAME_STATUS") &&
                 r.result.getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(r.senses, 1u);
  }
}

TEST(ExpandRebuildRead, SentEveryTimeEvenWithTheCacheOn) {
  Bytes status(3584, 0);
  put32(status, 1020, 3584);
  Interface::CommandMod::SetCommandCacheState(true);
  const Outcome r = run(status, [](Core::Device&) {});
  Interface::CommandMod::SetCommandCacheState(false);
  EXPECT_EQ(r.senses, 1u);
  EXPECT_EQ(shown(*r.drive, "ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_OK");
}

TEST(ExpandRebuildRead, FilterAndFailedSense) {
  Operations::ReadExpandRebuildInfo op;
  EXPECT_EQ(op.name(), "OPERATION_READ_EXPAND_REBUILD_INFO");
  EXPECT_EQ(op.typeModifier(), 0u);
  DevicePtr drive(new Schema::LogicalDrive(0, "h"));
  for (const char* n : {"ATTR_NAME_STATUS", "ATTR_NAME_BLOCKS_PER_DRIVE"}) preset(*drive, n, "1");
  preset(*drive, "ATTR_NAME_BLOCKS_LEFT_TO_REBUILD", "5");
  const Core::FilterReturn refused = op.pFilter()->applyImpl(drive);
  EXPECT_FALSE(refused.isAvailable());
  EXPECT_EQ(refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
  preset(*drive, "ATTR_NAME_USEABLE_BLOCKS", "1");
  EXPECT_TRUE(op.pFilter()->applyImpl(drive).isAvailable());

  // The controller refuses the sense: the status stays, the progress goes.
  const Outcome r = run(Bytes(), [](Core::Device& d) { preset(d, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"); });
  EXPECT_FALSE(r.result);
  EXPECT_EQ(shown(*r.drive, "ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_RECOVERING");
  EXPECT_FALSE(r.drive->hasAttribute("ATTR_NAME_BLOCKS_LEFT_TO_EXPAND"));
}

}  // namespace expand_rebuild_read

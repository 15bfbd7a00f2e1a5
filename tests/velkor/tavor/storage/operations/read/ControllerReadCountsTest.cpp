// The firmware commands of one controller information read, per opcode, on
// an emulated controller in RAID mode with two logical drives (of eight
// logical units), feature pages for expansion, SSD caching and power modes,
// and no encryption. The figures follow the read's steps:
// - identify and the feature pages once each, the expansion ability once;
// - the logical-drive status scan over every logical unit (8), the
//   configuration scan until both configured drives are found (2);
// - the controller parameters twice (the mode step of a controller that
//   supports HBA mode, and the later chain);
// - the cache configuration status twice (the subsystem step of a cache
//   family, then the later chain), plus the LU cache RAM information (the
//   same opcode with another address);
// - the board power once, the power mode and the default power mode (the
//   same opcode, two addresses);
// - the subsystem, surface and MNP senses once each.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerOnMachine.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace controller_read_counts {

using namespace controller_on_machine;
using controller_info_test::put16;
using controller_info_test::put32;
using controller_info_test::putText;

std::string fixture() {
  Bytes id(1024, 0);
  id[0] = 2;
  putText(id, 5, "1.00");
  put32(id, 184, 0x02100000);  // HBA mode supported: the mode step reads the parameters
  put32(id, 240, 300);
  put32(id, 268, 0x80000000);
  const Bytes sf = controller_info_test::senseFeature(
      {{1, 2, {0x20, 0, 2}}, {4, 1, {0x01}}, {9, 1, {0x07, 0x01, 0x08}}});
  Bytes config(1024, 0);
  put16(config, 10, 3);
  config[82] = 20;
  const Records records = {{0x11, id},          {0x61, sf},
                           {0x59, Bytes(512, 0)}, {0x50, config},
                           {0x12, Bytes(3584, 0)}, {0x66, Bytes(2048, 0)},
                           {0xC1, Bytes(512, 0)},  {0x64, Bytes(512, 0)},
                           {0x70, Bytes(7168, 0)}, {0x72, Bytes(16, 0)},
                           {0xED, Bytes(4, 0)}};
  nlohmann::json d = nlohmann::json::parse(description(records));
  d["controllers"][0]["addressedRecords"] = {{"0xEE:00000001", hex(Bytes(17, 0))},
                                             {"0xEE:00000003", "04"},
                                             {"0xC1:00030000", hex(Bytes(64, 0))}};
  return d.dump();
}

TEST(ControllerReadCounts, OneReadPerOpcode) {
  Controller c(fixture());
  c.set("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER");
  c.set("ATTR_NAME_DRIVER_NAME", "vantlepqi");
  Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadArrayControllerInfo);
  EXPECT_TRUE(c.device().perform(op));
  ASSERT_EQ(c.shown("ATTR_NAME_SSD_CACHING_SUPPORTED"), "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
  ASSERT_EQ(c.shown("ATTR_NAME_POWER_MODE_DEFAULT"), "ATTR_VALUE_POWER_MODE_PERFORMANT");
  struct Row {
    uint8_t opcode;
    uint64_t sends;
  };
  const Row rows[] = {{0x11, 1}, {0x61, 1}, {0x59, 1}, {0x12, 8}, {0x50, 2}, {0x64, 2}, {0x66, 1}, {0xC1, 3},
                      {0x70, 1}, {0x72, 1}, {0xED, 1}, {0xEE, 2}, {0x1E, 0}};
  for (const Row& r : rows) {
    char name[32];
    std::snprintf(name, sizeof name, "bmic read 0x%02X", r.opcode);
    EXPECT_EQ(c.machine().os().machine().counters().opcodeCount("bmic", name), r.sends) << name;
  }
  // The SSD-caching limits step runs once SSD caching is supported.
  EXPECT_EQ(c.shown("ATTR_NAME_SSD_CACHING_MIN_CACHEABLE_DATA_VOLUME_SIZE_KB"), "16777216");
}

}  // namespace controller_read_counts

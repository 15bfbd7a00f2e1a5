// Putting a controller's read/write cache sizes back to its default shares,
// through an array, against the machine's emulated controller reached from
// the handle discovery makes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

using testsupport::BmicMachine;
using testsupport::hexOf;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace cache_ratio_test {

void set(Core::Device& d, const char* name, const std::string& value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

DevicePtr makeArray(uint16_t number) {
  DriveMap none, data;
  data.length = 16;
  data.InitializeDriveMap();
  data.set(number);
  return DevicePtr(new Schema::Array(number, none, data, none, none, none, none, {},
                                     Schema::Array::SPARE_DEDICATED, false));
}

uint16_t u16(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The frames the controller received: command block, then the Out data.
std::vector<std::string> blocks(BmicMachine& m) {
  std::vector<std::string> out;
  for (const auto& frame : m.firmware().log()) out.push_back(hexOf(frame.cdb));
  return out;
}

struct Case {
  const char* what;
  uint8_t defaultRead, defaultWrite;
  uint16_t totalMemory;
  uint8_t shift;
  const char* cacheTotal;      // the controller's cache sizes ("" = absent)
  const char* cacheNonBacked;
  uint16_t read, write;        // the sizes the controller is given
};

TEST(CacheRatio, ResetToDefaultSendsSenseThenSetWithTheWholeBuffer) {
  const Case cases[] = {
      {"defaults 0/0 give 10/90", 0, 0, 2048, 0, "4096", "0", 205, 1843},
      {"the shift factor changes nothing", 0, 0, 2048, 10, "4096", "0", 205, 1843},
      {"a large shift factor does not wrap", 0, 0, 2048, 21, "4096", "0", 205, 1843},
      {"held to the battery-backed share", 25, 75, 1000, 0, "1000", "500", 500, 500},
      {"all to write", 0, 100, 2048, 0, "1024", "0", 0, 2048},
      {"no cache size known: nothing to write", 10, 90, 2048, 0, "", "", 2048, 0},
      {"more unbacked than total: nothing to write", 10, 90, 2048, 0, "1000", "2000", 2048, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> status(512);
    for (std::size_t i = 0; i < status.size(); ++i) status[i] = static_cast<uint8_t>(i * 7 + 1);
    status[16] = status[17] = status[18] = status[19] = 0;  // length: the 512 bytes
    status[38] = static_cast<uint8_t>(c.totalMemory);
    status[39] = static_cast<uint8_t>(c.totalMemory >> 8);
    status[217] = c.shift;
    status[226] = c.defaultRead;
    status[227] = c.defaultWrite;
    std::vector<uint8_t> expected = status;
    expected[4] = static_cast<uint8_t>(c.read);
    expected[5] = static_cast<uint8_t>(c.read >> 8);
    expected[6] = static_cast<uint8_t>(c.write);
    expected[7] = static_cast<uint8_t>(c.write >> 8);
    BmicMachine machine(testsupport::emulatedController({{"cacheStatus", testsupport::hexText(status)}}));
    const std::string handle = testsupport::discoveredController();
    machine.firmware().clearLog();
    ::Operations::s_allowBusScans = false;
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr ac(new Schema::ArrayController(handle, false, 32, 128, "1"));
    root->receive(ac);
    if (*c.cacheTotal) set(*ac, "ATTR_NAME_CACHE_SIZE_TOTAL", c.cacheTotal);
    if (*c.cacheNonBacked) set(*ac, "ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED", c.cacheNonBacked);
    DevicePtr array = makeArray(1);
    ac->receive(array);


    Core::OperationReturn result;
    Schema::Array::ResetCachePctsToDefault(dynamic_cast<Schema::Array&>(*array), result);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    // exactly the sense, then the set with the whole 512-byte buffer
    EXPECT_EQ(blocks(machine), (std::vector<std::string>{"26 00 00 00 00 00 C1 02 00 00",
                                                         "27 00 00 00 00 00 C0 02 00 00"}));
    ASSERT_EQ(machine.firmware().log().size(), 2u);
    EXPECT_EQ(machine.firmware().log()[1].dataOut, expected);
    const std::vector<uint8_t> kept =
        testsupport::bytesOf(testsupport::controllerOnDisk(machine)["cacheStatus"].get<std::string>());
    ASSERT_EQ(kept.size(), 512u);
    EXPECT_EQ(u16(kept, 4), c.read);
    EXPECT_EQ(u16(kept, 6), c.write);
    ::Operations::s_allowBusScans = true;
  }
}

TEST(CacheRatio, AFailedResultOnEntrySendsNothing) {
  BmicMachine machine(testsupport::emulatedController({{"cacheStatus", testsupport::hexText(std::vector<uint8_t>(512, 0))}}));
  const std::string handle = testsupport::discoveredController();
  machine.firmware().clearLog();
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr ac(new Schema::ArrayController(handle, false, 32, 128, "1"));
  root->receive(ac);
  DevicePtr array = makeArray(1);
  ac->receive(array);
  Core::OperationReturn result("ATTR_VALUE_STATUS_FAILURE");
  Schema::Array::ResetCachePctsToDefault(dynamic_cast<Schema::Array&>(*array), result);
  EXPECT_TRUE(machine.firmware().log().empty());
  EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
}

// An array no longer in a tree has no controller to reach: nothing is sent,
// and the result is a failure that carries the low-level status.
TEST(CacheRatio, DetachedArraySendsNothingAndFails) {
  BmicMachine machine(testsupport::emulatedController({{"cacheStatus", testsupport::hexText(std::vector<uint8_t>(512, 0))}}));
  DevicePtr array = makeArray(1);
  Core::OperationReturn result;
  Schema::Array::ResetCachePctsToDefault(dynamic_cast<Schema::Array&>(*array), result);
  EXPECT_TRUE(machine.firmware().log().empty());
  EXPECT_FALSE(static_cast<bool>(result));
  EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_LOW_LEVEL_STATUS"), std::to_string(ENODEV));
}

}  // namespace cache_ratio_test

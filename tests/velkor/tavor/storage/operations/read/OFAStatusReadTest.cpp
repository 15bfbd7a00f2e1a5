// The online firmware activation state of a controller: the request on the
// wire, each state code's attributes, the filter's refusals and a failed
// request.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/storage/operations/read/ReadOFAStatus.h"

namespace ofa_status_read {

using discover_fixture::Tree;
using testsupport::BmicMachine;

const char* const kShown[] = {"ATTR_NAME_OFA_STATUS", "ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE",
                              "ATTR_NAME_OFA_DELAY_TIME_SET", "ATTR_NAME_OFA_DELAY_TIME_REMAINING"};

// A controller whose activation status record is `record` (hex pairs); no
// record: the controller refuses the request.
std::string machineWithOfa(const std::string& record) {
  std::string records = record.empty() ? "" : R"(, "records": {"0xD4": ")" + record + R"("})";
  return testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3)" + records + "}"});
}

// The 16-byte record: state, percent, delay set, delay remaining.
std::string record(unsigned code, unsigned percent, unsigned set, unsigned left) {
  char text[80];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X 00 00 00 00 00 00 00 00 00 00", code, percent,
                set & 0xFF, set >> 8, left & 0xFF, left >> 8);
  return text;
}

void set(Core::Device& controller, const char* stem, bool value) {
  controller.Receive(Core::Attribute(std::string("ATTR_NAME_") + stem,
                                     std::string("ATTR_VALUE_") + stem + (value ? "_TRUE" : "_FALSE")));
}

// The four attributes, "-" for an absent one; numbers as their text.
std::string shown(const Core::Device& controller) {
  std::string out;
  for (const char* name : kShown) out += (controller.hasAttribute(name) ? controller.getValueFor(name) : "-") + " ";
  return out;
}

std::vector<std::vector<uint8_t>> ofaFrames(BmicMachine& m) {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[6] == 0xD4) out.push_back(frame.cdb);
  return out;
}

class OFAStatusRead : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::ReadOFAStatus>(); }
  void TearDown() override { discover_fixture::useOperations<>(); }

  Core::OperationReturn perform(Tree& tree) {
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadOFAStatus);
    return tree.controller->perform(op);
  }
};

TEST_F(OFAStatusRead, EachStateCodeAndItsAttributes) {
  struct Case {
    unsigned code, percent, set, left;
    const char* expected;
  };
  const Case cases[] = {
      {0xFB, 40, 30, 0, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING 40 30 1 "},
      {0xFB, 40, 30, 7, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING 40 30 7 "},
      {0xFD, 5, 20, 12, "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING - 20 12 "},
      {0xFF, 50, 9, 9, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING - - - "},
      {0xFC, 50, 9, 9, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED - - - "},
      {0xFE, 50, 9, 9, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED - - - "},
      {0, 12, 9, 9, "ATTR_VALUE_OFA_STATUS_UNKNOWN 12 - - "},
      {7, 13, 9, 9, "ATTR_VALUE_OFA_STATUS_UNKNOWN 13 - - "},
      {250, 14, 9, 9, "ATTR_VALUE_OFA_STATUS_UNKNOWN 14 - - "},
      {1, 10, 9, 9, "ATTR_VALUE_OFA_STATUS_FLUSHING 10 - - "},
      {2, 20, 9, 9, "ATTR_VALUE_OFA_STATUS_PAUSING_BKGND 20 - - "},
      {3, 100, 9, 9, "ATTR_VALUE_OFA_STATUS_FINAL_CHECK 100 - - "},
      {4, 40, 9, 9, "ATTR_VALUE_OFA_STATUS_HOST_CALMING 40 - - "},
      {5, 50, 9, 9, "ATTR_VALUE_OFA_STATUS_METADATA_PREP 50 - - "},
      {6, 60, 9, 9, "ATTR_VALUE_OFA_STATUS_RESETTING 60 - - "},
      // Delays wider than a byte are read little end first.
      {0xFD, 0, 0x0102, 0x0304, "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING - 258 772 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    BmicMachine m(machineWithOfa(record(c.code, c.percent, c.set, c.left)));
    Tree tree(64, 128);
    set(*tree.controller, "CONTROLLER_OFA_SUPPORTED", true);
    set(*tree.controller, "CONTROLLER_OFA_ENABLED", true);
    // What an earlier reading left is replaced as a whole.
    for (const char* name : kShown) tree.controller->Receive(Core::Attribute(name, "stale"));
    EXPECT_TRUE(perform(tree));
    EXPECT_EQ(shown(*tree.controller), c.expected);
  }
}

// The numbers are held as numbers of the widths the readers expect.
TEST_F(OFAStatusRead, NumbersKeepTheirTypes) {
  BmicMachine m(machineWithOfa(record(0xFB, 40, 30, 5)));
  Tree tree(64, 128);
  set(*tree.controller, "CONTROLLER_OFA_SUPPORTED", true);
  set(*tree.controller, "CONTROLLER_OFA_ENABLED", true);
  ASSERT_TRUE(perform(tree));
  const auto& c = *tree.controller;
  EXPECT_TRUE(c.getPublicValueFor("ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE").value() ==
              Common::Any(static_cast<unsigned char>(40)));
  EXPECT_TRUE(c.getPublicValueFor("ATTR_NAME_OFA_DELAY_TIME_SET").value() ==
              Common::Any(static_cast<unsigned short>(30)));
  EXPECT_TRUE(c.getPublicValueFor("ATTR_NAME_OFA_DELAY_TIME_REMAINING").value() ==
              Common::Any(static_cast<unsigned short>(5)));
}

// The request as it reaches the controller, sent again on every reading even
// with the command cache on (it is a pass-through).
TEST_F(OFAStatusRead, RequestBytesAndPassThrough) {
  BmicMachine m(machineWithOfa(record(3, 100, 0, 0)));
  Tree tree(64, 128);
  set(*tree.controller, "CONTROLLER_OFA_SUPPORTED", true);
  set(*tree.controller, "CONTROLLER_OFA_ENABLED", true);
  Interface::CommandMod::SetCommandCacheState(true);
  EXPECT_TRUE(perform(tree));
  EXPECT_TRUE(perform(tree));
  Interface::CommandMod::SetCommandCacheState(false);
  const std::vector<uint8_t> expected = {0x26, 0x00, 0x00, 0x00, 0x00, 0x03, 0xD4, 0x00, 0x10, 0x00};
  const auto frames = ofaFrames(m);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], expected);
  EXPECT_EQ(frames[1], expected);
}

// Without support nothing is asked and the four attributes go; supported but
// disabled gives exactly one attribute. The filter refuses both with its
// comment, and offers the operation once enabled.
TEST_F(OFAStatusRead, SupportAndEnablement) {
  struct Case {
    int supported, enabled;  // -1: absent
    const char* published;
    const char* comment;
  };
  const Case cases[] = {
      {-1, -1, "- - - - ", "OFA Not supported on this controller"},
      {0, 1, "- - - - ", "OFA Not supported on this controller"},
      {1, 0, "ATTR_VALUE_OFA_STATUS_NOT_ENABLED - - - ", "OFA supported but not Enabled on this controller"},
      {1, -1, "ATTR_VALUE_OFA_STATUS_NOT_ENABLED - - - ", "OFA supported but not Enabled on this controller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    BmicMachine m(machineWithOfa(record(3, 100, 0, 0)));
    Tree tree(64, 128);
    if (c.supported >= 0) set(*tree.controller, "CONTROLLER_OFA_SUPPORTED", c.supported == 1);
    if (c.enabled >= 0) set(*tree.controller, "CONTROLLER_OFA_ENABLED", c.enabled == 1);
    for (const char* name : kShown) tree.controller->Receive(Core::Attribute(name, "stale"));
    Core::OperationReturn result;
    Operations::ReadOFAStatus::PublishOFAAttributes(static_cast<Schema::ArrayController&>(*tree.controller), result);
    EXPECT_TRUE(result);
    EXPECT_EQ(shown(*tree.controller), c.published);
    // Re-enumeration consults the filter, which withholds the operation.
    tree.reenumerate();
    EXPECT_EQ(shown(*tree.controller), c.published);
    EXPECT_TRUE(ofaFrames(m).empty());
    EXPECT_FALSE(tree.controller->hasOperation("OPERATION_READ_CONTROLLER_OFA_STATUS"));
    auto reason = tree.controller->getUnavailableOperationReason("OPERATION_READ_CONTROLLER_OFA_STATUS");
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    EXPECT_EQ(reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
  }
  BmicMachine m(machineWithOfa(record(3, 100, 0, 0)));
  Tree tree(64, 128);
  set(*tree.controller, "CONTROLLER_OFA_SUPPORTED", true);
  set(*tree.controller, "CONTROLLER_OFA_ENABLED", true);
  tree.reenumerate();
  EXPECT_TRUE(tree.controller->hasOperation("OPERATION_READ_CONTROLLER_OFA_STATUS"));
  EXPECT_FALSE(tree.controller->hasUnavailableOperationReason("OPERATION_READ_CONTROLLER_OFA_STATUS"));
}

// A refused request leaves the four attributes absent and the result carries
// the failure; a result that already reads failure sends nothing.
TEST_F(OFAStatusRead, FailedRequest) {
  BmicMachine m(machineWithOfa(""));
  Tree tree(64, 128);
  set(*tree.controller, "CONTROLLER_OFA_SUPPORTED", true);
  set(*tree.controller, "CONTROLLER_OFA_ENABLED", true);
  for (const char* name : kShown) tree.controller->Receive(Core::Attribute(name, "stale"));
  const Core::OperationReturn result = perform(tree);
  EXPECT_FALSE(result);
  EXPECT_NE(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(shown(*tree.controller), "- - - - ");
  EXPECT_EQ(ofaFrames(m).size(), 1u);

  Core::OperationReturn failed("ATTR_VALUE_STATUS_FAILURE");
  Operations::ReadOFAStatus::PublishOFAAttributes(static_cast<Schema::ArrayController&>(*tree.controller), failed);
  EXPECT_EQ(ofaFrames(m).size(), 1u);
  EXPECT_EQ(failed.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
}

// Re-enumeration runs it among the discover operations of the controller.
TEST_F(OFAStatusRead, RunsInReenumeration) {
  BmicMachine m(machineWithOfa(record(0xFB, 40, 30, 0)));
  Tree tree(64, 128);
  set(*tree.controller, "CONTROLLER_OFA_SUPPORTED", true);
  set(*tree.controller, "CONTROLLER_OFA_ENABLED", true);
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(shown(*tree.controller), "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING 40 30 1 ");
  EXPECT_EQ(ofaFrames(m).size(), 1u);
}

}  // namespace ofa_status_read

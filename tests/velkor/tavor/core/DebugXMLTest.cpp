#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/velkor/tavor/core/FakeModule.h"
#include "velkor/tavor/core/VisitorDebugXML.h"

namespace {

using faketree::DevicePtr;
using faketree::Module;

std::string golden(const char* name) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/golden/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One controller with one drive, a write operation with a capability tree
// and one refused write operation.
class DebugXML : public ::testing::Test {
 protected:
  DebugXML() {
    m.machine.controllers = {{"C1", {{"ATTR_NAME_SERIAL_NUMBER", "S<&\"1"}}, {{"D1", {{"ATTR_NAME_MODEL", "M1"}}}}}};
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    Common::shared_ptr<Core::Capability> ratio(new CapabilityClass(
        "ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_INSTANCE_TYPE_NUMERIC", "ATTR_VALUE_CARDINALITY_SINGLE",
        "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    ratio->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("25", true, false)));
    ratio->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("50", false, false)));
    root->Subscribe(ratio);
    m.writeSettings->capability = root;
  }
  std::string dump() {
    auto* buffer = new Common::OutputStreamToBuffer;
    VisitorDebugXML visitor{Common::shared_ptr<Common::OutputStream>(buffer)};
    Core::OperationReturn r = visitor.visit(*m.tree.rootPtr());
    EXPECT_TRUE(r);
    return buffer->buffer();
  }
  Module m;
};

TEST_F(DebugXML, TheTreeReadsAsTheGolden) {
  m.tree.rootPtr()->Reenumerate(Core::Device::ReenumeratePredicate());
  EXPECT_EQ(dump(), golden("debug-tree.xml"));
}

TEST_F(DebugXML, AChangedDriveAttributeChangesExactlyItsLine) {
  m.machine.controllers[0].drives[0].attributes["ATTR_NAME_MODEL"] = "M9";
  m.tree.rootPtr()->Reenumerate(Core::Device::ReenumeratePredicate());
  std::string expected = golden("debug-tree.xml");
  const std::string line = "<Attribute ATTR_NAME_MODEL=\"M1\" />";
  ASSERT_NE(expected.find(line), std::string::npos);
  expected.replace(expected.find(line), line.size(), "<Attribute ATTR_NAME_MODEL=\"M9\" />");
  EXPECT_EQ(dump(), expected);
}

TEST(DebugXMLLeaf, OneAttributeGivesThreeLines) {
  faketree::Node leaf("T", "X:", "1", faketree::newRegistry());
  // No registered operation: the list stays empty.
  auto* buffer = new Common::OutputStreamToBuffer;
  VisitorDebugXML visitor{Common::shared_ptr<Common::OutputStream>(buffer)};
  visitor.visit(leaf);
  EXPECT_EQ(buffer->buffer(), "<T>\n<Attribute ATTR_NAME_TYPE=\"T\" />\n</T>\n");
}

}  // namespace

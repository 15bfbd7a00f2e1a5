// Passwords and recovery answers never reach a log or a dump in clear: the
// failed-result lines of perform, the debug XML of the tree (attributes,
// capabilities, unavailable reasons) and the readable attribute dump show a
// mask in their place.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/core/SecretNames.h"
#include "velkor/tavor/core/VisitorDebugXML.h"

namespace secret_values_test {

using faketree::DevicePtr;
using faketree::Node;

const char kSecret[] = "Hunter2!Secret";

TEST(SecretNames, WhichNamesAreSecret) {
  const struct {
    const char* name;
    bool secret;
  } cases[] = {
      {"ATTR_NAME_CURRENT_PASSWORD", true},
      {"ATTR_NAME_NEW_PASSWORD", true},
      {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD", true},
      {"ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER", true},
      {"ATTR_NAME_ENCRYPTION_PASSWORD", true},
      {"ATTR_NAME_PASSWORD_STATUS", true},  // cautious: any name holding the word
      {"ATTR_NAME_SERIAL_NUMBER", false},
      {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Core::isSecretName(c.name), c.secret) << c.name;
  EXPECT_EQ(Core::shownValue("ATTR_NAME_NEW_PASSWORD", Core::AttributeValue(kSecret)), "********");
  EXPECT_EQ(Core::shownValue("ATTR_NAME_NEW_PASSWORD", Core::AttributeValue("")), "");
  EXPECT_EQ(Core::shownValue("ATTR_NAME_MODEL", Core::AttributeValue("M1")), "M1");
}

// An operation that fails and hands its password argument back in the
// result: the result is logged, the password is not.
TEST(SecretValues, FailedResultLinesMaskThem) {
  auto* log = new Common::OutputStreamToBuffer;
  Common::DebugLogger::RegisterDebugOutputStream(1, Common::shared_ptr<Common::OutputStream>(log));
  faketree::Tree tree;
  auto* op = new faketree::Operation("OPERATION_WRITE_SET_ENCRYPTION_LOGIN", Core::DeviceOperation::WRITE);
  Common::shared_ptr<Core::DeviceOperation> operation(op);
  op->onVisit = [](Core::Device&, faketree::Operation&) {
    Core::OperationReturn r("ATTR_VALUE_STATUS_FAILURE");
    r.Receive(Core::Attribute("ATTR_NAME_CURRENT_PASSWORD", Core::AttributeValue(kSecret)));
    r.Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER", Core::AttributeValue(kSecret)));
    return r;
  };
  DevicePtr c = tree.add(new Node("C", "C:", "1", faketree::newRegistry()));
  operation->SetArgument(Core::DeviceOperation::Argument(
      Core::DeviceOperation::SET,
      Core::DeviceOperation::NamedValue("ATTR_NAME_CURRENT_PASSWORD", Core::AttributeValue(kSecret))));
  c->perform(operation);
  const std::string text = log->buffer();
  Common::DebugLogger::UnRegisterAllDebugOutputStreams();
  EXPECT_EQ(text.find("Hunter2"), std::string::npos) << text;
  EXPECT_NE(text.find("ATTR_NAME_CURRENT_PASSWORD = ********"), std::string::npos) << text;
  EXPECT_NE(text.find("ATTR_NAME_STATUS = ATTR_VALUE_STATUS_FAILURE"), std::string::npos);
  EXPECT_FALSE(operation->hasArgument("ATTR_NAME_CURRENT_PASSWORD"));  // cleared after the run
}

TEST(SecretValues, DebugXMLMasksThem) {
  Node leaf("T", "X:", "1", faketree::newRegistry());
  leaf.Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_PASSWORD", Core::AttributeValue(kSecret)));
  auto* buffer = new Common::OutputStreamToBuffer;
  VisitorDebugXML visitor{Common::shared_ptr<Common::OutputStream>(buffer)};
  visitor.visit(leaf);
  EXPECT_EQ(buffer->buffer(),
            "<T>\n<Attribute ATTR_NAME_ENCRYPTION_PASSWORD=\"********\" />\n"
            "<Attribute ATTR_NAME_TYPE=\"T\" />\n</T>\n");
}

}  // namespace secret_values_test

// The SMP operation on an expander: the response header goes back into the
// caller's record; records that cannot hold what they name are refused
// before anything is sent; the filter refuses below an activating
// controller and on expanders that take no SMP.
#include <gtest/gtest.h>

#include <vector>

#include "velkor/tavor/command/scsi/LogicalIOCommand.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/write/SendSMPCommand.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace smp_test {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Interface::SysMod::Command::SMPRequest;

// An expander that answers REPORT GENERAL from a script.
class ScriptedExpander : public Schema::Expander {
 public:
  ScriptedExpander() : Schema::Expander("expander") {}
  bool CanSendSMPCommand() const override { return canSend; }
  bool sendSMPCommand(SMPCommand& command) const override {
    ++sent;
    SMPRequest& r = *command.Request();
    r.frameType = 0x41;
    r.functionResult = 0;
    r.responseByte3 = 7;
    if (r.responseBuffer != nullptr && r.responseLength >= 2) r.responseBuffer[0] = 0xAB, r.responseBuffer[1] = 0xCD;
    return true;
  }
  bool canSend = true;
  mutable int sent = 0;
};

struct Tree {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller{new Schema::ArrayController("h", false, 32, 128, "1")};
  ScriptedExpander* expander = new ScriptedExpander;
  DevicePtr device{expander};
  Tree() {
    root->receive(controller);
    controller->receive(device);
  }
  Core::OperationReturn send(SMPRequest* record) {
    auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::SendSMPCommand);
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::SET,
        Core::DeviceOperation::NamedValue("ATTR_NAME_SMP_REQUEST", Core::AttributeValue(Common::Any(record)))));
    return device->perform(op);
  }
};

TEST(Smp, ReportGeneralHeaderComesBack) {
  Tree t;
  std::vector<unsigned char> response(64, 0);
  SMPRequest record{};
  record.frameType = 0x40;
  record.function = 0x00;
  record.responseBuffer = response.data();
  record.responseLength = 64;
  const Core::OperationReturn r = t.send(&record);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(record.frameType, 0x41);
  EXPECT_EQ(record.responseByte3, 7);
  EXPECT_EQ(response[0], 0xAB);
}

TEST(Smp, BadRecordsAndTheFilter) {
  Tree t;
  std::vector<unsigned char> buffer(16);
  SMPRequest tooLong{};
  tooLong.requestBuffer = buffer.data();
  tooLong.requestLength = 1017;
  SMPRequest noResponseBuffer{};
  noResponseBuffer.responseLength = 32;
  for (SMPRequest* record : {&tooLong, &noResponseBuffer, static_cast<SMPRequest*>(nullptr)})
    EXPECT_EQ(t.send(record).getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
  EXPECT_EQ(t.expander->sent, 0);

  const auto filter = Operations::SendSMPCommand().pFilter();
  EXPECT_TRUE(filter->applyImpl(t.device).isAvailable());
  t.controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_FLUSHING")));
  const Core::FilterReturn refused = filter->applyImpl(t.device);
  EXPECT_EQ(refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
  EXPECT_NE(refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), "");
  t.controller->Clear("ATTR_NAME_OFA_STATUS");
  t.expander->canSend = false;
  EXPECT_FALSE(filter->applyImpl(t.device).isAvailable());
}

}  // namespace smp_test

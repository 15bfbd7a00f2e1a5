// The pass-through operations: a raw BMIC record and a raw SCSI record sent
// to the emulated controller (never from the command cache, the device's
// status and sense back to the caller), the records refused before any
// send, the caller's ATA time-out, and the activation rule applied to
// devices below the controller.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/helpers/ScriptedDrive.h"
#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/write/SendATACommand.h"
#include "velkor/tavor/storage/operations/write/WriteBMICCommand.h"
#include "velkor/tavor/storage/operations/write/WriteSCSICommand.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace pass_through_test {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;
using namespace Interface::SysMod::Command;

struct Controller {
  testsupport::BmicMachine machine;
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller;
  explicit Controller(const nlohmann::json& faults = nlohmann::json::array())
      : machine(testsupport::emulatedController({{"records", {{"0x11", testsupport::hexText(Bytes(64, 0x3C))}}}},
                                                faults)) {
    ::Operations::s_allowBusScans = false;
    controller = DevicePtr(new Schema::ArrayController(testsupport::discoveredController(), false, 32, 128, "1"));
    root->receive(controller);
    machine.firmware().clearLog();
  }
  ~Controller() { ::Operations::s_allowBusScans = true; }
  template <class Operation, class T>
  Core::OperationReturn perform(const char* name, T value) {
    auto op = Common::shared_ptr<Core::DeviceOperation>(new Operation);
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(Common::Any(value)))));
    return controller->perform(op);
  }
};

TEST(PassThrough, RawBmicRecordIsSentEveryTime) {
  Controller c;
  Bytes data(64, 0), sense(32, 0);
  BMICRequest record{};
  record.direction = TRANSFER_IN;
  record.command = 0x11;
  record.dataBuffer = data.data();
  record.dataLength = 64;
  record.senseBuffer = sense.data();
  record.senseLength = 32;
  for (int run = 0; run < 2; ++run) {
    const Core::OperationReturn r = c.perform<Operations::WriteBMICCommand>("ATTR_NAME_BMIC_REQUEST", &record);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  }
  EXPECT_EQ(data, Bytes(64, 0x3C));
  // Both reached the controller: pass-through is never answered from the cache.
  ASSERT_EQ(c.machine.firmware().log().size(), 2u);
  EXPECT_EQ(testsupport::hexText(c.machine.firmware().log()[1].cdb), "26 00 00 00 00 00 11 00 40 00");
}

TEST(PassThrough, RawScsiStatusAndSenseReachTheCaller) {
  const nlohmann::json fault = {{{"family", "bmic"}, {"command", "inquiry"}, {"status", 0x052400}, {"count", 1}}};
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "CHECK CONDITION" : "GOOD");
    Controller c(failing ? fault : nlohmann::json::array());
    uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    Bytes data(36, 0), sense(32, 0);
    SCSIRequest record{};
    record.direction = TRANSFER_IN;
    record.cdb = cdb;
    record.cdbLength = 6;
    record.dataBuffer = data.data();
    record.dataLength = 36;
    record.senseBuffer = sense.data();
    record.senseLength = 32;
    record.scsiStatus = 0x55;  // whatever the caller left there
    const Core::OperationReturn r = c.perform<Operations::WriteSCSICommand>("ATTR_NAME_SCSI_REQUEST", &record);
    if (!failing) {
      EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
      EXPECT_EQ(record.scsiStatus, 0);
      EXPECT_NE(data, Bytes(36, 0));
    } else {
      EXPECT_NE(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
      EXPECT_EQ(record.scsiStatus, 2);
      EXPECT_EQ(sense[2] & 0x0F, 5);
      EXPECT_EQ(sense[12], 0x24);
      EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
      EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_ASC"), "36");
    }
  }
}

TEST(PassThrough, BadRecordsAreRefusedBeforeAnySend) {
  Bytes data(64, 0), sense(32, 0);
  uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
  struct Row {
    const char* label;
    bool scsi;
    void (*spoil)(BMICRequest&, SCSIRequest&);
    const char* argument;
  };
  const Row rows[] = {
      {"BMIC: no sense buffer", false, [](BMICRequest& b, SCSIRequest&) { b.senseBuffer = nullptr; }, "ATTR_NAME_BMIC_REQUEST"},
      {"BMIC: sense of 13 bytes", false, [](BMICRequest& b, SCSIRequest&) { b.senseLength = 13; }, "ATTR_NAME_BMIC_REQUEST"},
      {"BMIC: data length without a buffer", false, [](BMICRequest& b, SCSIRequest&) { b.dataBuffer = nullptr; },
       "ATTR_NAME_BMIC_REQUEST"},
      {"BMIC: more than the block can name", false, [](BMICRequest& b, SCSIRequest&) { b.dataLength = 0x10000; },
       "ATTR_NAME_BMIC_REQUEST"},
      {"SCSI: sense of 17 bytes", true, [](BMICRequest&, SCSIRequest& s) { s.senseLength = 17; }, "ATTR_NAME_SCSI_REQUEST"},
      {"SCSI: no command block", true, [](BMICRequest&, SCSIRequest& s) { s.cdb = nullptr; }, "ATTR_NAME_SCSI_REQUEST"},
      {"SCSI: data length without a buffer", true, [](BMICRequest&, SCSIRequest& s) { s.dataBuffer = nullptr; },
       "ATTR_NAME_SCSI_REQUEST"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Controller c;
    BMICRequest b{};
    b.direction = TRANSFER_IN, b.command = 0x11, b.dataBuffer = data.data(), b.dataLength = 64;
    b.senseBuffer = sense.data(), b.senseLength = 32;
    SCSIRequest s{};
    s.direction = TRANSFER_IN, s.cdb = cdb, s.cdbLength = 6, s.dataBuffer = data.data(), s.dataLength = 36;
    s.senseBuffer = sense.data(), s.senseLength = 32;
    row.spoil(b, s);
    const Core::OperationReturn r = row.scsi ? c.perform<Operations::WriteSCSICommand>("ATTR_NAME_SCSI_REQUEST", &s)
                                             : c.perform<Operations::WriteBMICCommand>("ATTR_NAME_BMIC_REQUEST", &b);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
    EXPECT_EQ(r.getValueFor("ATTR_NAME_ARGUMENT_NAME"), row.argument);
    EXPECT_TRUE(c.machine.firmware().log().empty());
  }
  // A pointer of another type is no record at all.
  Controller c;
  int notARecord = 0;
  EXPECT_EQ(c.perform<Operations::WriteSCSICommand>("ATTR_NAME_SCSI_REQUEST", &notARecord).getValueFor("ATTR_NAME_STATUS"),
            "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
  EXPECT_EQ(c.perform<Operations::WriteBMICCommand>("ATTR_NAME_BMIC_COMMAND", &notARecord).getValueFor("ATTR_NAME_STATUS"),
            "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
  EXPECT_TRUE(c.machine.firmware().log().empty());
}

TEST(PassThrough, AtaRecordKeepsTheCallersTimeout) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, "1"));
  root->receive(controller);
  auto* drive = new scripted::ScriptedDrive(2);
  DevicePtr device(drive);
  controller->receive(device);
  drive->ata = [](const uint8_t*, uint8_t*, uint32_t, uint8_t* returned) {
    returned[0] = 0x00, returned[10] = 0x50;
    return true;
  };
  ATARequest record{};
  record.direction = TRANSFER_NONE;
  record.timeout = 30;
  record.registers[ata_register::COMMAND] = 0xE5;
  auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::SendATACommand);
  op->SetArgument(Core::DeviceOperation::Argument(
      Core::DeviceOperation::SET,
      Core::DeviceOperation::NamedValue("ATTR_NAME_ATA_REQUEST", Core::AttributeValue(Common::Any(&record)))));
  const Core::OperationReturn r = device->perform(op);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(r.getValueFor("ATTR_NAME_ATA_RESULT_REGISTERS"), "00 00 00 00 00 00 00 00 00 00 50");
  EXPECT_EQ(drive->lastAtaTimeout, 30u);
}

TEST(PassThrough, DevicesBelowAnActivatingControllerAreRefused) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, "1"));
  root->receive(controller);
  DevicePtr drive(new Schema::PhysicalDrive("d", 2, Schema::PhysicalDrive::DATA));
  controller->receive(drive);
  drive->Receive(Core::Attribute("ATTR_NAME_PROTOCOL", Core::AttributeValue("ATTR_VALUE_PROTOCOL_SATA")));
  struct Row {
    const char* status;
    bool scsiOffered, ataOffered, bmicOffered;
  };
  for (const Row& row : {Row{"ATTR_VALUE_OFA_STATUS_FLUSHING", false, false, false},
                         Row{"ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", false, false, true},
                         Row{"ATTR_VALUE_OFA_STATUS_NOT_RUNNING", true, true, true}}) {
    SCOPED_TRACE(row.status);
    controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue(row.status)));
    EXPECT_EQ(Operations::WriteSCSICommand().pFilter()->applyImpl(drive).isAvailable(), row.scsiOffered);
    EXPECT_EQ(Operations::SendATACommand().pFilter()->applyImpl(drive).isAvailable(), row.ataOffered);
    EXPECT_EQ(Operations::WriteBMICCommand().pFilter()->applyImpl(drive).isAvailable(), row.bmicOffered);
  }
}

}  // namespace pass_through_test

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "tests/velkor/tavor/command/bmic/FakeBmicDevice.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

using testsupport::BmicAnswer;
using testsupport::FakeBmicDevice;

namespace {

// The controller has `total` bytes for every read and says so at the offset.
BmicAnswer lengthAt(uint32_t offset, uint32_t total) {
  BmicAnswer a;
  a.fill = [offset, total](uint8_t* data, uint32_t length) {
    std::memset(data, 0xC3, length);
    if (offset + 4 <= length) std::memcpy(data + offset, &total, 4);
  };
  return a;
}

TEST(BmicTemplates, IdentifyControllerLearnsItsSizeOnce) {
  FakeBmicDevice device;
  device.standing = lengthAt(196, 2048);
  SenseControllerCommand<IdentifyControllerTrait> first;
  ASSERT_TRUE(first(device));
  SenseControllerCommand<IdentifyControllerTrait> next;
  ASSERT_TRUE(next(device));
  const std::vector<std::string> expected = {
      "26 00 00 00 00 00 11 04 00 00",  // the probe with the default 1024 bytes
      "26 00 00 00 00 00 11 08 00 00",  // again with the 2048 the controller has
      "26 00 00 00 00 00 11 08 00 00",  // the next command: its size is known
  };
  EXPECT_EQ(device.blocks, expected);
  EXPECT_EQ(next.capacity(), 2048u);
  EXPECT_EQ(device.sizes[0x11], 2048u);
}

TEST(BmicTemplates, ProbeOutcomes) {
  struct Case {
    const char* name;
    BmicAnswer answer;
    std::vector<uint32_t> lengths;
    uint32_t remembered;
  };
  BmicAnswer failing = testsupport::checkCondition(0x05, 0x20);
  const Case cases[] = {
      {"length 0 keeps the default", lengthAt(196, 0), {1024}, 1024},
      {"smaller length: the probe is the answer", lengthAt(196, 600), {1024}, 600},
      // the 16-bit length of the command block caps what can be asked for
      {"huge length is capped", lengthAt(196, 0x20000), {1024, 0xFFFF}, 0xFFFF},
      {"failed probe: no second send, nothing learnt", failing, {1024}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedFakeOs os;
    FakeBmicDevice device;
    device.standing = c.answer;
    SenseControllerCommand<IdentifyControllerTrait> command;
    command.SetNumMaxRetries(0);
    command(device);
    EXPECT_EQ(device.lengths, c.lengths);
    EXPECT_EQ(device.sizes[0x11], c.remembered);
  }
}

TEST(BmicTemplates, GrownBufferStartsClean) {
  FakeBmicDevice device;
  BmicAnswer probe = lengthAt(196, 2048);
  BmicAnswer shortAnswer;
  shortAnswer.commandStatus = 2;  // underrun: the controller wrote nothing
  device.script = {probe};
  device.standing = shortAnswer;
  SenseControllerCommand<IdentifyControllerTrait> command;
  ASSERT_TRUE(command(device));
  ASSERT_EQ(command.capacity(), 2048u);
  for (std::size_t i = 0; i < command.capacity(); ++i) ASSERT_EQ(command.data()[i], 0) << i;
}

TEST(BmicTemplates, LogicalDriveReadsProbeOnlyOnLargeControllers) {
  struct Case {
    const char* name;
    uint16_t logical, physical;
    std::vector<uint32_t> lengths;
  };
  const Case cases[] = {
      {"small controller: no probe", 32, 128, {1024}},
      {"many logical units: probe, then always again", 33, 128, {1024, 1024}},
      {"many physical units", 32, 129, {1024, 1024}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBmicDevice device(c.logical, c.physical);
    device.standing = lengthAt(256, 1024);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> command(2);
    EXPECT_TRUE(command(device));
    EXPECT_EQ(device.lengths, c.lengths);
  }
}

TEST(BmicTemplates, AddressingForms) {
  struct Case {
    const char* name;
    std::function<bool(FakeBmicDevice&)> run;
    const char* block;
  };
  const uint8_t zero512[512] = {};
  const uint8_t zero4k[4096] = {};
  const Case cases[] = {
      {"physical drive 0x0123",
       [](FakeBmicDevice& d) {
         SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> c(0x0123);
         return c(d);
       },
       "26 00 23 00 00 00 15 0C 00 01"},
      {"logical drive 0x0102",
       [](FakeBmicDevice& d) {
         SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> c(0x0102);
         return c(d);
       },
       "26 02 00 00 00 00 12 0E 00 01"},
      {"controller write",
       [&](FakeBmicDevice& d) {
         SetControllerCommand<SetControllerParametersTrait> c(zero512, 512);
         return c(d);
       },
       "27 00 00 00 00 00 63 02 00 00"},
      {"no transfer",
       [](FakeBmicDevice& d) {
         NoTransferControllerCommand<PauseBackgroundActivityTrait> c;
         return c(d);
       },
       "27 00 00 00 00 00 98 00 00 00"},
      {"no transfer to a logical drive",
       [](FakeBmicDevice& d) {
         NoTransferLogicalDriveCommand<AcceptMediaExchangeTrait> c(7);
         return c(d);
       },
       "27 07 00 00 00 00 E0 00 00 00"},
      {"first block of logical drive 5",
       [](FakeBmicDevice& d) {
         ReadLogicalDriveCommand<512> c(5);
         return c(d);
       },
       "26 05 00 00 00 00 20 00 01 00"},
      {"first 4K block written to logical drive 0x0102",
       [&](FakeBmicDevice& d) {
         WriteLogicalDriveCommand<4096> c(zero4k, 0x0102);
         return c(d);
       },
       "27 02 00 00 00 00 30 00 01 01"},
      {"encryption sub-operation 4",
       [](FakeBmicDevice& d) {
         SenseEncryptionClass<SenseEncryptionGetKeyTrait, 4> c;
         return c(d);
       },
       "26 00 00 00 00 04 1E 02 00 00"},
      {"physical drive write 0x0201",
       [&](FakeBmicDevice& d) {
         SetPhysicalDriveCommand<ResetMNPStatisticsTrait> c(zero512, 512, 0x0201);
         return c(d);
       },
       "27 00 01 00 00 00 A0 02 00 02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBmicDevice device;
    EXPECT_TRUE(c.run(device));
    ASSERT_EQ(device.blocks.size(), 1u);
    EXPECT_EQ(device.blocks[0], c.block);
  }
}

// The first-block read is not retried: a unit attention fails it at once.
TEST(BmicTemplates, FirstBlockReadHasNoRetries) {
  testsupport::ScopedFakeOs os;
  FakeBmicDevice device;
  device.standing = testsupport::checkCondition(0x06, 0x29);
  ReadLogicalDriveCommand<512> c(1);
  EXPECT_FALSE(c(device));
  EXPECT_EQ(device.blocks.size(), 1u);
  EXPECT_EQ(os.os().sleptMicros, 0);
}

// A set command sends the caller's bytes, not a reference to them.
TEST(BmicTemplates, SetFormsHoldTheirOwnCopy) {
  FakeBmicDevice device;
  std::vector<uint8_t> params(512, 0x42);
  SetControllerCommand<SetControllerParametersTrait> c(params.data(), params.size());
  params.assign(512, 0);
  EXPECT_EQ(c.data()[100], 0x42);
  EXPECT_TRUE(c(device));
}

}  // namespace

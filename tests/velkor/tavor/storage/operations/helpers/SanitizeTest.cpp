// The sanitize helper: what its probe records by each path, what an erase
// start sends, and what a status read reports, against a scripted drive.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/tavor/storage/operations/helpers/HelperTree.h"
#include "tests/velkor/tavor/storage/operations/helpers/ScriptedDrive.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/helpers/Sanitize.h"

namespace sanitize_test {

using scripted::Bytes;
using scripted::ScriptedDrive;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr const char* kDirectFamily = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRACKEL";

struct Fixture {
  helper_tree::Tree t;
  ScriptedDrive* drive = nullptr;
  helper_tree::DevicePtr device;
  Fixture(uint16_t number, bool controllerSanitize, const char* family, const char* protocol,
          const char* interface) {
    drive = new ScriptedDrive(number);
    device = helper_tree::add(drive, t.controller);
    if (controllerSanitize)
      helper_tree::set(t.controller, "ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED",
                       "ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE");
    if (family) helper_tree::set(t.controller, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", family);
    if (protocol) helper_tree::set(device, "ATTR_NAME_PROTOCOL", protocol);
    if (interface) helper_tree::set(device, "ATTR_NAME_INTERFACE", interface);
  }
};

Bytes identifyWith(uint8_t capability, uint8_t lock, uint16_t first, uint16_t second, uint16_t crypto) {
  Bytes b(3072, 0);
  b[1866] = capability;
  b[2552] = lock;
  b[1940] = static_cast<uint8_t>(first), b[1941] = static_cast<uint8_t>(first >> 8);
  b[1942] = static_cast<uint8_t>(second), b[1943] = static_cast<uint8_t>(second >> 8);
  b[1944] = static_cast<uint8_t>(crypto), b[1945] = static_cast<uint8_t>(crypto >> 8);
  return b;
}

TEST(SanitizeProbe, ControllerPathReadsTheIdentifyBytes) {
  struct Row {
    uint8_t capability, lock;
    uint16_t first, second;
    bool supported, overwrite, block, crypto, unrestricted, white;
    int lockState;
    uint16_t estimate;
  };
  const Row rows[] = {
      {0x80, 0x00, 0, 0, false, false, false, false, false, false, 0, 0},
      {0x81, 0x00, 0, 25, false, true, false, false, false, false, 0, 25},
      {0x37, 0x3B, 7, 25, true, true, true, true, true, true, 2, 7},
      {0x02, 0x04, 0, 0, true, false, true, false, false, false, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << int(row.capability));
    Fixture f(4, true, kDirectFamily, "ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_INTERFACE_SAS");
    f.drive->bmicReplies[0x15] = identifyWith(row.capability, row.lock, row.first, row.second, 9);
    Sanitize s(*f.drive);
    EXPECT_EQ(s.mSanitizeSupported, row.supported);
    EXPECT_EQ(s.mOverwriteSupported, row.overwrite);
    EXPECT_EQ(s.mBlockEraseSupported, row.block);
    EXPECT_EQ(s.mCryptoScrambleSupported, row.crypto);
    EXPECT_EQ(s.mUnrestrictedSupported, row.unrestricted);
    EXPECT_EQ(s.mDriveWhiteListed, row.white);
    EXPECT_EQ(s.mSanitizeLock, row.lockState);
    EXPECT_EQ(s.mEstimatedTime, row.estimate);
    EXPECT_EQ(s.mCryptoScrambleEstimatedTime, 9);
    // Only the identify, whatever the direct-access switches say.
    ASSERT_EQ(f.drive->bmicSent.size(), 1u);
    EXPECT_EQ(f.drive->bmicSent[0].opcode, 0x15);
    EXPECT_TRUE(f.drive->scsiSent.empty());
  }
}

TEST(SanitizeProbe, DirectAccessSwitchedOffSendsNothing) {
  Mask::m_DirectAccessSanitizeSupport = 0;
  Fixture f(1, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_INTERFACE_SAS");
  Sanitize s(*f.drive);
  Mask::m_DirectAccessSanitizeSupport = 1;
  EXPECT_FALSE(s.mDirectAccess);
  EXPECT_FALSE(s.mSanitizeSupported);
  EXPECT_EQ(s.mSanitizeLock, 3);
  EXPECT_TRUE(f.drive->scsiSent.empty());
  EXPECT_TRUE(f.drive->bmicSent.empty());
  // And a family without direct access neither.
  Fixture g(1, false, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN", "ATTR_VALUE_PROTOCOL_SAS",
            "ATTR_VALUE_INTERFACE_SAS");
  EXPECT_FALSE(Sanitize(*g.drive).mDirectAccess);
}

// A SAS drive: VPD 00h lists D0h (unless `listD0` is false), the D0h page
// with page length `d0Length`, and REPORT SUPPORTED OPERATION CODES answers
// by service action.
void scriptSas(ScriptedDrive& d, bool listD0, uint8_t d0Length, std::map<uint8_t, Bytes> rsoc) {
  d.scsi = [=](const Bytes& cdb, uint8_t* data, uint32_t length, Bytes&) {
    if (cdb[0] == 0x12 && cdb[2] == 0x00) {
      const uint8_t page[] = {0, 0, 0, 3, 0x00, 0x80, listD0 ? uint8_t{0xD0} : uint8_t{0x83}};
      std::memcpy(data, page, std::min<std::size_t>(length, sizeof page));
      return 0;
    }
    if (cdb[0] == 0x12 && cdb[2] == 0xD0) {
      Bytes p(60, 0);
      p[3] = d0Length;
      p[28] = 0x01, p[29] = 0x00;  // overwrite 256
      p[30] = 0x00, p[31] = 0x30;  // block erase 48
      p[32] = 0x00, p[33] = 0x05;  // crypto 5
      p[42] = 0x0E;
      p[46] = 0x01;
      std::memcpy(data, p.data(), std::min<std::size_t>(length, 60));
      return 0;
    }
    if (cdb[0] == 0xA3) {
      auto it = rsoc.find(cdb[5]);
      if (it == rsoc.end()) return 2;
      if (!it->second.empty()) std::memcpy(data, it->second.data(), std::min<std::size_t>(length, it->second.size()));
      return 0;
    }
    return 2;
  };
}

TEST(SanitizeProbe, SasDrivePageOrOperationCodes) {
  {
    Fixture f(0, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_INTERFACE_SAS");
    scriptSas(*f.drive, true, 0x38, {});
    Sanitize s(*f.drive);
    EXPECT_TRUE(s.mDriveWhiteListed);
    EXPECT_TRUE(s.mCryptoScrambleSupported);
    EXPECT_TRUE(s.mOverwriteSupported);
    EXPECT_FALSE(s.mBlockEraseSupported);  // a SAS HDD records overwrite only
    EXPECT_TRUE(s.mUnrestrictedSupported);
    EXPECT_EQ(s.mEstimatedTime, 256);
    EXPECT_EQ(s.mCryptoScrambleEstimatedTime, 5);
    ASSERT_EQ(f.drive->scsiSent.size(), 2u);
    EXPECT_EQ(f.drive->scsiSent[0], (Bytes{0x12, 0x01, 0x00, 0x00, 0x60, 0x00}));
    EXPECT_EQ(f.drive->scsiSent[1], (Bytes{0x12, 0x01, 0xD0, 0x00, 0x3C, 0x00}));
  }
  {
    // Page length 37h: the page is ignored, the operation codes decide. The
    // block-erase answer comes back empty: it must not inherit the crypto
    // answer's bytes.
    Bytes supportedWithAuse(512, 0);
    supportedWithAuse[1] = 0x03;
    supportedWithAuse[5] = 0x20;
    Fixture f(0, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_INTERFACE_SAS_SSD");
    scriptSas(*f.drive, true, 0x37, {{3, supportedWithAuse}, {2, Bytes()}});
    Sanitize s(*f.drive);
    EXPECT_FALSE(s.mDriveWhiteListed);
    EXPECT_TRUE(s.mSanitizeSupported);
    EXPECT_TRUE(s.mCryptoScrambleSupported);
    EXPECT_FALSE(s.mBlockEraseSupported);
    EXPECT_FALSE(s.mOverwriteSupported);
    EXPECT_TRUE(s.mUnrestrictedSupported);
    ASSERT_EQ(f.drive->scsiSent.size(), 5u);
    EXPECT_EQ(f.drive->scsiSent[2], (Bytes{0xA3, 0x0C, 0x02, 0x48, 0x00, 0x03, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(f.drive->scsiSent[4][5], 0x01);
  }
}

void scriptSata(ScriptedDrive& d, bool logD0, uint8_t methods, uint16_t word59) {
  d.ata = [=](const uint8_t* regs, uint8_t* data, uint32_t length, uint8_t*) {
    const uint8_t command = regs[ata_register::COMMAND];
    if (command == 0x2F && regs[ata_register::LBA_7_0] == 0x00) {
      std::memset(data, 0, length);
      if (logD0) data[416] = 1;
      return true;
    }
    if (command == 0x2F && regs[ata_register::LBA_7_0] == 0xD0) {
      std::memset(data, 0, length);
      data[3] = 0x38;
      data[42] = methods;
      return true;
    }
    if (command == 0xEC) {
      std::memset(data, 0, length);
      data[118] = static_cast<uint8_t>(word59);
      data[119] = static_cast<uint8_t>(word59 >> 8);
      return true;
    }
    return false;
  };
}

TEST(SanitizeProbe, SataDriveLogOrIdentify) {
  {
    Fixture f(2, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SATA", "ATTR_VALUE_INTERFACE_SATA_SSD_4K");
    scriptSata(*f.drive, true, 0x0C, 0);
    Sanitize s(*f.drive);
    EXPECT_TRUE(s.mCryptoScrambleSupported);
    EXPECT_FALSE(s.mBlockEraseSupported);  // 4K SATA SSDs record no second method
    EXPECT_TRUE(s.mDriveWhiteListed);
    EXPECT_EQ(f.drive->ataSent.size(), 2u);
  }
  {
    Fixture f(3, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SATA", "ATTR_VALUE_INTERFACE_SATA_SSD");
    scriptSata(*f.drive, false, 0, 0x8000);
    Sanitize s(*f.drive);
    EXPECT_TRUE(s.mBlockEraseSupported);
    EXPECT_TRUE(s.mUnrestrictedSupported);
    EXPECT_FALSE(s.mCryptoScrambleSupported);
    EXPECT_EQ(f.drive->ataSent.size(), 2u);
  }
}

TEST(SanitizeProbe, WhiteListComparesTheModel) {
  Fixture f(0, false, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN", nullptr, nullptr);
  Sanitize s(*f.drive);
  EXPECT_TRUE(s.DriveIsInWhitelist("Ostrel   KX0300FBRVN   "));
  EXPECT_TRUE(s.DriveIsInWhitelist("KX0300FBRVN"));
  EXPECT_FALSE(s.DriveIsInWhitelist("KX0300FBRVN "));  // untrimmed without the prefix
  EXPECT_FALSE(s.DriveIsInWhitelist("Ostrel  X"));
  EXPECT_FALSE(s.DriveIsInWhitelist(""));
}

// --- erase start ---------------------------------------------------------------

// An erase state with both arrays: physical words at 64 (8 of them),
// logical words at 128 (4), logical drive 1 erasing (state 2).
Bytes eraseState() {
  Bytes b(1024, 0);
  for (std::size_t i = 20; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7);
  b[0] = 64, b[4] = 128, b[8] = 8, b[10] = 4, b[12] = 0x00, b[13] = 0x04, b[16] = 20;
  for (int i = 0; i < 16; ++i) b[64 + i] = 0;
  for (int i = 0; i < 8; ++i) b[128 + i] = 0;
  b[64 + 2 * 5] = 0x82;  // drive 5 erasing
  b[128 + 2 * 1] = 0x02;  // logical drive 1 erasing
  return b;
}

TEST(SanitizeErase, ControllerPathStartsOnlyTheNamedDrive) {
  Fixture f(3, true, kDirectFamily, "ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_INTERFACE_SAS");
  f.drive->bmicReplies[0x15] = identifyWith(0x05, 0, 0, 0, 0);
  const Bytes sensed = eraseState();
  f.drive->bmicReplies[0xE5] = sensed;
  Sanitize s(*f.drive);
  Core::OperationReturn r;
  r.Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_SUCCESS")));
  s.DoSanitizeErase(r, 0x0080);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  ASSERT_EQ(f.drive->bmicSent.size(), 3u);
  EXPECT_EQ(f.drive->bmicSent[1].opcode, 0xE5);
  ASSERT_EQ(f.drive->bmicSent[2].opcode, 0xE4);
  const Bytes& sent = f.drive->bmicSent[2].data;
  ASSERT_EQ(sent.size(), 1024u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    uint8_t expected = sensed[i];
    if (i >= 64 && i < 80) expected = 0;    // physical words: no request ...
    if (i == 64 + 6) expected = 0x81;       // ... but drive 3's start
    if (i >= 128 && i < 136) expected = 0;  // logical drive 1 is not told to stop
    EXPECT_EQ(sent[i], expected) << i;
  }
}

TEST(SanitizeErase, NothingSentIsNeverSuccess) {
  struct Row {
    const char* label;
    bool controllerSanitize;
    const char* family;
    const char* interface;
    bool senseAnswers;
    bool arrays;
  };
  const Row rows[] = {
      {"direct path not allowed", false, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN", "ATTR_VALUE_INTERFACE_SAS",
       true, true},
      {"an NVMe drive on the direct path", false, kDirectFamily, "ATTR_VALUE_INTERFACE_NVME", true, true},
      {"controller path, erase state unreadable", true, kDirectFamily, "ATTR_VALUE_INTERFACE_SAS", false, true},
      {"controller path, no word array", true, kDirectFamily, "ATTR_VALUE_INTERFACE_SAS", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Fixture f(3, row.controllerSanitize, row.family, "ATTR_VALUE_PROTOCOL_SAS", row.interface);
    f.drive->bmicReplies[0x15] = identifyWith(0x05, 0, 0, 0, 0);
    if (row.senseAnswers) f.drive->bmicReplies[0xE5] = row.arrays ? eraseState() : Bytes(1024, 0);
    Sanitize s(*f.drive);
    f.drive->scsiSent.clear();
    Core::OperationReturn r;
    r.Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_SUCCESS")));
    s.DoSanitizeErase(r, 0x0080);
    EXPECT_NE(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    for (const auto& frame : f.drive->bmicSent) EXPECT_NE(frame.opcode, 0xE4);
    for (const auto& cdb : f.drive->scsiSent) EXPECT_NE(cdb[0], 0x48);
  }
}

TEST(SanitizeErase, DirectSasSendsTheMethodAndAuse) {
  const struct {
    uint16_t word;
    uint8_t byte1;
  } rows[] = {{0x00A0, 0xA3}, {0x0080, 0x83}, {0x0020, 0x81}, {0x0098, 0x81}, {0x0088, 0x82}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.word);
    Fixture f(0, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_INTERFACE_SAS");
    scriptSas(*f.drive, false, 0, {});
    Sanitize s(*f.drive);
    f.drive->scsi = [](const Bytes&, uint8_t*, uint32_t, Bytes&) { return 0; };
    f.drive->scsiSent.clear();
    Core::OperationReturn r;
    s.DoSanitizeErase(r, row.word);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    ASSERT_EQ(f.drive->scsiSent.size(), 1u);
    EXPECT_EQ(f.drive->scsiSent[0][0], 0x48);
    EXPECT_EQ(f.drive->scsiSent[0][1], row.byte1);
  }
}

// --- erase status --------------------------------------------------------------

TEST(SanitizeStatus, ControllerPathWords) {
  struct Row {
    uint16_t word;
    const char *status, *eraseStatus, *pattern;
    uint16_t progress;
  };
  const Row rows[] = {
      {0x4A92, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
       "ATTR_VALUE_ERASE_PATTERN_OVERWRITE", 74},
      {0x0003, "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_ERASE_STATUS_COMPLETED", "preset", 0},
      {0x0541, "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE",
       "ATTR_VALUE_ERASE_PATTERN_3", 5},
      {0x00E2, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING",
       "ATTR_VALUE_ERASE_PATTERN_2", 0},
      {0x0005, "ATTR_VALUE_STATUS_ERASE_ABORTED", "ATTR_VALUE_ERASE_STATUS_ABORTED", "preset", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    Fixture f(3, true, kDirectFamily, nullptr, nullptr);
    f.drive->bmicReplies[0x15] = identifyWith(0x05, 0, 0, 0, 0);
    Bytes state = eraseState();
    state[64 + 6] = static_cast<uint8_t>(row.word);
    state[64 + 7] = static_cast<uint8_t>(row.word >> 8);
    f.drive->bmicReplies[0xE5] = state;
    Sanitize s(*f.drive);
    std::string status = "preset", eraseStatus = "preset", pattern = "preset";
    uint16_t progress = 999;
    s.ReadEraseStatus(status, eraseStatus, pattern, progress);
    EXPECT_EQ(status, row.status);
    EXPECT_EQ(eraseStatus, row.eraseStatus);
    EXPECT_EQ(pattern, row.pattern);
    EXPECT_EQ(progress, row.progress);
  }
  // An unreadable erase state: only the status.
  Fixture f(3, true, kDirectFamily, nullptr, nullptr);
  f.drive->bmicReplies[0x15] = identifyWith(0x05, 0, 0, 0, 0);
  Sanitize s(*f.drive);
  std::string status, eraseStatus = "preset", pattern = "preset";
  uint16_t progress = 7;
  s.ReadEraseStatus(status, eraseStatus, pattern, progress);
  EXPECT_EQ(status, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS");
  EXPECT_EQ(eraseStatus, "preset");
  EXPECT_EQ(progress, 7);
}

TEST(SanitizeStatus, DirectReadsNeverClearAFailure) {
  {
    Fixture f(0, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SAS", "ATTR_VALUE_INTERFACE_SAS");
    scriptSas(*f.drive, false, 0, {});
    Sanitize s(*f.drive);
    f.drive->scsiSent.clear();
    for (const auto& [sense, status, erase, progress] :
         {std::tuple{scripted::fixedSense(2, 0x04, 0x1B), "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
                     "ATTR_VALUE_ERASE_STATUS_ERASING", 25},
          std::tuple{scripted::fixedSense(3, 0x31, 0x03), "ATTR_VALUE_STATUS_ERASE_FAILED",
                     "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED", 0}}) {
      Bytes answer = sense;
      answer.resize(32, 0);
      answer[16] = 0x40;
      f.drive->scsi = [answer](const Bytes&, uint8_t* data, uint32_t length, Bytes&) {
        std::memcpy(data, answer.data(), std::min<std::size_t>(length, answer.size()));
        return 0;
      };
      std::string st, er, pa;
      uint16_t pr = 0;
      s.ReadEraseStatus(st, er, pa, pr);
      EXPECT_EQ(st, status);
      EXPECT_EQ(er, erase);
      EXPECT_EQ(pr, progress);
    }
    // Two reads, two REQUEST SENSE, no exit-failure-mode SANITIZE.
    ASSERT_EQ(f.drive->scsiSent.size(), 2u);
    for (const auto& cdb : f.drive->scsiSent) EXPECT_EQ(cdb[0], 0x03);
  }
  {
    Fixture f(2, false, kDirectFamily, "ATTR_VALUE_PROTOCOL_SATA", "ATTR_VALUE_INTERFACE_SATA");
    scriptSata(*f.drive, false, 0, 0);
    Sanitize s(*f.drive);
    f.drive->ataSent.clear();
    // Aborted with the failure bit in LBA: failed, and no clearing command.
    f.drive->ata = [](const uint8_t*, uint8_t*, uint32_t, uint8_t* returned) {
      returned[0] = 0x04;  // ERROR: ABRT
      returned[4] = 0x01;  // LBA(7:0)
      return true;
    };
    std::string st, er, pa;
    uint16_t pr = 0;
    s.ReadEraseStatus(st, er, pa, pr);
    EXPECT_EQ(st, "ATTR_VALUE_STATUS_ERASE_FAILED");
    EXPECT_EQ(er, "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED");
    ASSERT_EQ(f.drive->ataSent.size(), 1u);
    // In progress: status bits in COUNT, progress in LBA(15:0).
    f.drive->ata = [](const uint8_t*, uint8_t*, uint32_t, uint8_t* returned) {
      returned[1] = 0x40;  // COUNT(15:8): in progress
      returned[6] = 0x80;  // LBA(15:8)
      return true;
    };
    s.ReadEraseStatus(st, er, pa, pr);
    EXPECT_EQ(st, "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS");
    EXPECT_EQ(pr, 50);
    f.drive->ata = [](const uint8_t*, uint8_t*, uint32_t, uint8_t* returned) {
      returned[1] = 0x80;  // completed without error
      return true;
    };
    s.ReadEraseStatus(st, er, pa, pr);
    EXPECT_EQ(st, "ATTR_VALUE_STATUS_OK");
    EXPECT_EQ(er, "ATTR_VALUE_ERASE_STATUS_COMPLETED");
  }
}

}  // namespace sanitize_test

// Commands sent from the handles discovery makes to the machine's emulated
// devices: the command blocks they received, as hex literals. BMIC
// templates by addressing form (the Out data of a write arrives whole),
// SCSI, ATA through SAT, NVMe and CSMI.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/command/nvme/NVMECommand.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/SSDCacheCommands.h"

using testsupport::BmicMachine;

namespace emulated_frames_test {

TEST(EmulatedFrames, BmicTemplatesByAddressingForm) {
  struct Case {
    const char* name;
    std::function<void(ConcreteBMICDevice&)> run;
    const char* block;
    std::size_t dataOut;
  };
  const uint8_t zero512[512] = {};
  const uint8_t zero4k[4096] = {};
  const Case cases[] = {
      {"controller read", [](ConcreteBMICDevice& d) { SenseControllerCommand<SenseControllerParametersTrait> c; c(d); },
       "26 00 00 00 00 00 64 02 00 00", 0},
      {"controller write",
       [&](ConcreteBMICDevice& d) { SetControllerCommand<SetControllerParametersTrait> c(zero512, 512); c(d); },
       "27 00 00 00 00 00 63 02 00 00", 512},
      {"controller, no transfer",
       [](ConcreteBMICDevice& d) { NoTransferControllerCommand<PauseBackgroundActivityTrait> c; c(d); },
       "27 00 00 00 00 00 98 00 00 00", 0},
      {"physical drive 0x0123",
       [](ConcreteBMICDevice& d) { SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> c(0x0123); c(d); },
       "26 00 23 00 00 00 15 0C 00 01", 0},
      {"physical drive write 0x0201",
       [&](ConcreteBMICDevice& d) { SetPhysicalDriveCommand<ResetMNPStatisticsTrait> c(zero512, 512, 0x0201); c(d); },
       "27 00 01 00 00 00 A0 02 00 02", 512},
      {"logical drive 0x0102",
       [](ConcreteBMICDevice& d) { SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> c(0x0102); c(d); },
       "26 02 00 00 00 00 12 0E 00 01", 0},
      {"logical drive 7, no transfer",
       [](ConcreteBMICDevice& d) { NoTransferLogicalDriveCommand<AcceptMediaExchangeTrait> c(7); c(d); },
       "27 07 00 00 00 00 E0 00 00 00", 0},
      {"first block of logical drive 5", [](ConcreteBMICDevice& d) { ReadLogicalDriveCommand<512> c(5); c(d); },
       "26 05 00 00 00 00 20 00 01 00", 0},
      {"first 4K block written to logical drive 0x0102",
       [&](ConcreteBMICDevice& d) { WriteLogicalDriveCommand<4096> c(zero4k, 0x0102); c(d); },
       "27 02 00 00 00 00 30 00 01 01", 4096},
      {"encryption sub-operation 4",
       [](ConcreteBMICDevice& d) { SenseEncryptionClass<SenseEncryptionGetKeyTrait, 4> c; c(d); },
       "26 00 00 00 00 04 1E 02 00 00", 0},
      {"SSD cache: sub-operation 3 for cache logical drive 5",
       [](ConcreteBMICDevice& d) { SetSSDCacheDestroy c(3, 5); c(d); },
       "27 01 00 03 00 05 C0 02 00 00", 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BmicMachine machine(testsupport::emulatedController(nlohmann::json::object()));
    ConcreteBMICDevice controller(testsupport::discoveredController(), 32, 128);
    machine.firmware().clearLog();
    c.run(controller);
    ASSERT_GE(machine.firmware().log().size(), 1u);
    EXPECT_EQ(testsupport::hexOf(machine.firmware().log()[0].cdb), c.block);
    EXPECT_EQ(machine.firmware().log()[0].dataOut.size(), c.dataOut);
  }
}

}  // namespace emulated_frames_test

namespace emulated_frames_test {

// A SATA drive behind an array controller, a CSMI host bus adapter and an
// NVMe controller: what each receives of a command of its family.
std::string devicesMachine() {
  nlohmann::json array = {{"family", "bmic"}, {"driver", "vantlepqi"}, {"pci", "0000:3b:00.0"},
                          {"host", 3}, {"sg", 3},
                          {"drives", {{{"lun", "0000000000000501"}, {"type", 1}, {"sata", true}, {"serial", "S1"}}}}};
  nlohmann::json hba = {{"family", "bmic"}, {"driver", "hbx2sas"}, {"pci", "0000:81:00.0"}, {"host", 6},
                        {"node", "none"},
                        {"csmi", {{"phys", {{{"phy", 0}, {"attachedType", 16}, {"protocols", 8},
                                              {"attached", "5000C50012345678"}}}},
                                  {"targets", {{{"sas", "5000C50012345678"}, {"type", 1}}}}}}};
  nlohmann::json nvme = {{"family", "bmic"}, {"driver", "nvme"}, {"pci", "0000:a1:00.0"}, {"host", 9},
                         {"node", "none"}, {"nvme", {{"index", 0}, {"model", "NVME MODEL"}}}};
  return nlohmann::json({{"controllers", {array, hba, nvme}}}).dump();
}

struct Adapters {
  std::string array, csmi, nvme;
};

Adapters adapters() {
  Common::list<std::string> arrays, csmi, nvme, other;
  testsupport::AllowListPredicate predicate;
  Interface::SysMod::Discovery::DiscoverStorageAdapters(arrays, csmi, nvme, other, predicate);
  return {arrays.empty() ? "" : arrays.front(), csmi.empty() ? "" : csmi.front(), nvme.empty() ? "" : nvme.front()};
}

std::string firstDrive(const std::string& controller, bool csmi = false) {
  Interface::SysMod::Discovery::DeviceHandleMap devices;
  if (csmi) Interface::SysMod::Discovery::DiscoverCSMIPhysicalDevices(controller, devices);
  else Interface::SysMod::Discovery::DiscoverUnmaskedPhysicalDevices(controller, devices);
  for (auto it = devices.begin(); it != devices.end(); ++it)
    if (!it->second.empty()) return it->second.front();
  return std::string();
}

TEST(EmulatedFrames, DeviceCommandsOfEachFamily) {
  BmicMachine machine(devicesMachine());
  const Adapters found = adapters();
  ASSERT_FALSE(found.array.empty());
  ASSERT_FALSE(found.csmi.empty());
  ASSERT_FALSE(found.nvme.empty());
  const std::string drive = firstDrive(found.array);
  ASSERT_FALSE(drive.empty());
  auto& log = machine.firmware().log();

  // SCSI: the unit serial number page of the drive, by CISS pass-through to its LUN.
  machine.firmware().clearLog();
  ConcreteSCSIDevice scsi(drive);
  _VPD_PAGE_80 page{};
  VPDPage80 serial(page);
  EXPECT_TRUE(serial(scsi));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(testsupport::hexOf(log[0].cdb), "12 01 80 00 FF 00");
  EXPECT_EQ(testsupport::hexOf(std::vector<uint8_t>(log[0].lun.begin(), log[0].lun.end())),
            "00 00 00 00 00 00 05 01");

  // ATA through SAT: IDENTIFY DEVICE as ATA PASS-THROUGH (16).
  machine.firmware().clearLog();
  ConcreteATADevice ata(drive);
  ATAIdentify identify;
  EXPECT_TRUE(identify(ata));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(testsupport::hexOf(log[0].cdb), "85 09 2E 00 00 00 01 00 00 00 00 00 00 00 EC 00");

  // NVMe: IDENTIFY CONTROLLER (opcode 06h, CNS 1, 4096 bytes) on the admin ioctl.
  machine.firmware().clearLog();
  ConcreteNVMEDevice nvme(found.nvme);
  NVMEIdentifyController controller;
  EXPECT_TRUE(controller(nvme));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].request, 0xC0484E41u);
  ASSERT_EQ(log[0].header.size(), 72u);
  EXPECT_EQ(log[0].header[0], 0x06);
  EXPECT_EQ(testsupport::hexOf(std::vector<uint8_t>(log[0].header.begin() + 36, log[0].header.begin() + 44)),
            "00 10 00 00 01 00 00 00");  // data length 4096, CDW10 = CNS 1

  // CSMI: pause, then resume, addressed to a drive behind the adapter.
  const std::string csmiDrive = firstDrive(found.csmi, true);
  ASSERT_FALSE(csmiDrive.empty());
  machine.firmware().clearLog();
  ConcreteCSMIDevice csmi(csmiDrive);
  CSMIPauseResumeActivity pause(true), resume(false);
  EXPECT_TRUE(pause(csmi));
  EXPECT_TRUE(resume(csmi));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].request, 0xCC770031u);
  EXPECT_EQ(log[1].request, 0xCC770032u);
  ASSERT_GE(log[0].header.size(), 28u);
  EXPECT_EQ(testsupport::hexOf(std::vector<uint8_t>(log[0].header.begin() + 20, log[0].header.begin() + 28)),
            "50 00 C5 00 12 34 56 78");  // the drive's SAS address after the 20-byte header
}

}  // namespace emulated_frames_test

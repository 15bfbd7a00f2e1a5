// The BMIC templates by addressing form, sent from the handle discovery
// makes to the machine's emulated controller: the command block it
// received, as hex literals; the Out data of a write arrives whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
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

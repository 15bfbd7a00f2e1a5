// The emulated firmware's answers to pass-through frames: SAS management
// requests to an expander (SMP), ATA commands to a SATA drive (STP) and NVMe
// admin commands to an NVMe drive, from the controller's description:
//   "expanders": [{"sasAddress", "phys", "changeCount",
//                  "attached": [{"phy", "deviceType", "sasAddress", "phyIdentifier"}]}]
//   drives: "interface" 3 (SATA) or "nvme": true, with "serial", "firmware",
//   "model", "blocks", "blockSize" and (NVMe) "pciVendor".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace emulator::zorvath {

struct Controller;

struct PassThroughReply {
  uint8_t status = 0;  // firmware status of the frame
  // SMP: the response frame. STP: the device-to-host register FIS.
  std::vector<uint8_t> response;
  // STP and NVMe: the data read from the device.
  std::vector<uint8_t> data;
};

// frame: the 64 meaningful frame bytes. request: the SMP request frame.
PassThroughReply answerSmp(const Controller& ctrl, const uint8_t* frame,
                           const std::vector<uint8_t>& request);
PassThroughReply answerStp(const Controller& ctrl, const uint8_t* frame);
// command: the NVMe submission entry (64 bytes; shorter ones read as zeros).
PassThroughReply answerNvme(const Controller& ctrl, const uint8_t* frame,
                            const std::vector<uint8_t>& command);

}  // namespace emulator::zorvath

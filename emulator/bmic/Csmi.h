// The CSMI control node /dev/hbx2ctl: one node for every host bus adapter
// of the machine, the adapter chosen by the controller number in each
// request's header (the adapters with "csmi" in description order). A
// number no adapter has gets return code 3 (invalid parameter), never a
// busy errno. SSP pass-through runs its command on the end device of the
// destination SAS address; SMP pass-through goes to the expander of that
// address.
#pragma once

#include <cstdint>

#include "emulator/bmic/Command.h"
#include "emulator/machine/Family.h"

namespace emulator::bmic {

namespace csmi {
inline constexpr std::uint32_t kGetDriverInfo = 0xCC770001, kGetConfig = 0xCC770002,
                               kGetStatus = 0xCC770003, kGetPhyInfo = 0xCC770014,
                               kSmp = 0xCC770017, kSsp = 0xCC770018, kPause = 0xCC770031,
                               kResume = 0xCC770032;
// Header: controller number 0, length 4, return code 8, timeout 12, direction 16.
inline constexpr std::size_t kHeader = 20;
// The published structures after the header (offsets within them).
inline constexpr std::size_t kDriverInfoSize = 174, kDriverName = 0, kDriverDescription = 81,
                             kDriverVersion = 162;
inline constexpr std::size_t kConfigSize = 180, kConfigSlot = 16, kConfigBus = 20,
                             kConfigDevice = 21, kConfigFunction = 22, kConfigSerial = 52,
                             kConfigFirmware = 134, kConfigBios = 142;
inline constexpr std::size_t kStatusSize = 36;
inline constexpr std::size_t kPhyInfoSize = 2072, kSmpSize = 2084, kSspOverhead = 360,
                             kPauseSize = 92;
inline constexpr std::uint32_t kInvalidParameter = 3;
}  // namespace csmi

Rows csmiRows();

class CsmiNode : public NodeHandler {
 public:
  explicit CsmiNode(FirmwareRunner& runner) : runner_(runner) {}
  int ioctl(Machine& m, unsigned long request, void* arg) override;

 private:
  int ssp(Machine& m, std::size_t index, const Controller& c, std::uint8_t* b, std::size_t size,
          ReceivedFrame record);
  int smp(Machine& m, std::size_t index, const Controller& c, std::uint8_t* b, ReceivedFrame record);
  FirmwareRunner& runner_;
};

}  // namespace emulator::bmic

// The devices behind one controller, found from its handle: the physical
// devices (drives, tapes, expanders, enclosure processors, external array
// controllers) and the logical devices. Each device found is delivered as a
// new handle string; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/sys/CSMICommandHandler.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"

namespace Core {
namespace SysMod {

// One device found by a CSMI walk (20 bytes, as the walk records it).
struct CSMIPhysicalDeviceInfo {
  uint8_t kind = 0;  // 0x10 end device, 0x1D enclosure processor, 0x20/0x30 expander
  uint8_t phyIdentifier = 0;
  uint8_t sasAddress[8] = {};
  uint8_t parentPhyIdentifier = 0;
  uint8_t parentSasAddress[8] = {};
  uint8_t phyIndex = 0;
};

}  // namespace SysMod
}  // namespace Core

namespace Interface {
namespace SysMod {
namespace Discovery {

enum EnPhysicalDeviceType : uint16_t {
  PHYSICAL_DRIVE = 0,
  TAPE_DRIVE = 1,
  EXPANDER = 5,
  SEP = 6,
  EXTERNAL_ARRAY_CONTROLLER = 7,
};

using DeviceHandleMap = Common::map<uint16_t, Common::list<std::string>>;
using CSMIDeviceMap = Common::map<uint64_t, Core::SysMod::CSMIPhysicalDeviceInfo>;

uint32_t DiscoverUnmaskedPhysicalDevices(const std::string& controller, DeviceHandleMap& devices);
uint32_t DiscoverVantleArrayPhysicalDevices(const std::string& controller,
                                            DeviceHandleMap& devices);
uint32_t DiscoverCSMIPhysicalDevices(const std::string& controller, DeviceHandleMap& devices);
// entity: a 64-byte PHY entity of the PHY information layout, or null.
void ProcessCSMIEndDevice(Core::SysMod::CSMICommandHandler& handler,
                          Core::SysMod::OpenDeviceNode& node, const uint8_t* entity,
                          bool behindExpander, const Core::SysMod::CSMIAddress& parent,
                          CSMIDeviceMap& records, uint8_t phyIndex);
void ProcessCSMIExpander(Core::SysMod::CSMICommandHandler& handler,
                         Core::SysMod::OpenDeviceNode& node, const uint8_t* entity,
                         bool behindExpander, const Core::SysMod::CSMIAddress& parent,
                         CSMIDeviceMap& records, uint8_t phyIndex);
// The SAS-address bytes read as one host-order integer.
uint64_t AddressUniqueID(const Core::SysMod::CSMIPhysicalDeviceInfo& info);
bool DiscoverMaskedPhysicalDevice(const std::string& controller, uint16_t driveNumber,
                                  EnPhysicalDeviceType kind, Common::list<std::string>& devices);

// Returns the number of entries the controller listed (0 on any failure).
uint32_t DiscoverUnmaskedLogicalDevices(const std::string& controller,
                                        Common::list<std::string>& external,
                                        Common::map<uint16_t, std::string>& local);
// 1 when a handle was added, 0 when the number is already in the map.
uint32_t DiscoverMaskedLogicalDevice(const std::string& controller, uint16_t number,
                                     Common::map<uint16_t, std::string>& local);

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface

// The rows of the property words that "/cx show <word>" shows as blocks of
// several rows, or that need several controller-data reads.
#pragma once

#include <cstdint>
#include <vector>

#include "tolmar/processors/ctrlshow/PropertyBlockTexts.h"

namespace tolmar {

class Adapter;
class Controller;

// What the blocks need to know of the controller and the command.
struct BlockContext {
  Adapter* adapter = nullptr;
  const uint8_t* ctrlInfo = nullptr;  // the 2488-byte controller information
  int32_t oemCode = 0;                // as the controller answers it
  bool oem3Wording = false;           // the alternative wording is in force
  bool textOutput = true;             // the command prints text tables
};

// A capability the controller lacks is a failure of its own code, never a
// row in the shape of a shown value.
inline constexpr int32_t kBlockCapabilityMissing = -1;

std::vector<BlockRow> protectionInfoRows(const BlockContext& context);
std::vector<BlockRow> bootDriveRows(const BlockContext& context);
std::vector<BlockRow> patrolReadRows(const BlockContext& context);
std::vector<BlockRow> biosRows(const BlockContext& context);
std::vector<BlockRow> consistencyCheckRows(const BlockContext& context);
std::vector<BlockRow> driveFailureEventRows(const BlockContext& context);

std::vector<BlockRow> personalityRows(const BlockContext& context);
// "autoconfig" (autoPdCache false) and "autopdcache" share one block.
std::vector<BlockRow> autoConfigRows(const BlockContext& context, bool autoPdCache);
std::vector<BlockRow> hostLedManagementRows(const BlockContext& context);
std::vector<BlockRow> backplaneRows(const BlockContext& context);
std::vector<BlockRow> temperatureRows(const BlockContext& context);
std::vector<BlockRow> pciAddressRows(const BlockContext& context, Controller* controller);

// The controller's power draw in milliwatts (DCMD 0x01170300); the status.
int32_t readPowerDraw(Controller* controller, uint16_t* milliwatts);

}  // namespace tolmar

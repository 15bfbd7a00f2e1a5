// The command trace: one line before and one after each command that
// passes the OS access layer, so that a debug log shows the controller
// traffic in order. Senders ask CheckCommandLogActive first, so that no
// text is built while nobody listens.
#pragma once

#include <cstdint>

#include "velkor/tavor/sys/BMICRequest.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Core {
namespace SysMod {

bool CheckCommandLogActive();

void BeginLogBMICCommand(const Interface::SysMod::Command::BMICRequest* request);
void EndLogBMICCommand(bool result, const Interface::SysMod::Command::BMICRequest* request,
                       uint32_t lowLevelStatus);
void BeginLogSCSICommand(const Interface::SysMod::Command::SCSIRequest* request);
void EndLogSCSICommand(bool result, const Interface::SysMod::Command::SCSIRequest* request);
void BeginLogPTSCSICommand(Interface::SysMod::Command::EnTransferType direction, const uint8_t* cdb,
                           uint32_t cdbLength, uint32_t dataSize, uint32_t senseSize);
void EndLogPTSCSICommand(bool result, const uint8_t* cdb, uint32_t cdbLength, uint32_t dataSize,
                         uint32_t lowLevelCode);
void BeginLogPTCSMICommand(uint8_t phyIdentifier, const uint8_t* sasAddress,
                           Interface::SysMod::Command::EnTransferType direction,
                           const uint8_t* cdb, uint32_t cdbLength, uint32_t dataLength,
                           uint32_t senseSize);
void EndLogPTCSMICommand(bool result, const uint8_t* cdb, uint32_t cdbLength, uint32_t dataLength,
                         uint8_t scsiStatus, uint32_t lowLevelCode);

}  // namespace SysMod
}  // namespace Core

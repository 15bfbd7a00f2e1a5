// The first family's driver seen from the second line's library: the node
// /dev/kel<N> of an adapter, its firmware interface blocks, its virtual
// SCSI address and revision, and raw SCSI request blocks.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/FMItem.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Core {
namespace SysMod {

constexpr int kSendFib = 0x42008;
constexpr int kSendRawSrb = 0x4204C;
constexpr int kMiniportRevCheck = 0x420EC;
constexpr std::size_t kFibSize = 2048;

// A 2048-byte firmware interface block; the answer overwrites its data area.
struct _FIB2 {
  uint8_t bytes[kFibSize];
};

// The node of the adapter whose PCI directory is given ("/dev/kel" and the
// number of kelraid hosts before its own). Made when it is missing; a node
// of another device number is made again. True when the node is there.
bool GetKELNodeName(FMDirectory& directory, std::string& node);
// Fields 21 and 24 (the adapter's virtual SCSI address) and 13 (the
// driver's revision); true when the address was found.
bool GetSISAdapterInfo(HandleFields& fields);
bool SendFIB2(OpenDeviceNode& node, _FIB2* fib, uint32_t& error);
// True when the driver executed the request and its SRB status says the
// request completed; the SCSI status is the device's. error: the errno, or
// a non-zero SRB status of a request the driver could not complete.
bool SendVELKSCSIPassthrough(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t lun,
                             uint32_t cdbLength, const uint8_t* cdb, uint32_t& transferred,
                             uint8_t* data, uint32_t dataLength,
                             Interface::SysMod::Command::EnTransferType direction,
                             uint32_t& senseLength, uint8_t* sense, uint32_t senseCapacity,
                             uint8_t& scsiStatus, uint8_t& srbStatus, uint32_t& error);

}  // namespace SysMod
}  // namespace Core

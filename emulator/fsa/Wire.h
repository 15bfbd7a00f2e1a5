// The first family's wire: the driver's ioctl numbers, the firmware
// interface block (FIB) header, the commands the firmware answers and the
// status words it writes, with little-endian accessors for the frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/ByteView.h"

namespace emulator::fsa {

// Driver requests on /dev/kel<N> (raw numbers, as the programs pass them).
inline constexpr unsigned long kSendFib = 0x42008;          // 512-byte FIB, answered in place
inline constexpr unsigned long kSendLargeFib = 0x42168;     // 2048-byte FIB (sender size in the header)
inline constexpr unsigned long kSendRawSrb = 0x4204C;       // SCSI request block (to a carried controller)
inline constexpr unsigned long kMiniportRevCheck = 0x420EC; // 12 bytes {4, revision, build}
inline constexpr unsigned long kPciInfo = 0x4211C;          // 8 bytes: bus, slot
inline constexpr unsigned long kVersionStatus = 0x42164;    // 144 bytes
inline constexpr unsigned long kHbaInfo = 0x42198;          // 208-byte host bus adapter record
inline constexpr unsigned long kOpenAifChannel = 0x420D0;   // u64 channel handle out
inline constexpr unsigned long kNextAif = 0x420D4;          // {u32 handle, u32 wait, pointer}
inline constexpr unsigned long kCloseAifChannel = 0x420D8;  // the handle value

inline constexpr std::size_t kFibHeader = 32;
inline constexpr std::size_t kSmallFib = 512;
inline constexpr std::size_t kLargeFib = 2048;
inline constexpr std::size_t kHbaInfoSize = 208;
inline constexpr std::size_t kVersionStatusSize = 144;
inline constexpr std::size_t kAifSize = 512;

// FIB header fields.
inline constexpr std::size_t kFibXferState = 0;
inline constexpr std::size_t kFibCommand = 4;
inline constexpr std::size_t kFibStructType = 6;
inline constexpr std::size_t kFibSize = 8;
inline constexpr std::size_t kFibSenderSize = 10;

// FIB commands.
enum FibCommand : std::uint32_t {
  kFibContainerCommand = 500,
  kFibAifRequest = 700,
  kFibCheckRevision = 701,
  kFibAdapterInfo = 703,
  kFibIsAdapterPaused = 704,
  kFibSupplementInfo = 706,
  kFibSupplementInfoExt = 707,
  kFibConnectorMap = 708,
  kFibEnvironmentInfo = 803,
  kFibPcbaSerial = 906,
  kFibLargeTransfer = 907,
  kFibObsi = 916,
};

// Container-command VM commands (data word 0 of FIB 500).
enum VmCommand : std::uint32_t {
  kVmContainerConfig = 2,  // KM_ContainerConfig: container commands (CT code at data word 1)
  kVmIoctl = 3,            // KM_Ioctl: device commands (control command at data word 4)
  kVmDynAdapterProps = 25, // KM_GetDynAdapProps
  kVmPerformanceParameters = 28,  // KM_GetSPMParameters
};

// Container commands (VM 2) the open sends.
enum ContainerCode : std::uint32_t {
  kCtGetContainerCount = 4,
  kCtGetScsiMethod = 64,
  kCtContainerOptions = 73,
  kCtGetMiscStatus = 87,
  kCtAlarmGetState = 190,
  kCtGetEeOemId = 193,
  kCtContainerOptions500 = 217,
  kCtGetRaid6Options500 = 219,
};

// Device control commands (VM 3).
enum ControlCommand : std::uint32_t {
  kCcGetBusInfo = 9,
  kCcEnhancedGetBusInfo = 12,
};

// Status words the firmware writes.
inline constexpr std::uint32_t kStOk = 0;
inline constexpr std::uint32_t kStFailed = 5;       // device command failed / not supported (72)
inline constexpr std::uint32_t kStInvalid = 22;     // a malformed request (7, bad parameter)
inline constexpr std::uint32_t kStNotSupported = 10004;  // ST_NOTSUPP
inline constexpr std::uint32_t kCtNotSupported = 226;    // a container command's "not supported"
inline constexpr std::uint32_t kCtAnswerComplete = 0xFFFFFFFFu;  // transfer handle of a single answer

// Command statuses the open's container commands count as success.
inline constexpr std::uint32_t kCtOptionsOk = 192;
inline constexpr std::uint32_t kCtMiscStatusOk = 205;
inline constexpr std::uint32_t kCtOk = 218;
inline constexpr std::uint32_t kCtAlarmOk = 1;

// A little-endian field of a frame, read bounds-checked: a field that does
// not lie wholly inside the bytes reads as 0.
inline std::uint32_t le32(common::ByteView bytes, std::size_t at) { return bytes.u32le(at).value_or(0); }
inline std::uint16_t le16(common::ByteView bytes, std::size_t at) { return bytes.u16le(at).value_or(0); }
// Little-endian fields written bounds-checked: a field that does not fit
// inside the buffer is not written.
inline void put16(common::ByteWriter out, std::size_t at, std::uint32_t v) { out.u16le(at, static_cast<std::uint16_t>(v)); }
inline void put32(common::ByteWriter out, std::size_t at, std::uint32_t v) { out.u32le(at, v); }
inline void put64(common::ByteWriter out, std::size_t at, std::uint64_t v) { out.u64le(at, v); }
// At most `room` bytes of the source at `at` (the field's rest stays as it is).
inline void putBytes(common::ByteWriter out, std::size_t at, common::ByteView source, std::size_t room) {
  out.bytes(at, source.within(0, room));
}

}  // namespace emulator::fsa

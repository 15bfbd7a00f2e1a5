// One ATA command to a SATA drive behind the adapter: the caller's task
// file wrapped in a SCSI ATA PASS-THROUGH block (16-byte 0x85 for 48-bit
// commands, 12-byte 0xA1 otherwise), sent as inner command 908 through the
// large-transfer path; the reply gives back the registers, sense data and
// read data.
//
// Commands that only read (identify, reads of sectors, SMART and logs,
// power-mode check) run on any handle; every other command can change the drive and
// needs write access (122).
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kAtaPassThruInner = 908;
inline constexpr unsigned kAtaRequestHeader = 52;
inline constexpr unsigned kAtaReplyData = 68;

// 13 register bytes and the 48-bit flag. 48-bit: features, features
// (previous), count, count (previous), LBA low, low (previous), LBA mid, mid
// (previous), LBA high, high (previous), device, command, control. 28-bit:
// features, count, LBA low, mid, high, device, command, control.
struct FSA_ATA_TASK_FILE {
  std::array<uint8_t, 13> reg{};
  uint32_t extended = 0;
};

enum FsaAtaTransfer : uint32_t { kAtaNoData = 0, kAtaDataIn = 1, kAtaDataOut = 2 };

// The SAT command block the task file becomes (16 or 12 bytes used).
std::array<uint8_t, 16> FsaAtaCommandBlock(const FSA_ATA_TASK_FILE& taskFile, uint32_t protocol, bool dataIn,
                                           uint32_t transferLength);

FSA_STATUS FsaSendATACommand(FsaHandle handle, const FSA_STORAGE_DEVICE* drive, FSA_ATA_TASK_FILE* taskFile,
                             uint32_t protocol, uint32_t transferType, uint32_t transferLength, uint8_t* data,
                             uint32_t* dataLength, uint32_t* senseLength, uint8_t* sense, uint32_t senseBufferLength,
                             uint32_t* completion, uint32_t* statusWord);

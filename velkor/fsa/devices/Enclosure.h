// Enclosure management: requests to the controller's enclosure processors
// (SES-2 and SAF-TE) through FIB 500 with VM command 12; long answers come
// back in continuation FIBs.
//
// Offers:
//   FSA_ENCLOSURE_MGT      the caller's request record
//   FsaEnclosureMgt        the public call: data movement chosen from the
//                          sub-command, the per-request write-access test,
//                          answer words copied back (functions 7 and 9)
//   ECM_SendReceiveFIB     one enclosure request with its answer
//   ECM_CheckError         enclosure status -> FSA status
//   ECM_GetOwnerAdapterHandle
//   kEcm...                function and sub-command codes
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kVmEnclosureMgt = 12;  // KM_EnclosureMgt

inline constexpr uint32_t FSA_ECM_GET_EMP_COUNT = 1;
inline constexpr uint32_t FSA_ECM_ENCLOSURE_OP = 2;
inline constexpr uint32_t kEcmSafteSlotOp = 3;
inline constexpr uint32_t FSA_ECM_GET_EMP_INFO = 7;
inline constexpr uint32_t kEcmDriveSlot = 9;
inline constexpr uint32_t kEcmSesPages = 100;

inline constexpr uint32_t kEcmAlarmOn = 256;
inline constexpr uint32_t kEcmAlarmOff = 257;
inline constexpr uint32_t kEcmReadConfig = 0x240;  // 168 bytes
inline constexpr uint32_t kEcmReadStatus = 0x280;  // 908 bytes
inline constexpr uint32_t FSA_ECM_SUB_ENCL_IDENTIFY = 0x285;
inline constexpr uint32_t kEcmIdentifyOff = 0x286;
inline constexpr uint32_t kEcmSlotIdentifyOn = 0x402;
inline constexpr uint32_t kEcmSlotIdentifyOff = 0x403;
inline constexpr uint32_t kEcmReadSlotTable = 0x483;  // 908 bytes
inline constexpr uint32_t kEcmSendPage = 0x2000;
inline constexpr uint32_t kEcmReceivePage = 0x2002;

inline constexpr uint32_t kEcmSes2Marker = 80;  // parameter 4 of an EMP's information
inline constexpr unsigned kEcmInlineSize = 908;
inline constexpr unsigned kEcmConfigSize = 168;
inline constexpr unsigned kEcmMaxData = 1984;
inline constexpr size_t kEcmConfigSerialOffset = 72;

struct FSA_ENCLOSURE_MGT {
  uint32_t functionCode = 0;
  uint32_t subCommand = 0;
  std::array<uint32_t, 5> parameters{};
  uint32_t dataLength = 0;
  uint32_t transferKind = 0;
  void* buffer = nullptr;                            // the caller's data
  std::array<uint8_t, kEcmInlineSize> inlineData{};  // the inline area
};

FSA_STATUS FsaEnclosureMgt(FsaHandle handle, FSA_ENCLOSURE_MGT* request);
FSA_STATUS ECM_SendReceiveFIB(FsaHandle handle, uint32_t requestWord, uint32_t* p1, uint32_t* p2,
                              uint32_t* p3, uint32_t* p4, uint32_t* p5, const void* writeData,
                              unsigned writeLength, void* readBuffer, unsigned readLength, int raise);
FSA_STATUS ECM_CheckError(uint32_t enclosureStatus, int raise);
FsaHandle ECM_GetOwnerAdapterHandle(FSAAPI_CONTEXT* context, uint32_t enclosure, uint32_t slot);

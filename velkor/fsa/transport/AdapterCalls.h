// Small calls on an open adapter and the translations between firmware
// codes and interface codes.
//
// Offers:
//   FsaIsAdapterPaused          FIB 704 (a failed send raises its status)
//   FsaIsRunningAsServer        0
//   FsaGetConnectorMapSize/Map  the map the open read (access 0-6, else 123)
//   FsaPauseResumeIoStatus(Ex)  129 while this handle paused I/O, else 299
//   FsaGetDriveLetterUsage(Ex), FsaNTLinkForContainer,
//   FsaLinkForContainerExInternal   514: not on this system
//   TranslatePLATtoAT, TranslateAdapterTypeToText, TranslateFwBusTypeToFsaChannel,
//   TranslateFwDevTypeToFsaDevType
//   FsaApiGet{Bus,Target,Lun}FromDeviceHandle, FsaApiGetDevtFromBLT  the two
//                               device-handle layouts (wide when supplement
//                               feature bit 21 is set)
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

int FsaIsAdapterPaused(FSAAPI_CONTEXT* context);
int FsaIsRunningAsServer();

FSA_STATUS FsaGetConnectorMapSize(FsaHandle handle, unsigned* size);
FSA_STATUS FsaGetConnectorMap(FsaHandle handle, void* buffer);
FSA_STATUS FsaPauseResumeIoStatus(FsaHandle handle, int* status);
FSA_STATUS FsaPauseResumeIoStatusEx(FsaHandle handle, int index, int* status);
FSA_STATUS FsaGetDriveLetterUsage(FsaHandle handle, int* usage);
FSA_STATUS FsaGetDriveLetterUsageEx(FsaHandle handle, int index, int* usage);
FSA_STATUS FsaNTLinkForContainer(FsaHandle handle, int operation, uint64_t argument1,
                                 uint64_t argument2);
FSA_STATUS FsaLinkForContainerExInternal(FsaHandle handle, int serial, int operation,
                                         uint64_t argument1, uint64_t argument2);

using FSA_ADAPTER_TYPE = uint32_t;
FSA_ADAPTER_TYPE TranslatePLATtoAT(unsigned platform, unsigned oem);
// At most 20 characters and a terminator (text holds 21).
void TranslateAdapterTypeToText(FSA_ADAPTER_TYPE type, unsigned oem, wchar_t* text);
unsigned TranslateFwBusTypeToFsaChannel(unsigned busType);
unsigned TranslateFwDevTypeToFsaDevType(unsigned devType);

unsigned FsaApiGetBusFromDeviceHandle(const FSAAPI_CONTEXT* context, int handle);
unsigned FsaApiGetTargetFromDeviceHandle(const FSAAPI_CONTEXT* context, int handle);
unsigned FsaApiGetLunFromDeviceHandle(const FSAAPI_CONTEXT* context, int handle);
int FsaApiGetDevtFromBLT(const FSAAPI_CONTEXT* context, int bus, int target, int lun);

// Opening and closing an adapter: the node opened read-write, the lock file
// for a read-write open, the revisions checked, everything the adapter says
// about itself read into the general-information record; the close (and a
// failed open) undo all of it.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

using FSA_CONNECTION_TYPE = int32_t;
using FSA_PASSWORD_CALLBACK_A = int (*)(char* user, char* password, void* data);
using FSA_PASSWORD_CALLBACK_W = int (*)(wchar_t* user, wchar_t* password, void* data);

// Set by every FsaOpenAdapter2A from its last argument.
extern uint8_t fsaDisableAifThread;

FSA_STATUS FsaOpenAdapter2A(const char* name, const char* domain, int clientBuild, int access,
                            int connectionType, FSA_PASSWORD_CALLBACK_A callback, void* callbackData,
                            FsaHandle* handleOut, uint64_t* secondOut, int disableEventThread);
FSA_STATUS FsaOpenAdapter2W(const wchar_t* name, const wchar_t* domain, int clientBuild, int access,
                            FSA_CONNECTION_TYPE connectionType, FSA_PASSWORD_CALLBACK_W callback,
                            void* callbackData, FsaHandle* handleOut, uint64_t* secondOut);
FSA_STATUS FsaOpenAdapterA(const char* name, const char* domain, int clientBuild, int access,
                           FsaHandle* handleOut, uint64_t* secondOut);
FSA_STATUS FsaOpenAdapterW(const wchar_t* name, const wchar_t* domain, int clientBuild, int access,
                           FsaHandle* handleOut, uint64_t* secondOut);
FSA_STATUS FsaCloseAdapter(FsaHandle handle);

// component 1 the application, 4 this interface, 7 the adapter firmware.
bool RevCheckCompatibility(int component, uint32_t build);

// The OS layer's part: 1 opened, 0 no adapter there, or raises.
int faos_OpenChannelToAdapter(FSAAPI_CONTEXT* context, const wchar_t* adapterName);
void faos_CloseChannelToAdapter(FSAAPI_CONTEXT* context);
FSA_STATUS faos_CheckDriverCompatibility(FSAAPI_CONTEXT* context);

// The adapter name split into adapter, server and domain (upper case): 1, or
// 233 for a name of 1035 characters or more. "adapter", "server\adapter"
// and "\\server\adapter" are understood.
FSA_STATUS FsaParseAdapterName(const wchar_t* name, wchar_t* adapter, wchar_t* server, wchar_t* domain);

// The statuses of the open that the back end retries and accepts.
inline constexpr FSA_STATUS kFsaOpenPaused = 301;
inline constexpr FSA_STATUS kFsaNoClusterPartner = 418;

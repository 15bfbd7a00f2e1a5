// The process-wide memory, kept per storage adapter, of the answers to BMIC
// and SCSI reads and of the adapter discovery. Every request of the concrete
// command targets passes through one of the Process* entry points, which
// answer a read from memory or pass the request to the OS access layer.
// Off when the program starts: then everything passes straight through.
//
// What is remembered: only answers the device delivered cleanly (SCSI status
// GOOD, command status 0, 2 or 3); media reads and the key and encryption
// opcodes never. What empties an adapter's memory: any request to it that is
// not a read (BMIC, SCSI, CSMI, the rescan message), switching it off, and
// switching the whole cache on or off.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/sys/BMICRequest.h"
#include "velkor/tavor/sys/Discovery.h"
#include "velkor/tavor/sys/Requests.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Interface::CommandMod {

// Global switches.
bool GetCommandCacheState();
// A change drops every adapter's entry; switching off also resets the
// default flag.
void SetCommandCacheState(bool enabled);
bool GetDefaultCacheFlag();
void SetDefaultCacheFlag(bool enabled);

// Per adapter, found by the unique key its handle carries.
bool IsValidDeviceHandle(const std::string& handle);
bool GetCacheStateForDevice(const std::string& handle);
bool GetCacheHasContentsForDevice(const std::string& handle);
void SetCacheStateForDevice(const std::string& handle, bool enabled);
void ClearCacheContentsForDevice(const std::string& handle);
void EmptyCacheFor(const std::string& handle);
void InsertCacheState(const std::string& handle);
void ClearModRootCache();

// Command entry points: the OS access layer's answer, or true for an answer
// from memory.
bool ProcessBMICCommand(const std::string& handle, SysMod::Command::BMICRequest& request,
                        bool passThrough, bool noCache);
bool ProcessSCSICommand(const std::string& handle, SysMod::Command::SCSIRequest& request,
                        bool passThrough, bool noCache);
bool ProcessCSMICommand(const std::string& handle, SysMod::Command::CSMIRequest& request);
bool ProcessRegNewDisk(const std::string& handle);

// Discovery entry point: with the cache on, the first discovery is kept and
// its array controllers are registered.
int32_t ProcessStorageAdapterIterator(Common::list<std::string>& arrayControllers,
                                      Common::list<std::string>& csmiAdapters,
                                      Common::list<std::string>& nvmeDevices,
                                      Common::list<std::string>& otherAdapters,
                                      SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate);

// The opcodes whose answers are never kept: media data and key material.
bool isUncachedBMICOpcode(uint8_t opcode);
bool isUncachedSCSIOpcode(uint8_t opcode);

}  // namespace Interface::CommandMod

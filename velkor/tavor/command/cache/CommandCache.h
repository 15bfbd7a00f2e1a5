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
#include "velkor/tavor/sys/DeviceDiscovery.h"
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
// The other requests always reach the device; each may change it, so each
// first empties what its adapter remembers.
bool ProcessATACommand(const std::string& handle, SysMod::Command::ATARequest& request,
                       bool passThrough, bool noCache);
bool ProcessNVMECommand(const std::string& handle, SysMod::Command::NVMERequest& request);
bool ProcessCSMICommand(const std::string& handle, SysMod::Command::CSMIRequest& request);
bool ProcessSMPCommand(const std::string& handle, SysMod::Command::SMPRequest& request);
bool ProcessLogicalIOCommand(const std::string& handle, SysMod::Command::LogicalIORequest& request);
bool ProcessRegNewDisk(const std::string& handle);

// Discovery entry point: with the cache on, the first discovery is kept and
// its array controllers are registered.
int32_t ProcessStorageAdapterIterator(Common::list<std::string>& arrayControllers,
                                      Common::list<std::string>& csmiAdapters,
                                      Common::list<std::string>& nvmeDevices,
                                      Common::list<std::string>& otherAdapters,
                                      SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate);

// Device discoveries below a controller: with the adapter's cache on, the
// first answer is kept until the adapter's memory is emptied.
uint32_t ProcessPhysicalDeviceIterator(const std::string& handle,
                                       SysMod::Discovery::DeviceHandleMap& devices);
uint32_t ProcessLogicalDeviceIterator(const std::string& handle, Common::list<std::string>& external,
                                      Common::map<uint16_t, std::string>& local);
// The operating system's volumes of a device, kept like the lists above.
uint32_t ProcessStorageVolumeIterator(const std::string& handle, Common::list<std::string>& volumes);
bool ProcessMaskedPhysicalDevice(const std::string& handle, uint16_t index,
                                 SysMod::Discovery::EnPhysicalDeviceType type,
                                 Common::list<std::string>& devices);
uint32_t ProcessMaskedLogicalDevice(const std::string& handle, uint16_t index,
                                    Common::map<uint16_t, std::string>& local);

// The opcodes whose answers are never kept: media data and key material.
bool isUncachedBMICOpcode(uint8_t opcode);
bool isUncachedSCSIOpcode(uint8_t opcode);

}  // namespace Interface::CommandMod

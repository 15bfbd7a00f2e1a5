// PHY error logs: the controller's own PHYs, and the log pages of SATA and
// SAS drives (SATA PHY event counters; SAS protocol-specific port page).
#pragma once

#include "velkor/support/Buffer.h"
#include "velkor/support/Ret.h"

class Adapter;
class PhysicalDevice;
class SASPhy;

namespace velkor::cli {

// The log page of the last drive read, and whether all drives are printed
// (each drive's output then ends with a separator line).
extern Buffer phyErrorReadData;
extern bool allDevices;

void displayControllerPHYLogBanner(const Adapter* adapter);
void displayControllerPHYInfo(const SASPhy* phy);
void displayControllerLinkErrorInfo(const Adapter* adapter, unsigned phy);
void printHardDriveInformation(const PhysicalDevice* drive);
// Print phyErrorReadData as the log page of the drive. The SAS printer
// returns false when a parameter's protocol identifier is invalid.
void printSATAPhyErrorLog(const PhysicalDevice* drive);
bool printSASPhyErrorLog(const PhysicalDevice* drive);
// One protocol-specific port log parameter; length is what remains of the
// returned data from its start.
void printSasProtocolSpecificData(const unsigned char* parameter, size_t length);

const char* getDescFromID(unsigned id);
char* getAttachedDeviceTypeString(unsigned code, char* buffer);
char* getAttachedDeviceReasonString(unsigned code, char* buffer);

// Read a drive's PHY log page through its pass-through and print it: the
// SATA PHY event counters (ATA READ LOG EXT, log 11h) or the SAS
// protocol-specific port page (LOG SENSE 18h). Ret -9 when the drive
// answered with a SCSI status (nothing printed), otherwise the
// pass-through's result.
Ret getSATAPhyErrorLog(PhysicalDevice* drive, bool all);
Ret getSASPhyErrorLog(PhysicalDevice* drive, bool all);

// The command blocks that read the two log pages.
Buffer sataPhyEventCounterCdb();
Buffer sasProtocolPortPageCdb();

}  // namespace velkor::cli

// The block of one physical device in the configuration listing, and the
// small drive texts and checks that commands share with it.
#pragma once

#include <string>

class Adapter;
class HardDrive;
class KestlibPlugin;
class PhysicalDevice;

namespace velkor::cli {

// The device block: state, location, identity, capacity, cache, S.M.A.R.T.,
// power, temperature, encryption and sanitize details, phys and error
// counters. A negative number shows the device's own number. The only change
// to the model is the rebuilt WWN text of the device.
void printPhysicalDevice(Adapter* adapter, PhysicalDevice* device, int number);
// "Yes" when the drive reports a predictive failure, else "No".
const char* getPfa(const HardDrive* drive);
// The drive's own write cache: "Unknown", "Enabled (write-back)" or
// "Disabled (write-through)".
const char* getWriteCacheMode(const HardDrive* drive);
// 1 when a command may put the drive to use: any drive that does not encrypt
// itself, or a self-encrypting drive that nobody owns yet. For a
// self-encrypting drive the flag is set to true.
int operationsAllowedForSED(const HardDrive* drive, bool* isSed);
// Tells on standard output that S.M.A.R.T. polling is off on the controller
// (numbered from 0) and that the command spins drives up; 1 when told.
int displaySmartPollMessage(const KestlibPlugin* library, int controller,
                            const std::string& command, const std::string& extra);

}  // namespace velkor::cli

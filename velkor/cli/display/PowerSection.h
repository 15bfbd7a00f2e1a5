// Controller power settings, I2C settings and out-of-band interface
// settings, and the power-management texts of drives and logical drives.
#pragma once

class Adapter;

namespace velkor::cli {

void printAdapterPowerInfo(const Adapter* adapter);
void printAdapterI2CSettings(const Adapter* adapter);
void printOOBInterfaceSettingsInfo(const Adapter* adapter);
// A span of minutes: "never", "45m", "2h" or "2h,15m".
int timeString(unsigned long minutes, char* buffer);
// Appends the supported power states of a drive to text (at least 64 bytes).
void getPowerMgtSupportedStatesString(unsigned long mask, char* text, bool nonSpinning);

}  // namespace velkor::cli

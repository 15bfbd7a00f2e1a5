// Firmware versions and the power source that protects the controller's
// cache: QVD, cache backup unit (supercapacitor), battery, Fenlow Backup.
#pragma once

class Adapter;

namespace velkor::cli {

void printVersions(const Adapter* adapter);
void printBLBU(const Adapter* adapter);
void printFenlowBackup(const Adapter* adapter);
void printBattery(const Adapter* adapter);
void printFenlowBackupInformation(const Adapter* adapter);

const char* getBUStatusString(int status);
const char* getBuLearnStatusString(int status);
const char* getFenlowBackupPowerstatusString(int status);
const char* getFenlowBackupHardwareErrorString(int error);
const char* getFenlowBackupBatteryStatusString(int status, const Adapter* adapter);

}  // namespace velkor::cli

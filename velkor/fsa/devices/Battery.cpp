#include "velkor/fsa/devices/Battery.h"

FSA_STATUS FsaBattery(FsaHandle, unsigned, FSA_BATTERY_INFO*) { return FSA_STS_NOT_IMPLEMENTED; }

FSA_STATUS FsaAlarm(FsaHandle, int, FSA_ALARM_SETTING*) { return FSA_STS_NOT_IMPLEMENTED; }

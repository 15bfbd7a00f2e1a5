// Host services under the controller interface (time, sleep, host name, OS
// type), driver queries that do not travel as FIBs (version status, PCI
// location, host flags, controller reset) and the fixed answers of services
// that exist only on other systems. Every contact goes through platform::os(),
// so an emulated machine's virtual clock drives every wait.
//
// Offers: FAOS_TIME_INFO, FSA_PCI_ELEMENT, FSA_CODE_VERSION_STATUS and the
// faos_ calls.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/FsaStatus.h"

class FSAAPI_CONTEXT;

struct FAOS_TIME_INFO {
  uint16_t year = 0;
  uint16_t month = 0;       // 1-12
  uint16_t dayOfWeek = 0;   // 0 = Sunday
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t millisecond = 0;
};

struct FSA_PCI_ELEMENT {
  uint16_t vendorId = 0xFFFF;
  uint16_t deviceId = 0xFFFF;
  uint16_t subVendorId = 0xFFFF;
  uint16_t subDeviceId = 0xFFFF;
};

struct FSA_CODE_VERSION_STATUS {
  uint32_t status = 2;
};

inline constexpr int kFsaOsTypeUnix = 5;

// The current time (with milliseconds), UTC when utc is non-zero, else local.
void faos_GetTime(int utc, FAOS_TIME_INFO* out);
// 0, or -1 when the clock cannot be read. Without utc: bias in minutes east
// of UTC (one hour more while summer time is in force), time shifted by it.
int faos_GetEpochTimeAndBias(int utc, unsigned* time, int* bias);
// Waits on the platform clock.
void faos_Sleep(unsigned ms);
int faos_GetLastError();
// 1: the host name as wide characters; see the Part of OS services for the
// length rule (out holds *length + 1 characters).
int faos_GetHostName(wchar_t* out, unsigned* length);
int faos_GetOSType();
int faos_IsThereOCE(FSAAPI_CONTEXT* context);
void faos_OutputDebugString(const char* text);
int faos_W2kOpenPnPRegistrationWindow();
void faos_W2kClosePnPRegistrationWindow();
int faos_W2kWaitOnRemovalPnPRegistrationNotification(const char* name, unsigned ms);
int faos_W2kWaitOnArrivalPnPRegistrationNotification(const char* name, unsigned ms);

// Driver queries.
FSA_STATUS faos_GetVersionStatus(FSAAPI_CONTEXT* context, FSA_CODE_VERSION_STATUS* out);
void faos_GetPCIBusAndSlotInfo(FSAAPI_CONTEXT* context, short* bus, short* slot,
                               FSA_PCI_ELEMENT* ids);
// Always 1; reads the driver's host flags and sets the JBOD flags.
int faos_OsAndDriverSupport64BitLBA(FSAAPI_CONTEXT* context);
FSA_STATUS faos_GetMaxPassthroughAndMaxFibSize(FSAAPI_CONTEXT* context);
// Resets the adapter through its SCSI host: 1 (also when neither reset file
// exists), 162 when the file cannot be opened.
FSA_STATUS faos_ResetController(FSAAPI_CONTEXT* context);

// Process-wide state of the velkor front end: the switches taken from the
// command line and the program name, and the classification of the
// controllers found. All of it is used on the main thread only.
#pragma once

#include <cstddef>
#include <string>

class VelkLib;

namespace velkor::cli {

class FunctionResolver;

inline constexpr size_t kAppNameSize = 64;
inline constexpr size_t kLogFilePathSize = 528;
inline constexpr size_t kLogEntryActionSize = 103;
inline constexpr size_t kEchoSize = 1024;

// Switches of the command line.
extern int prompt;                  // 0 after "noprompt"
extern bool disableOryxLog;         // true after "nologs"
extern bool discoverStorageVolume;  // false after "nodiskinfo"
extern int ORYX_DEBUG;              // commands trace their start on standard error
extern int ORYX_LIBRARY_DEBUG;      // the library writes its debug logs
extern int ORYX_DEVELOPER_MODE;     // hidden commands are listed and explained
extern unsigned debugLevel;         // 0x7FFFFFFF: no library debug logs
extern char appName[kAppNameSize];  // "velkor-pro", "velkor-debug" or empty

// Log files.
extern char logFilePath[kLogFilePathSize];  // directory of the default logs
extern bool useUserEventLog;
extern bool useUserErrorLog;
extern const char* userEventLog;
extern const char* userErrorLog;
extern char logEntryAction[kLogEntryActionSize];  // action text of the event-log entry
extern char cliEchoStr[kEchoSize];                // the echoed command line

// Controller classification (set after discovery).
extern int controllerType;  // 0 none or mixed, 1 first family only, 2/5 second line only
extern int controllerMode;  // 3 every controller in HBA mode, 4 otherwise
extern bool isControllerSWRAID;
extern bool isConnectorModeModifySupported;

// The command line after the trailing global options were removed.
extern int argc2;
extern char** argv2;

// The one library object and the command table of the run (not owned;
// null before they are made and after they are destroyed), and a path the
// commands share.
extern VelkLib* kestLib;
extern FunctionResolver* fnResolver;
extern std::string qtmPath;

// Puts every global back to the value it has before a run starts.
void resetGlobals();

}  // namespace velkor::cli

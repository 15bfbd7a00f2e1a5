#include "velkor/cli/base/Globals.h"

#include <cstring>

#include "velkor/cli/base/ResultCodes.h"

namespace velkor::cli {

int prompt = 1;
bool disableOryxLog = false;
bool discoverStorageVolume = true;
int ORYX_DEBUG = 0;
int ORYX_LIBRARY_DEBUG = 0;
int ORYX_DEVELOPER_MODE = 0;
unsigned debugLevel = 0x7FFFFFFF;
char appName[kAppNameSize] = {};

char logFilePath[kLogFilePathSize] = {};
bool useUserEventLog = false;
bool useUserErrorLog = false;
const char* userEventLog = nullptr;
const char* userErrorLog = nullptr;
char logEntryAction[kLogEntryActionSize] = {};
char cliEchoStr[kEchoSize] = {};

int controllerType = 0;
int controllerMode = 0;
bool isControllerSWRAID = false;
bool isConnectorModeModifySupported = false;

int argc2 = 0;
char** argv2 = nullptr;

VelkLib* kestLib = nullptr;
FunctionResolver* fnResolver = nullptr;
std::string qtmPath;

void resetGlobals() {
  prompt = 1;
  disableOryxLog = false;
  discoverStorageVolume = true;
  ORYX_DEBUG = 0;
  ORYX_LIBRARY_DEBUG = 0;
  ORYX_DEVELOPER_MODE = 0;
  debugLevel = 0x7FFFFFFF;
  std::memset(appName, 0, sizeof appName);
  std::memset(logFilePath, 0, sizeof logFilePath);
  useUserEventLog = false;
  useUserErrorLog = false;
  userEventLog = nullptr;
  userErrorLog = nullptr;
  std::memset(logEntryAction, 0, sizeof logEntryAction);
  std::memset(cliEchoStr, 0, sizeof cliEchoStr);
  controllerType = 0;
  controllerMode = 0;
  isControllerSWRAID = false;
  isConnectorModeModifySupported = false;
  argc2 = 0;
  argv2 = nullptr;
  kestLib = nullptr;
  returnCodes = Ret(Ret::kNotSupported);
  internalRet = Ret(Ret::kSuccess);
}

}  // namespace velkor::cli

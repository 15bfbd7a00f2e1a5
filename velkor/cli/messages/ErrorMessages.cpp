#include "velkor/cli/messages/ErrorMessages.h"

#include <cstdio>
#include <string>

#include "velkor/cli/base/Output.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/messages/ApiMessages.h"

namespace velkor::cli {

namespace {

constexpr size_t kLineSize = 1024;
constexpr size_t kTunableLineSize = 400;

// Copies text into buf; a text is never used as a format.
char* put(char* buf, size_t size, const std::string& text) {
  if (buf == nullptr || size == 0) return buf;
  std::snprintf(buf, size, "%s", text.c_str());
  return buf;
}

std::string unsupported(const char* what) {
  return std::string("Unsupported Error (") + what + ")";
}

void logLine(const char* command, const char* message, size_t lineSize) {
  char line[kLineSize] = {};
  std::snprintf(line, lineSize < sizeof line ? lineSize : sizeof line, "%s %s ERROR: %s", "VELKOR",
                command ? command : "", message ? message : "");
  oryxprintf(ERROR_LOG_STREAM, line);
}

void logField(const char* label, int value) {
  if (value == 0) return;
  char line[128];
  std::snprintf(line, sizeof line, "%s0x%x", label, static_cast<unsigned>(value));
  oryxprintf(ERROR_LOG_STREAM, line);
}

}  // namespace

char* setIOCTLErrorMessage(int code, char* buf, size_t size) {
  if (code == 0) return put(buf, size, " ");
  char text[64];
  std::snprintf(text, sizeof text, "IOCTL failure occurred (0x%x)", static_cast<unsigned>(code));
  return put(buf, size, text);
}

char* setParameterCheckErrorMessage(int code, char* buf, size_t size) {
  switch (code) {
    case 30:
      return put(buf, size, "Specified driver(s) do not match any currently installed device.");
    case 31:
      return put(buf, size, "Specified driver file does not exist.");
    case 50:
      return put(buf, size,
                 "The number of drives for move array command should be same as existing number "
                 "of array members\n");
    case 51:
      return put(buf, size,
                 "The requested operation cannot be performed as the physical devices specified "
                 "are a mix of SAS and SATA.\n");
    case 52:
      return put(buf, size,
                 "One or more drives doesn't have the capability of setting the move array\n");
    case 53:
      return put(buf, size,
                 "Hotspare can protect multiple arrays only if all the arrays spare rebuild mode "
                 "is of type Dedicated.\n");
    case 1079:
      return put(buf, size, "Invalid number of physical device(s) specified.");
    case 1085:
      return put(buf, size, "The specified operation is not applicable.");
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "Parameter Check failure occured (0x%x)",
                    static_cast<unsigned>(code));
      return put(buf, size, text);
    }
  }
}

char* setAPIErrorMessage(int code, char* buf, Ret ret, size_t size) {
  const char* text = findApiMessage(code);
  if (text == nullptr) {
    if (buf != nullptr && size > 0) ret.getErrorMessage(buf, size);
    return buf;
  }
  char formatted[kLineSize];
  switch (code) {
    case 730:
    case 752:
    case 753:
    case 755:
    case 761:
      // The format's one conversion takes the limit the firmware reported.
      std::snprintf(formatted, sizeof formatted, text,
                    static_cast<int>(ret.GetUnsignedReturnValue()));
      return put(buf, size, formatted);
    case 774:
      std::snprintf(formatted, sizeof formatted, text, ret.GetUnsignedReturnValue());
      return put(buf, size, formatted);
    default:
      return put(buf, size, text);
  }
}

char* getErrorMessage(Ret ret, char* buf, const char* command, size_t size) {
  switch (ret.GetReturnCode()) {
    case -300:
      put(buf, size, "Partial command failure");
      break;
    case -100:
      put(buf, size, unsupported("parse error"));
      break;
    case -16:
      put(buf, size, unsupported("invalid command/buffer"));
      break;
    case -15:
      put(buf, size, unsupported("debug overflow"));
      break;
    case -14:
      put(buf, size, unsupported("output overflow"));
      break;
    case -13:
      put(buf, size, unsupported("exception thrown"));
      break;
    case -12:
      put(buf, size, unsupported("object not found"));
      break;
    case -11:
      put(buf, size, unsupported("uninitialized"));
      break;
    case -10:
      put(buf, size, unsupported("more info"));
      break;
    case -9:
      put(buf, size, unsupported("general failure"));
      break;
    case -8:
      put(buf, size, unsupported("parameter limit failure"));
      break;
    case -7:
      put(buf, size, "The requested action has timed out");
      break;
    case -6:
      put(buf, size, unsupported("busy failure"));
      break;
    case -5:
      setAPIErrorMessage(ret.GetAPIReturnCode(), buf, ret, size);
      break;
    case -4:
      setIOCTLErrorMessage(ret.GetIOCTLReturnCode(), buf, size);
      break;
    case -3:
      put(buf, size, unsupported("resource failure"));
      break;
    case -2:
      setParameterCheckErrorMessage(ret.GetSignedReturnValue(), buf, size);
      break;
    case -1:
      put(buf, size, "The requested action is not supported");
      break;
    default:
      put(buf, size, unsupported("unknown failure"));
      break;
  }
  logLine(command, buf, kLineSize);
  logRet(ret);
  return buf;
}

char* getErrorTunableErrorMessage(char* buf, Ret ret, const char* command, size_t size) {
  char text[kLineSize];
  int first = ret.detailValue1;
  int second = ret.detailValue2;
  int third = ret.detailValue3;
  switch (ret.GetAPIReturnCode()) {
    case 691:
      std::snprintf(text, sizeof text,
                    "The profile id (%d: %s) requested in the error tunable command is not "
                    "supported on this controller.",
                    first, getErrorTunableProfileString(first));
      break;
    case 692:
      std::snprintf(text, sizeof text,
                    "The parameter (%s) requested in the error tunable command is not supported "
                    "on this controller.",
                    getErrorTunableParamString(first));
      break;
    case 693:
      if (first == second) {
        std::snprintf(text, sizeof text,
                      "The value for parameter (%s) can only take one value (%d).",
                      getErrorTunableParamString(third), first);
      } else {
        std::snprintf(text, sizeof text,
                      "The value for parameter (%s) can be in the range of %d and %d.",
                      getErrorTunableParamString(third), first, second);
      }
      break;
    default:
      std::snprintf(text, sizeof text, "%s",
                    "There was an error in executing the requested error tunable operation.");
      break;
  }
  put(buf, size, text);
  logLine(command, buf, kTunableLineSize);
  return buf;
}

void logRet(const Ret& ret) {
  oryxprintf(ERROR_LOG_STREAM, "** Return structure details **");
  char line[128];
  std::snprintf(line, sizeof line, "   ReturnCode()          = 0x%x",
                static_cast<unsigned>(ret.GetReturnCode()));
  oryxprintf(ERROR_LOG_STREAM, line);
  logField("   APIReturnCode()       = ", ret.GetAPIReturnCode());
  logField("   IOCTLReturnCode()     = ", ret.GetIOCTLReturnCode());
  logField("   RetryNumber()         = ", ret.GetRetryNumber());
  logField("   UnsignedReturnValue() = ", static_cast<int>(ret.GetUnsignedReturnValue()));
  logField("   SignedReturnValue()   = ", ret.GetSignedReturnValue());
  logField("   SenseDataError()      = ", ret.getSenseDataError());
  logField("   SenseKey()            = ", ret.getSenseKey());
  logField("   SenseCode()           = ", ret.getSenseCode());
  logField("   SenseCodeQualifier()  = ", ret.getSenseCodeQualifier());
}

}  // namespace velkor::cli

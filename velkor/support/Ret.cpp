#include "velkor/support/Ret.h"

#include <cstring>

#include "velkor/support/ApiStatusTexts.h"

void Ret::clear() {
  returnCode = apiReturnCode = ioctlReturnCode = retryNumber = 0;
  unsignedReturnValue = 0;
  signedReturnValue = senseDataError = senseKey = senseCode = senseCodeQualifier = 0;
  detailValue1 = detailValue2 = detailValue3 = 0;
  itemCodes.clear();  // keeps the storage for reuse
}

bool Ret::operator==(const Ret& o) const {
  return returnCode == o.returnCode && apiReturnCode == o.apiReturnCode &&
         ioctlReturnCode == o.ioctlReturnCode && retryNumber == o.retryNumber &&
         unsignedReturnValue == o.unsignedReturnValue && signedReturnValue == o.signedReturnValue &&
         senseDataError == o.senseDataError && senseKey == o.senseKey && senseCode == o.senseCode &&
         senseCodeQualifier == o.senseCodeQualifier && detailValue1 == o.detailValue1 &&
         detailValue2 == o.detailValue2 && detailValue3 == o.detailValue3 &&
         itemCodes == o.itemCodes;
}

int Ret::debug(FILE* out) const {
  fprintf(out, " -------------------------------------------------------------\n");
  fprintf(out, "(DEBUG) Return structure details:\n");
  fprintf(out, "   GetReturnCode()=0x%x\n", static_cast<unsigned>(returnCode));
  fprintf(out, "   GetAPIReturnCode()=0x%x\n", static_cast<unsigned>(apiReturnCode));
  fprintf(out, "   GetIOCTLReturnCode()=0x%x\n", static_cast<unsigned>(ioctlReturnCode));
  fprintf(out, "   GetRetryNumber()=Ox%x\n", static_cast<unsigned>(retryNumber));
  fprintf(out, "   GetUnsignedReturnValue()=0x%x\n", unsignedReturnValue);
  fprintf(out, "   GetSignedReturnValue()=0x%x\n", static_cast<unsigned>(signedReturnValue));
  fprintf(out, "   getSenseDataError()=0x%x\n", static_cast<unsigned>(senseDataError));
  fprintf(out, "   getSenseKey()=0x%x\n", static_cast<unsigned>(senseKey));
  fprintf(out, "   getSenseCode()=0x%x\n", static_cast<unsigned>(senseCode));
  fprintf(out, "   getSenseCodeQualifier()=0x%x\n", static_cast<unsigned>(senseCodeQualifier));
  return fprintf(out, " --------------------------------------------------------------\n");
}

namespace {

// Texts of the library's own return codes that take no value.
struct LibraryText {
  int32_t code;
  const char* text;
};

constexpr LibraryText kLibraryTexts[] = {
    {-1, "The requested action is not supported"},
    {-3, "Unsupported Error (resource failure)"},
    {-6, "Unsupported Error (busy failure)"},
    {-7, "The requested action has timed out"},
    {-8, "Unsupported Error (parameter limit failure)"},
    {-9, "Unsupported Error (general failure)"},
    {-10, "Unsupported Error (more info)"},
    {-11, "Unsupported Error (uninitialized)"},
    {-12, "Unsupported Error (object not found)"},
    {-13, "Unsupported Error (exception thrown)"},
    {-14, "Unsupported Error (output overflow)"},
    {-15, "Unsupported Error (debug overflow)"},
    {-16, "Unsupported Error (invalid command/buffer)"},
    {-100, "Unsupported Error (parse error)"},
    {-300, "Partial command/operation failure"},
};

constexpr const char* kUnknownFailure = "Unsupported Error (unknown failure)";

}  // namespace

char* Ret::getErrorMessage(char* buffer, size_t size) const {
  if (buffer == nullptr || size == 0) return buffer;
  const auto put = [&](const char* text) { snprintf(buffer, size, "%s", text); };
  switch (returnCode) {
    case kParameterCheck:
      if (apiReturnCode == 30) {
        put("Specified driver(s) do not match any currently installed device.");
      } else if (apiReturnCode == 31) {
        put("Specified driver file does not exist.");
      } else {
        snprintf(buffer, size, "Parameter Check failure occured (0x%x)",
                 static_cast<unsigned>(apiReturnCode));
      }
      return buffer;
    case kIoctlFailure:
      snprintf(buffer, size, "IOCTL failure occurred (0x%x)",
               static_cast<unsigned>(ioctlReturnCode));
      return buffer;
    case kApiFailure:
      if (const char* text = findApiStatusText(static_cast<uint32_t>(apiReturnCode))) {
        put(text);
      } else {
        snprintf(buffer, size, "API failure occurred (0x%x)", static_cast<unsigned>(apiReturnCode));
      }
      return buffer;
    default:
      break;
  }
  for (const auto& entry : kLibraryTexts) {
    if (entry.code == returnCode) {
      put(entry.text);
      return buffer;
    }
  }
  put(kUnknownFailure);
  return buffer;
}

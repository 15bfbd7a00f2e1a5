// Whether the first-family adapters found are in truth controllers of the
// second line, which its own discovery lists already (status 1072).
#pragma once

#include <string>

// The answer for the file at path: false when it cannot be opened; true when
// it is empty; otherwise false only when its first line begins with
// modelText or vendorText.
bool CheckForBrundDriver(const char* path, const char* modelText, const char* vendorText);

// True when an adapter type text names one of the second line's models.
bool isBrundModelText(const std::wstring& typeText);

// The model text and the vendor text checked at the start of /proc/scsi/scsi.
extern const char* const kBrundModelText;
extern const char* const kBrundVendorText;

// The status text table and its lookup.
#include <gtest/gtest.h>

#include <string>

#include "velkor/fsa/transport/FsaStatus.h"

namespace {

struct TextRow {
  FSA_STATUS code;
  const char* text;
  int found;
};

const char* kNoText = "ERROR TEXT: Could not translate message to its text description. ";

const TextRow kTexts[] = {
    {1, "OK: The operation was successful.", 1},
    {3, "The requested controller does not exist.", 1},
    {6, "General failure: The requested function failed.", 1},
    {9, "The handle used in the call is not valid for this process.", 1},
    {36, "The specified channel was not found on the controller. ", 1},
    {37, "The container-specific packet that was sent to the controller has a bad status.", 1},
    {66, "The routine called with the specified parameters is not implemented yet.", 1},
    {87, "The current RUZODAZ.DLL is too old to work with the current miniport driver.", 1},
    {122, "This operation can only be performed if the controller was opened for read-write access.", 1},
    {124, "This operation requires that the controller be opened with read-write or low-level read-only access.", 1},
    {129, "The controller is paused. It must be resumed before the request can be executed.", 1},
    {134, "Another application has opened this controller for read-write access.", 1},
    {301, "The controller cannot be opened because it is paused.  Please wait until the controller resumes operation.", 1},
    {475, "Failed to open adapter lock file, nnn=ssssssssssssssssssssssssssssss.", 1},
    {479, "The driver could not execute the requested IOCTL sssssssssssssssssssssssss, nnn=ssssssssssssssssssssssssssssss.", 1},
    {484, "Users must have supervisor rights on the specified server to open the controller.", 1},
    {486, "failed to get/lock mutex", 1},
    {502, "Failed to open debug file, nnn=ssssssssssssssssssssssssssssss.", 1},
    {514, "The requested function is not currently available on this operating system.", 1},
    {669, "A rescan is already in progress.", 1},
    {1072, "The specified controller is Brund which will be already enumerated in Vantle Array BuildChildren", 1},
    {0, kNoText, 0},
    {1131, kNoText, 0},
    {2000, kNoText, 0},
    {-1, kNoText, 0},
};

TEST(StatusText, TextsAndResultsOfTheTable) {
  for (const TextRow& row : kTexts) {
    SCOPED_TRACE(row.code);
    char narrow[kFsaStatusTextRoom];
    EXPECT_EQ(FsaGetErrorTextA(row.code, narrow), row.found);
    EXPECT_EQ(std::string(narrow), row.text);
    wchar_t wide[kFsaStatusTextRoom];
    EXPECT_EQ(FsaGetErrorTextW(row.code, wide), row.found);
    EXPECT_EQ(std::wstring(wide), std::wstring(row.text, row.text + std::string(row.text).size()));
  }
}

// The table holds the codes 0-620, 644, 654-655, 657-658, 666, 669, 745,
// 1070-1073 and 767-768, and ends with 1131; code 0 is its first row but is
// never found (the search starts at the third row).
TEST(StatusText, WhichCodesTheTableHolds) {
  auto has = [](FSA_STATUS code) {
    bool found = false;
    FsaStatusText(code, &found);
    return found;
  };
  EXPECT_FALSE(has(0));
  for (FSA_STATUS c = 1; c <= 620; ++c) EXPECT_TRUE(has(c)) << c;
  for (FSA_STATUS c = 621; c <= 643; ++c) EXPECT_FALSE(has(c)) << c;
  for (FSA_STATUS c : {644, 654, 655, 657, 658, 666, 669, 745, 1070, 1071, 1072, 1073, 767, 768}) {
    EXPECT_TRUE(has(c)) << c;
  }
  for (FSA_STATUS c : {645, 653, 656, 659, 665, 667, 744, 746, 766, 769, 1069, 1074, 1130, 1131}) {
    EXPECT_FALSE(has(c)) << c;
  }
}

TEST(StatusText, NoTextIsLongerThanTheCallersRoom) {
  for (FSA_STATUS c = -1; c <= 1200; ++c) {
    EXPECT_LT(FsaStatusText(c).size(), kFsaStatusTextRoom) << c;
  }
}

}  // namespace

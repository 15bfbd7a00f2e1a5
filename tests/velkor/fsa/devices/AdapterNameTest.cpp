// Adapter names: the three forms, upper-casing, the malformed and the too
// long.
#include <gtest/gtest.h>

#include <string>

#include "velkor/fsa/devices/AdapterName.h"

namespace adaptername_test {

struct Row {
  std::wstring name;
  FSA_STATUS status;
  std::wstring adapter, host, third;
};

TEST(AdapterName, Forms) {
  const Row rows[] = {
      {L"kel0", 1, L"KEL0", L"", L""},
      {L" kel0", 8, L"", L"", L""},
      {L"\\\\server\\kel1", 1, L"KEL1", L"SERVER", L""},
      {L"\\\\server\\\\kel1", 8, L"", L"", L""},
      {L"\\\\\\zone\\\\server\\kel2", 1, L"KEL2", L"SERVER", L"ZONE"},
      {L"\\\\\\zone\\server\\kel2", 8, L"", L"", L""},
      {L"\\kel3", 1, L"KEL3", L"", L""},
      {L"kel\\0", 1, L"KEL\\0", L"", L""},
      {L"kel\\\\0", 8, L"", L"", L""},
      {L"\\\\server", 1, L"", L"SERVER", L""},
      {L"", 8, L"", L"", L""},
      {L"\\\\\\\\x", 8, L"", L"", L""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name.begin(), r.name.end()));
    wchar_t a[133] = L"-", h[260] = L"-", t[257] = L"-";
    EXPECT_EQ(FsaParseAdapterName(r.name.c_str(), a, 132, h, 259, t, 256), r.status);
    if (r.status == 1) {
      EXPECT_EQ(std::wstring(a), r.adapter);
      EXPECT_EQ(std::wstring(h), r.host);
      EXPECT_EQ(std::wstring(t), r.third);
    } else {
      EXPECT_EQ(std::wstring(a), L"-") << "outputs untouched on failure";
    }
  }
}

TEST(AdapterName, CapacityAndLength) {
  wchar_t a[6], h[6], t[6];
  // A part may grow to capacity + 1 characters; the output keeps capacity.
  EXPECT_EQ(FsaParseAdapterName(L"abcdef", a, 5, h, 5, t, 5), 1);
  EXPECT_EQ(std::wstring(a), L"ABCDE");
  EXPECT_EQ(FsaParseAdapterName(L"abcdefg", a, 5, h, 5, t, 5), 8);
  const std::wstring longest(1034, L'k'), tooLong(1035, L'k');
  std::wstring big(1100, L'-');
  EXPECT_EQ(FsaParseAdapterName(tooLong.c_str(), big.data(), 1040, big.data(), 1040, big.data(), 1040), 233);
  EXPECT_EQ(FsaParseAdapterName(longest.c_str(), big.data(), 1040, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(std::wstring(big.c_str()), std::wstring(1034, L'K'));
}

}  // namespace adaptername_test

// The short texts of the system overview rows and the HBA chip names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tolmar/processors/system/OverviewTexts.h"
#include "tolmar/processors/system/ShowSystemCp.h"

namespace tolmar {
namespace {

TEST(OverviewTexts, LullShiftCoversEveryCombination) {
  struct Case {
    bool unconfigured, hotSpareDisabled, vdPowerSaving;
    const char* text;
  };
  const Case cases[] = {
      {true, false, true, "All"}, {true, false, false, "1&2"}, {true, true, true, "1&3"},
      {true, true, false, "1"},   {false, false, true, "2&3"}, {false, false, false, "2"},
      {false, true, true, "3"},   {false, true, false, "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overview::lullShiftText(c.unconfigured, c.hotSpareDisabled, c.vdPowerSaving), c.text)
        << c.unconfigured << c.hotSpareDisabled << c.vdPowerSaving;
  }
}

TEST(OverviewTexts, BatteryStateAndStatusWord) {
  struct StateCase {
    uint32_t state;
    std::optional<std::string> text;
  };
  const StateCase states[] = {
      {0, "Msng"}, {1, "Opt"}, {2, "Fld"}, {3, "Dgd"},     {4, "NdAtn"}, {5, "Dgd"},
      {6, "Dgd"},  {7, "Dgd"}, {8, {}},    {255, "Unkwn"}, {254, {}},    {0x10000, {}},
  };
  for (const StateCase& c : states)
    EXPECT_EQ(overview::batteryStateText(c.state), c.text) << c.state;

  // Bits are tested in order: missing, charging, failed (9 or 10), cable.
  struct WordCase {
    uint32_t word;
    const char* text;
  };
  const WordCase words[] = {
      {0, "Opt"},
      {1u << 0, "Msng"},
      {(1u << 0) | (1u << 3), "Msng"},
      {1u << 3, "Chrg"},
      {(1u << 3) | (1u << 9), "Chrg"},
      {1u << 9, "Fld"},
      {1u << 10, "Fld"},
      {1u << 19, "MsngCbl"},
      {(1u << 10) | (1u << 19), "Fld"},
      {1u << 2, "Opt"},
  };
  for (const WordCase& c : words)
    EXPECT_EQ(overview::batteryStatusWordText(c.word), c.text) << std::hex << c.word;
}

TEST(OverviewTexts, HealthAndModel) {
  struct Case {
    int32_t status;
    const char* text;
  };
  const Case cases[] = {{0, "Opt"},  {1, "NdAtn"}, {2, "Safe"}, {3, "CertProv"},
                        {15, "Fld"}, {4, "Opt"},   {-1, "Opt"}, {255, "Opt"}};
  for (const Case& c : cases) EXPECT_EQ(overview::healthText(c.status), c.text) << c.status;
  EXPECT_EQ(overview::modelText("Zorvath ZR56-16R  8GB "), "ZorvathZR56-16R8GB");
  EXPECT_EQ(overview::modelText(""), "");
}

TEST(OverviewTexts, ChipNamesByDeviceId) {
  EXPECT_EQ(ShowSystemCp::chipName(0x7B51, 0), ShowSystemCp::chipName(0x7B52, 0));
  // Two chips share 0x7B55 and 0x7B56: sixteen PHYs pick the first.
  EXPECT_NE(ShowSystemCp::chipName(0x7B55, 16), ShowSystemCp::chipName(0x7B55, 8));
  EXPECT_EQ(ShowSystemCp::chipName(0x7B56, 16), ShowSystemCp::chipName(0x7B55, 16));
  EXPECT_EQ(ShowSystemCp::chipName(0x7B56, 0), ShowSystemCp::chipName(0x7B55, 8));
  for (uint16_t unknown : {0x0000, 0x7B02, 0x7B3A, 0x7B57, 0xFFFF})
    EXPECT_EQ(ShowSystemCp::chipName(unknown, 16), "UNKNOWN") << std::hex << unknown;
  const uint16_t known[] = {0x7B00, 0x7B01, 0x7B04, 0x7B05, 0x7B06, 0x7B07, 0x7B1A, 0x7B1B,
                            0x7B1C, 0x7B1D, 0x7B1E, 0x7B1F, 0x7B30, 0x7B31, 0x7B32, 0x7B33,
                            0x7B34, 0x7B35, 0x7B36, 0x7B37, 0x7B38, 0x7B39, 0x7B40, 0x7B41,
                            0x7B42, 0x7B51, 0x7B52, 0x7B55, 0x7B56};
  for (uint16_t id : known) EXPECT_NE(ShowSystemCp::chipName(id, 0), "UNKNOWN") << std::hex << id;
}

}  // namespace
}  // namespace tolmar

// The controllers the library names. The first row matches every
// subsystem device of its identity; every other row needs all four ids.
#include "velkor/tavor/command/identify/ControllerIdentity.h"

namespace ControllerIdentity {

namespace {
constexpr const char* kPyxen = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN";
constexpr const char* kDessik = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DESSIK";
constexpr const char* kGelmorn = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GELMORN";
constexpr const char* kCorbel = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CORBEL";
constexpr const char* kBrell = "ATTR_VALUE_CONTROLLER_OEM_ID_BRELL";
}  // namespace

const std::vector<StaticRow>& staticControllerMap() {
  static const std::vector<StaticRow> rows = {
      {0x1E7A, 0x0290, 0x1E7A, 0x0000, true, "ATTR_VALUE_CONTROLLER_NAME_GENERIC_PYXEN", kPyxen, kBrell},
      {0x1E7A, 0x0291, 0x1E7A, 0x1101, false, "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", kPyxen, kBrell},
      {0x1E7A, 0x0291, 0x1E7A, 0x1102, false, "ATTR_VALUE_CONTROLLER_NAME_MELRO_TARVO", kPyxen, kBrell},
      {0x1E7A, 0x0291, 0x1E7A, 0x1103, false, "ATTR_VALUE_CONTROLLER_NAME_BRUND", kPyxen, kBrell},
      {0x1E7A, 0x0280, 0x1E7A, 0x2201, false, "ATTR_VALUE_CONTROLLER_NAME_CORRAH", kDessik, kBrell},
      {0x1E7A, 0x0280, 0x1E7A, 0x2202, false, "ATTR_VALUE_CONTROLLER_NAME_TEMBLIN", kDessik, kBrell},
      {0x1E7A, 0x0280, 0x1E7A, 0x2203, false, "ATTR_VALUE_CONTROLLER_NAME_HESKER", kDessik, kBrell},
      {0x1E7A, 0x0270, 0x1E7A, 0x3301, false, "ATTR_VALUE_CONTROLLER_NAME_GELMORN", kGelmorn, kBrell},
      {0x1E7A, 0x0260, 0x1E7A, 0x4401, false, "ATTR_VALUE_CONTROLLER_NAME_CORBEL_TARSK", kCorbel, kBrell},
  };
  return rows;
}

const std::vector<IdentifierEntry>& identifierEntries() {
  // Keys: the subsystem identifier (vendor << 16 | device) as unsigned decimal.
  static const std::vector<IdentifierEntry> entries = {
      {"511316225", "ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", kPyxen, kBrell},    // 1E7A:1101
      {"511320577", "ATTR_VALUE_CONTROLLER_NAME_CORRAH", kDessik, kBrell},       // 1E7A:2201
      {"511329281", "ATTR_VALUE_CONTROLLER_NAME_CORBEL_AHCI", kCorbel, kBrell},  // 1E7A:4401
      {"511333633", "ATTR_VALUE_CONTROLLER_NAME_GELMORN", kGelmorn, kBrell},     // 1E7A:5501
  };
  return entries;
}

}  // namespace ControllerIdentity

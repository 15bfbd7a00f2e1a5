// Token numbers the front end uses by value.
#pragma once

#include <cstdint>

namespace tolmar::fe {

inline constexpr uint16_t TOKEN_CPID_HELP = 1;
inline constexpr uint16_t TOKEN_CLIVERSION = 120;
inline constexpr uint16_t TOKEN_HELP_MWCLI = 135;
inline constexpr uint16_t TOKEN_SET = 147;
inline constexpr uint16_t TOKEN_GET = 148;
inline constexpr uint16_t TOKEN_DOWNLOAD = 154;
inline constexpr uint16_t TOKEN_ERASE = 174;
inline constexpr uint16_t TOKEN_PAGE = 329;
inline constexpr uint16_t TOKEN_ALPHANUM_CONSTANT = 342;
inline constexpr uint16_t TOKEN_PAGEBRK = 343;
inline constexpr uint16_t TOKEN_SILENT = 344;
inline constexpr uint16_t TOKEN_SETDBGLEVEL = 345;
inline constexpr uint16_t TOKEN_SET_LOG_FILE_NAME = 346;
inline constexpr uint16_t TOKEN_APPLOGFILE = 347;
inline constexpr uint16_t TOKEN_NOLOG = 348;
inline constexpr uint16_t TOKEN_NEWFILE = 349;
inline constexpr uint16_t TOKEN_NUMBER = 353;
inline constexpr uint16_t TOKEN_OBJ_CONTROLLER = 541;
inline constexpr uint16_t TOKEN_ASTERIX = 559;
inline constexpr uint16_t TOKEN_OBJ_ALL = 706;
inline constexpr uint16_t TOKEN_HELP_TAG = 753;
inline constexpr uint16_t TOKEN_TAG_DETAILED = 754;
inline constexpr uint16_t TOKEN_TAG_CMDSYTX = 755;
inline constexpr uint16_t TOKEN_HELP_HELP = 756;
inline constexpr uint16_t TOKEN_EQUAL = 500;
inline constexpr uint16_t TOKEN_LOG_FILE = 924;
inline constexpr uint16_t TOKEN_QVONLY = 930;

}  // namespace tolmar::fe

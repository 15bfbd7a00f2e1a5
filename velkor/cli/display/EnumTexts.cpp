#include "velkor/cli/display/EnumTexts.h"

#include <cstdio>

#include "velkor/model/Adapter.h"
#include "velkor/support/Addr.h"

namespace velkor::cli {

namespace {

struct EnumText {
  long value;
  const char* text;
};

// The text of a value; width 16 compares the low 16 bits only, width 32 the
// low 32 (so an all-bits-set value matches -1).
template <size_t N>
const char* lookup(const EnumText (&table)[N], long value, int width, const char* fallback) {
  long key = width == 16 ? static_cast<long>(static_cast<uint16_t>(value))
                         : static_cast<long>(static_cast<int32_t>(value));
  if (fallback == nullptr) key = key != 0 ? 1 : 0;  // a yes/no setting
  for (const EnumText& e : table) {
    if (e.value == key) return e.text;
  }
  return fallback ? fallback : "";
}

}  // namespace

#define ENUM_TEXTS(function, width, fallback, ...)  \
  const char* function(long value) {                \
    static const EnumText kTable[] = {__VA_ARGS__}; \
    return lookup(kTable, value, width, fallback);  \
  }
#include "velkor/cli/display/EnumTexts.def"
#undef ENUM_TEXTS

const char* geti2cClockSpeed(long value) {
  const char* text = getOOBI2CClockSpeed(value);
  return value >= 0 && value <= 4 ? text : "Unknown";
}

const char* getLogicalState(long state, long subState) {
  static const EnumText kStates[] = {
      {0, "Does Not Exist"},
      {1, "Failed"},
      {2, "Optimal"},
      {3, "Degraded"},
      {4, "Logical device Reconfiguring"},
      {5, "System"},
      {6, "Degraded, Reconfiguring"},
      {7, "Degraded, System"},
      {8, "Suboptimal, Fault Tolerant"},
      {9, "Suboptimal, Reconfiguring"},
      {10, "Suboptimal, System"},
      {11, "Degraded, Rebuilding"},
      {12, "Flushing"},
      {13, "Suboptimal, Rebuilding"},
  };
  if (state == 1 && subState == 5) return "Uninitialized";
  if (state == 1 && subState == 6) return "Clearing";
  if (state == 2 && subState == 7) return "Impacted";
  return lookup(kStates, state, 32, "Unknown");
}

const char* getStripeSize(long sizeKb) {
  static char buffer[127];
  if (static_cast<int32_t>(sizeKb) == 1) return "Not Applicable";
  std::snprintf(buffer, sizeof buffer, "%d KB", static_cast<int>(sizeKb));
  return buffer;
}

const char* getTaskType(long type, const Addr& addr) {
  static const EnumText kTasks[] = {
      {0, "None"},
      {1, "Clear"},
      {2, "Format"},
      {3, "Verify with fix"},
      {5, "Verify"},
      {6, "Rebuild"},
      {7, "Reconfiguration"},
      {8, "Snapshot"},
      {9, "Copyback"},
      {10, "Compacting"},
      {11, "Expanding"},
      {12, "Backup Snapshot"},
      {13, "Secure Erase"},
      {16, "Flush"},
      {17, "Coherency check"},
      {18, "ATA Secure Erase"},
      {19, "Rapid Parity Initialization"},
      {20, "Encrypted Logical device Rekeying"},
      {21, "Encryption migration"},
  };
  if (static_cast<int32_t>(type) == 4) {
    return addr.getLogicalDriveID() == 0x7FFFFFFF ? "Background consistency check"
                                                  : "Build/Verify with fix";
  }
  return lookup(kTasks, type, 32, "Unknown");
}

char* getNegotiatedTapePhyLinkRateString(long rate, char* buffer) {
  static const EnumText kRates[] = {
      {0, "unknown"},
      {1, "PHY disabled"},
      {2, "speed negotiation failed"},
      {3, "spinup hold state"},
      {4, "port selector"},
      {5, "reset in progress"},
      {6, "unsupported PHY attached"},
      {8, "1.5 Gbps"},
      {9, "3 Gbps"},
      {10, "6 Gbps"},
      {11, "12 Gbps"},
  };
  for (const EnumText& e : kRates) {
    if (e.value == static_cast<int32_t>(rate)) {
      std::snprintf(buffer, 25, "%s", e.text);
      return buffer;
    }
  }
  std::snprintf(buffer, 25, "Reserved [%d]", static_cast<int>(rate));
  return buffer;
}

bool isDriveSecureEraseSupportedOnControllerMode(const Adapter* adapter, long mode) {
  if (adapter == nullptr) return false;
  switch (mode) {
    case 1:
      return adapter->getDriveEraseOnHBAMode();
    case 2:
      return adapter->getDriveEraseOnRaidMode();
    case 3:
      return adapter->getDriveEraseOnMixedMode();
    default:
      return false;
  }
}

}  // namespace velkor::cli

// The catalogue of controller alerts of the second line: one rule per alert
// that follows from one attribute value, grouped in the order the alert run
// tests them, and the texts of the alerts that need more than one test.
#pragma once

#include <cstddef>
#include <cstdint>

// Raised when the controller's library device holds attribute with exactly
// the text value.
struct ControllerAlertRule {
  const char* attribute;
  const char* value;
  int32_t code;
  int32_t level;
  const char* message;
};

// A run of rules tested one after the other.
struct ControllerAlertGroup {
  const ControllerAlertRule* rules;
  size_t count;
};

// One alert whose condition the run works out itself.
struct ControllerAlertText {
  int32_t code;
  int32_t level;
  const char* message;
};

namespace controller_alerts {

// The groups in test order, by the step of the run that tests them.
ControllerAlertGroup nvramChecksum();
ControllerAlertGroup battery();
ControllerAlertGroup cacheState();
ControllerAlertGroup cacheFlags();
ControllerAlertGroup controllerState();
ControllerAlertGroup redundancyState();
ControllerAlertGroup disabledConfiguration();
ControllerAlertGroup singleFlags();
ControllerAlertGroup powerModeReboot();

// The alerts of several tests.
extern const ControllerAlertText kQuickstowInUse;        // 813
extern const ControllerAlertText kWriteCacheMissing;     // 306
extern const ControllerAlertText kCacheProblem;          // 351
extern const ControllerAlertText kNoDrives;              // 267
extern const ControllerAlertText kCacheError;            // 857
extern const ControllerAlertText kCacheNotEnabled;       // 347
extern const ControllerAlertText kPortModePending;       // 962
extern const ControllerAlertText kEncryptionExposed;     // 964
extern const ControllerAlertText kHbaModeWithLogicals;   // 965

// The alert of a failed controller for its status text; an unlisted status
// gives code 851 with an empty message. Level 3.
ControllerAlertText failedController(const char* status);
// Whether the status is the locked-up one (whose message takes the lock-up
// code).
bool isLockedUp(const char* status);

// Whether code is one the alert run can raise on a controller.
bool isControllerAlertCode(int32_t code);

}  // namespace controller_alerts

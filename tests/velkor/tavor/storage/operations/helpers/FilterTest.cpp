// The shared availability filters, one row per case: the controller's
// attributes, the device asked about, and the verdict with its reason and
// comment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/helpers/HelperTree.h"
#include "velkor/tavor/flash/FilterControllerStatus.h"
#include "velkor/tavor/storage/operations/helpers/ControllerStatusFilter.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"

namespace filter_table {

using helper_tree::DevicePtr;

enum class Which { OfaStrict, OfaLenient, Status, StatusAndLock };
enum class On { Controller, LogicalDrive, UnderFailed, Root };

constexpr const char* kOfaReason = "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE";
constexpr const char* kOfaComment =
    "The controller is performing Online Firmware Activation or delay <= 1 minute, config changes are disabled.";
constexpr const char* kStatusReason = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK";
constexpr const char* kStatusComment = "Controller attr ATTR_NAME_STATUS is not OK";
constexpr const char* kLockReason = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED";
constexpr const char* kLockComment =
    "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)";

struct Row {
  const char* label;
  Which filter;
  On device;
  const char* status;  // the controller's ATTR_NAME_STATUS; null: absent
  const char* ofa;     // ATTR_NAME_OFA_STATUS; null: absent
  bool locked;
  const char* reason;  // null: available
  const char* comment;
};

const char* kOk = "ATTR_VALUE_STATUS_OK";
const char* kNotOk = "ATTR_VALUE_STATUS_NOT_OK";

const Row kRows[] = {
    {"pending refused when strict", Which::OfaStrict, On::Controller, kOk, "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING",
     false, kOfaReason, kOfaComment},
    {"pending offered when lenient", Which::OfaLenient, On::Controller, kOk,
     "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", false, nullptr, nullptr},
    {"flushing refused (strict)", Which::OfaStrict, On::LogicalDrive, kOk, "ATTR_VALUE_OFA_STATUS_FLUSHING", false,
     kOfaReason, kOfaComment},
    {"flushing refused (lenient)", Which::OfaLenient, On::LogicalDrive, kOk, "ATTR_VALUE_OFA_STATUS_FLUSHING", false,
     kOfaReason, kOfaComment},
    {"unknown value counts as running", Which::OfaLenient, On::Controller, kOk, "ATTR_VALUE_OFA_STATUS_SOMETHING",
     false, kOfaReason, kOfaComment},
    {"delaying offered", Which::OfaStrict, On::Controller, kOk, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING", false,
     nullptr, nullptr},
    {"last attempt aborted offered", Which::OfaStrict, On::Controller, kOk,
     "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED", false, nullptr, nullptr},
    {"no OFA status offered", Which::OfaStrict, On::Controller, kOk, nullptr, false, nullptr, nullptr},
    {"no controller above offered (OFA)", Which::OfaStrict, On::Root, kOk, "ATTR_VALUE_OFA_STATUS_FLUSHING", false,
     nullptr, nullptr},
    {"status OK offered", Which::Status, On::Controller, kOk, nullptr, false, nullptr, nullptr},
    {"status not OK refuses a drive below", Which::Status, On::LogicalDrive, kNotOk, nullptr, false, kStatusReason,
     kStatusComment},
    {"status absent refused", Which::Status, On::Controller, nullptr, nullptr, false, kStatusReason,
     kStatusComment},
    {"locked but OK offered without the lock check", Which::Status, On::LogicalDrive, kOk, nullptr, true, nullptr,
     nullptr},
    {"failed controller's status decides", Which::Status, On::UnderFailed, kNotOk, nullptr, false, kStatusReason,
     kStatusComment},
    {"lock check: status first", Which::StatusAndLock, On::LogicalDrive, kNotOk, nullptr, true, kStatusReason,
     kStatusComment},
    {"lock check: locked refused", Which::StatusAndLock, On::LogicalDrive, kOk, nullptr, true, kLockReason,
     kLockComment},
    {"lock check: unlocked offered", Which::StatusAndLock, On::Controller, kOk, nullptr, false, nullptr, nullptr},
};

std::unique_ptr<Core::Filter> make(Which which) {
  switch (which) {
    case Which::OfaStrict: return std::make_unique<Operations::FilterOFAStatus>(true);
    case Which::OfaLenient: return std::make_unique<Operations::FilterOFAStatus>(false);
    case Which::Status: return std::make_unique<Operations::FilterControllerStatusNoEncryptionLockoutCheck>();
    case Which::StatusAndLock: return std::make_unique<FilterControllerStatus>();
  }
  return nullptr;
}

TEST(SharedFilters, Table) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.label);
    helper_tree::Tree t;
    for (const DevicePtr& c : {t.controller, t.failed}) {
      if (row.status) helper_tree::set(c, "ATTR_NAME_STATUS", row.status);
      if (row.ofa) helper_tree::set(c, "ATTR_NAME_OFA_STATUS", row.ofa);
      if (row.locked)
        helper_tree::set(c, "ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE");
    }
    const DevicePtr device = row.device == On::Controller     ? t.controller
                             : row.device == On::LogicalDrive ? t.logicalDrive
                             : row.device == On::UnderFailed  ? t.underFailed
                                                              : t.root;
    const Core::FilterReturn verdict = make(row.filter)->applyImpl(device);
    EXPECT_EQ(verdict.isAvailable(), row.reason == nullptr);
    if (row.reason) {
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), row.reason);
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), row.comment);
    } else {
      EXPECT_FALSE(verdict.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"));
    }
  }
}

}  // namespace filter_table

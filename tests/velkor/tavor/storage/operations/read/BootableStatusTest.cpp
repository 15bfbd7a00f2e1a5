// Whether the server boots from a controller: the filter's refusals in the
// order it tests them, and the answer the visit publishes from the boot
// order records that the emulated server firmware keeps in its legacy ROM
// variables (served through the OS seam).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerBootableStatus.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/sys/BootOrder.h"
#include "velkor/tavor/sys/SystemVariables.h"

namespace bootable_status_test {

// 0x1E7A1101, the PCI subsystem of the controller below.
const char kSubsystemId[] = "511316225";
const char kFirstRecordSlot5[] = "1e 7a 11 01 05 00 00 01";

// firmware: the "bmic" object's members ("uefi", "romVariables").
std::string machineWith(const std::string& firmware) {
  std::string d = R"({"controllers": [{"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3,
    "records": {"0x11": "00"}}])";
  if (!firmware.empty()) d += R"(, "bmic": {)" + firmware + "}";
  return d + "}";
}

std::string records(const std::string& kvhord) {
  return R"("romVariables": {"KVHORD": ")" + kvhord + R"("})";
}

// The machine, the process's boot-order cache forgotten, and its one
// controller under a root.
class Controller {
 public:
  explicit Controller(const std::string& firmware) : machine_(machineWith(firmware)) {
    forget();
    StorageAdapterIterator adapters;
    if (adapters.m_ArrayControllers.empty()) {
      ADD_FAILURE() << "no controller found";
      return;
    }
    device_ = Common::shared_ptr<Core::Device>(
        new Schema::ArrayController(adapters.m_ArrayControllers.front(), false, 8, 128, "K1"));
    root_->receive(device_);
  }
  ~Controller() { forget(); }
  Core::Device& device() { return *device_; }
  Common::shared_ptr<Core::Device> pointer() { return device_; }
  void set(const char* name, const std::string& value) { device_->Receive(Core::Attribute(name, value)); }

 private:
  static void forget() {
    LegacyEVInterface::instance().unload();
    Core::SysMod::BootUtils::Reset();
  }
  testsupport::BmicMachine machine_;
  Common::shared_ptr<Core::Device> root_ = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<Core::Device> device_;
};

using Attributes = std::vector<std::pair<const char*, std::string>>;

const Attributes kPlaced = {{"ATTR_NAME_SLOT", "5"}, {"ATTR_NAME_SUBSYSTEM_ID", kSubsystemId}};

TEST(BootableStatusFilter, RefusesInOrderWithItsReason) {
  struct Case {
    const char* label;
    std::string firmware;
    Attributes attributes;
    std::vector<const char*> cleared;
    const char* reason;  // nullptr: available
  };
  const std::string legacy = records(kFirstRecordSlot5);
  const Case cases[] = {
      {"placed on legacy firmware", legacy, kPlaced, {}, nullptr},
      {"not a controller, even on UEFI", R"("uefi": true)",
       {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}}, {}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
      {"UEFI firmware", R"("uefi": true, )" + legacy, kPlaced, {}, "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED"},
      {"no ROM variables", "", kPlaced, {}, "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED"},
      {"slot unknown", legacy, {{"ATTR_NAME_SLOT", "ATTR_VALUE_SLOT_UNKNOWN"}, {"ATTR_NAME_SUBSYSTEM_ID", "1"}},
       {}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
      {"no slot", legacy, kPlaced, {"ATTR_NAME_SLOT"}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
      {"no subsystem ID", legacy, kPlaced, {"ATTR_NAME_SUBSYSTEM_ID"},
       "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
      {"in a cabinet", legacy, {{"ATTR_NAME_SLOT", "5"}, {"ATTR_NAME_SUBSYSTEM_ID", "1"}, {"ATTR_NAME_CABINET", "1"}},
       {}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
      {"slot beyond a record's byte", legacy, {{"ATTR_NAME_SLOT", "259"}, {"ATTR_NAME_SUBSYSTEM_ID", "1"}}, {},
       "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Controller controller(c.firmware);
    for (const auto& [name, value] : c.attributes) controller.set(name, value);
    for (const char* name : c.cleared) controller.device().Clear(name);
    Operations::ReadArrayControllerBootableStatus operation;
    const Core::FilterReturn verdict = operation.pFilter()->applyImpl(controller.pointer());
    EXPECT_EQ(verdict.isAvailable(), c.reason == nullptr);
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason ? c.reason : "");
  }
}

TEST(BootableStatusRead, FirstBootRecordNamesTheController) {
  struct Case {
    const char* label;
    std::string kvhord;  // empty: the firmware holds no boot order
    std::string slot;
    const char* family;  // nullptr: none
    const char* expected;
  };
  const char* tamble = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TAMBLE";
  const Case cases[] = {
      {"first record", kFirstRecordSlot5, "5", nullptr, "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
      {"only the second record", std::string("1e 7a 11 00 03 00 00 01 ") + kFirstRecordSlot5, "5", nullptr,
       "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
      {"another slot", kFirstRecordSlot5, "4", nullptr, "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
      {"no records", "", "5", nullptr, "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
      {"family keeping a sub-position: 51 is slot 5", kFirstRecordSlot5, "51", tamble,
       "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
      {"one character stays", kFirstRecordSlot5, "5", tamble, "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE"},
      {"other families keep the whole text", kFirstRecordSlot5, "51",
       "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BARROWE", "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
      {"261 never wraps onto slot 5", kFirstRecordSlot5, "261", nullptr, "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Controller controller(c.kvhord.empty() ? R"("romVariables": {})" : records(c.kvhord));
    controller.set("ATTR_NAME_SLOT", c.slot);
    controller.set("ATTR_NAME_SUBSYSTEM_ID", kSubsystemId);
    if (c.family != nullptr) controller.set("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", c.family);
    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::ReadArrayControllerBootableStatus);
    const Core::OperationReturn result = controller.device().perform(operation);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(controller.device().getValueFor("ATTR_NAME_IS_BOOT_CONTROLLER"), c.expected);
  }
}

}  // namespace bootable_status_test

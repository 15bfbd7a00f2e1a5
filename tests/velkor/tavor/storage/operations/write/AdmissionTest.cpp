// Which second-line controllers an emulated machine's adapter discovery
// admits, after the mask was set on the root as the program's start-up does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/write/WriteAllowedControllerDiscovery.h"

namespace admission {

using Core::DeviceOperation;

struct Adapter {
  const char* pci;
  int host;
  const char* driver;
  const char* node;
  const char* vendor;
  const char* device;
  const char* subsystemVendor;
  const char* subsystemDevice;
};

std::string controller(const Adapter& a) {
  std::ostringstream d;
  d << R"({"family": "bmic", "driver": ")" << a.driver << R"(", "pci": ")" << a.pci
    << R"(", "pciParent": "pci0000:00", "vendor": ")" << a.vendor << R"(", "device": ")" << a.device
    << R"(", "subsystemVendor": ")" << a.subsystemVendor << R"(", "subsystemDevice": ")" << a.subsystemDevice
    << R"(", "host": )" << a.host << R"(, "sg": )" << a.host << R"(, "node": ")" << a.node << R"("})";
  return d.str();
}

// The six cases of admission and a controller that the mask disables.
const Adapter kAdapters[] = {
    {"0000:10:00.0", 10, "vantlepqi", "sg", "0x1e7a", "0x0291", "0x1e7a", "0x1101"},  // static table
    {"0000:11:00.0", 11, "vantlepqi", "sg", "0x1e7a", "0x02a0", "0x1e7a", "0x5501"},  // identifier map only
    {"0000:12:00.0", 12, "vantlepqi", "sg", "0xabcd", "0x1234", "0xabcd", "0x5678"},  // unknown
    {"0000:13:00.0", 13, "vantlepqi", "bsg", "0x1e7a", "0x0291", "0x1e7a", "0x1102"}, // bsg, accepting family
    {"0000:14:00.0", 14, "vantlepqi", "bsg", "0x1e7a", "0x0280", "0x1e7a", "0x2201"}, // bsg, other family
    {"0000:15:00.0", 15, "kelraid", "sg", "0x1e7a", "0x0291", "0x1e7a", "0x1103"},    // wrong driver
    {"0000:16:00.0", 16, "vantlepqi", "sg", "0x1e7a", "0x0280", "0x1e7a", "0x2202"},  // masked
};

class Trace {
 public:
  Trace() {
    buffer_ = new Common::OutputStreamToBuffer;
    Common::DebugLogger::RegisterDebugOutputStream(8, Common::shared_ptr<Common::OutputStream>(buffer_));
  }
  ~Trace() { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }
  // The lines without their time stamps.
  std::string lines() const {
    std::istringstream in(buffer_->buffer());
    std::string line, out;
    while (std::getline(in, line)) {
      const std::size_t stamp = line.rfind("] ", 22);
      out += (line.rfind('[', 0) == 0 && stamp != std::string::npos ? line.substr(stamp + 2) : line) + "\n";
    }
    return out;
  }

 private:
  Common::OutputStreamToBuffer* buffer_;
};

// Controllers: sysfs path, node and status (the kind of a refused node or
// driver); other adapters: sysfs path and driver.
std::string listText(const char* title, const Common::list<std::string>& handles, bool controllers) {
  std::string text = std::string(title) + "\n";
  for (const std::string& handle : handles) {
    Core::SysMod::HandleFields f;
    Core::SysMod::toPropertyTable(handle, f);
    text += "  " + f[Core::SysMod::FIELD_UNIQUE_KEY] + " " +
            (controllers ? f[Core::SysMod::FIELD_NODE] + " " + f[Core::SysMod::FIELD_STATUS]
                         : f[Core::SysMod::FIELD_DRIVER]) +
            "\n";
  }
  return text;
}

TEST(Admission, MaskPerformedFirstThenAdapterDiscovery) {
  std::vector<std::string> controllers;
  for (const Adapter& a : kAdapters) controllers.push_back(controller(a));
  testsupport::BmicMachine m(testsupport::machineWith(controllers));
  Trace trace;

  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<DeviceOperation> mask(new Operations::WriteAllowedControllerDiscovery);
  mask->SetArgument(DeviceOperation::Argument(
      DeviceOperation::SET, DeviceOperation::NamedValue("ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_DISABLED")));
  mask->SetArgument(DeviceOperation::Argument(
      DeviceOperation::SET,
      DeviceOperation::NamedValue("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_TEMBLIN")));
  ASSERT_TRUE(root->perform(mask));

  StorageAdapterIterator adapters;
  const std::string text = listText("array controllers", adapters.m_ArrayControllers, true) +
                           listText("csmi", adapters.m_CSMIAdapters, true) +
                           listText("nvme", adapters.m_NVMEDevices, true) +
                           listText("other", adapters.m_OtherAdapters, false);
  EXPECT_EQ(text, testsupport::golden("admission-adapters.txt"));
  std::string identified;
  std::istringstream lines(trace.lines());
  for (std::string line; std::getline(lines, line);)
    if (line.find("not found in static table.") != std::string::npos) identified += line + "\n";
  EXPECT_EQ(identified, testsupport::golden("admission-log.txt"));
  ControllerIdentity::setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", {});
}

}  // namespace admission

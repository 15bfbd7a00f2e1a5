// Whether a controller is about to activate new firmware online, read from
// its library device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "velkor/model/Adapter.h"
#include "velkor/model/AdapterFeatures.h"
#include "velkor/raidlib/VelkLib.h"
#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/Device.h"

namespace {

// The status read refreshes the device's attributes with what the
// controller reports.
// It is listed by a re-enumeration and performed only on request.
class ReadStatus : public faketree::Operation {
 public:
  ReadStatus(std::string status, std::string remaining)
      : faketree::Operation("OPERATION_READ_CONTROLLER_OFA_STATUS", Core::DeviceOperation::DISCOVER,
                            0),
        status_(std::move(status)),
        remaining_(std::move(remaining)) {}
  Core::OperationReturn visit(Core::Device& device) override {
    ++reads;
    if (!status_.empty()) faketree::set(device, "ATTR_NAME_OFA_STATUS", status_);
    if (!remaining_.empty())
      faketree::set(device, "ATTR_NAME_OFA_DELAY_TIME_REMAINING", remaining_);
    return Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS");
  }
  int reads = 0;

 private:
  std::string status_, remaining_;
};

class ActivatingAdapter : public Adapter {
 public:
  ActivatingAdapter(int feature, bool enabled, Common::shared_ptr<Core::Device> device) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featOFASupport, feature);
    oFAEnabled_ = enabled;
    device_ = device;
  }
};

TEST(OnlineActivation, StatusTable) {
  struct Case {
    int feature;
    bool enabled;
    bool operation;
    const char* status;
    const char* remaining;
    bool initiating;
  } cases[] = {
      {1, true, true, "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", "1", true},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", "2", false},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING", "0", true},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING", "", false},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING", "soon", false},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING", "", false},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED", "", false},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED", "", false},
      {1, true, true, "ATTR_VALUE_OFA_STATUS_ACTIVATING", "", true},
      {1, true, true, "", "", false},  // no status reported
      {1, true, false, "ATTR_VALUE_OFA_STATUS_ACTIVATING", "", false},
      {1, false, true, "ATTR_VALUE_OFA_STATUS_ACTIVATING", "", false},
      {2, true, true, "ATTR_VALUE_OFA_STATUS_ACTIVATING", "", false},
  };
  VelkLib lib;
  for (const Case& c : cases) {
    auto* read = new ReadStatus(c.status, c.remaining);
    Common::shared_ptr<Core::DeviceOperation> operation(read);
    faketree::Tree tree;
    faketree::Registry ops = faketree::newRegistry();
    if (c.operation) ops->push_back(operation);
    Common::shared_ptr<Core::Device> device =
        tree.add(new faketree::Node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", "1", ops));
    device->Refresh();
    ActivatingAdapter adapter(c.feature, c.enabled, device);
    EXPECT_EQ(lib.getOFAInitiatingStatus(&adapter), c.initiating)
        << c.status << " " << c.remaining << " feature " << c.feature;
    if (c.feature == 1 && c.enabled && c.operation) {
      EXPECT_EQ(read->reads, 1) << c.status;
    }
  }
  EXPECT_FALSE(lib.getOFAInitiatingStatus(nullptr));
  ActivatingAdapter withoutDevice(1, true, Common::shared_ptr<Core::Device>());
  EXPECT_FALSE(lib.getOFAInitiatingStatus(&withoutDevice));
}

}  // namespace

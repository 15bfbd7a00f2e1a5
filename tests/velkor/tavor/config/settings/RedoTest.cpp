// Redo of an undone change through the controller's operation: offered only
// with something to redo; a redo that fails stays on the redo stack and is
// never put where an undo would reverse it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/tavor/command/undo/CmdManager.h"
#include "velkor/tavor/config/settings/WriteRedo.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace redo_test {

using DevicePtr = Common::shared_ptr<Core::Device>;

class Step : public TavorapiCommand {
 public:
  Step(std::vector<std::string>& log, bool redoWorks) : log_(log), redoWorks_(redoWorks) {}
  bool Undo() override {
    log_.push_back("undo");
    return true;
  }
  bool Redo() override {
    log_.push_back("redo");
    return redoWorks_;
  }
  std::string ToString() const override { return "step"; }

 private:
  std::vector<std::string>& log_;
  bool redoWorks_;
};

TEST(Redo, AfterUndoAndWhenItFails) {
  for (bool works : {true, false}) {
    SCOPED_TRACE(works ? "redo works" : "redo fails");
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, works ? "R1" : "R2"));
    root->receive(controller);
    const std::string key = controller->getValueFor("ATTR_NAME_UNIQUE_ID");
    ASSERT_FALSE(key.empty());
    std::vector<std::string> log;
    auto filter = Operations::WriteRedo().pFilter();
    EXPECT_EQ(filter->applyImpl(controller).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS");
    CommandManager().AddCommand(key, new Step(log, works), 1);
    ASSERT_TRUE(CommandManager().Undo(key));
    EXPECT_TRUE(filter->applyImpl(controller).isAvailable());
    const Core::OperationReturn r =
        controller->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteRedo));
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), works ? "ATTR_VALUE_STATUS_SUCCESS" : "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ(CommandManager().GetUndoSize(key), works ? 1 : 0);
    EXPECT_EQ(CommandManager().GetRedoSize(key), works ? 0 : 1);
    EXPECT_EQ(log, (std::vector<std::string>{"undo", "redo"}));
    while (CommandManager().GetRedoSize(key) != 0 || CommandManager().GetUndoSize(key) != 0) CommandManager().Reset(key);
  }
}

}  // namespace redo_test

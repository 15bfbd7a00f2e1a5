#include "velkor/tavor/config/settings/WriteRedo.h"

#include "velkor/tavor/command/undo/CmdManager.h"
#include "velkor/tavor/core/Names.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;

class WriteRedoFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    if (CommandManager().GetRedoSize(device->getValueFor("ATTR_NAME_UNIQUE_ID")) == 0) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS"));
    }
    return verdict;
  }
};

}  // namespace

Core::OperationReturn WriteRedo::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  const bool redone = CommandManager().Redo(controller.getValueFor("ATTR_NAME_UNIQUE_ID"));
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(redone ? R::ATTR_VALUE_STATUS_SUCCESS
                                                                                   : "ATTR_VALUE_STATUS_FAILED")));
  return result;
}

Common::shared_ptr<Core::Filter> WriteRedo::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteRedoFilter);
}

}  // namespace Operations

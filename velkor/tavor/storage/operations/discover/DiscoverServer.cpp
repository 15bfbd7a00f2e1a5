#include "velkor/tavor/storage/operations/discover/DiscoverServer.h"

#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/operations/helpers/ServerSMBIOSInfoPublisher.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace Operations {

namespace {

class DiscoverServerFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

void publishSlotNumber(Core::Device& slot, const char* name, Common::Any value) {
  Core::AttributePublisher::Publish(slot, Core::Attribute(name, Core::AttributeValue(value)), false);
}

const char* const kSlotAttributes[] = {"ATTR_NAME_SLOT_DESIGNATION", "ATTR_NAME_SLOT_IN_USE", "ATTR_NAME_SLOT_TYPE",
                                       "ATTR_NAME_SLOT_ID", "ATTR_NAME_SLOT_BUS", "ATTR_NAME_SLOT_DEVICE_FUNCTION",
                                       "ATTR_NAME_SLOT_SEGMENT_NUMBER"};

}  // namespace

Core::OperationReturn DiscoverServer::visit(Schema::ModRoot& root) {
  const ServerSMBIOSInfoPublisher table;
  table.Update(new Schema::Server, root);
  return Core::OperationReturn();
}

void DiscoverServer::keepChildrenWhenRefused(Core::Device& device) const {
  keepChildrenOfType(device, "ATTR_VALUE_TYPE_SERVER");
}

Common::shared_ptr<Core::Filter> DiscoverServer::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverServerFilter);
}

Core::OperationReturn DiscoverSlot::visit(Schema::Server& server) {
  const ServerSMBIOSInfoPublisher table;
  unsigned long long cursor = 0;
  while (const ServerSMBIOSInfoPublisher::Structure* s = table.FindTableEntry(9, cursor)) {
    const std::string designation = table.stringAt(*s, 0x04);
    auto* slot = new Schema::Slot(designation);
    Common::shared_ptr<Core::Device> child(slot);
    publishText(*slot, "ATTR_NAME_SLOT_DESIGNATION", designation);
    uint8_t byte = 0;
    uint16_t word = 0;
    // Fields past the structure's Length (older tables) are not published.
    if (table.byteAt(*s, 0x07, byte))
      publishText(*slot, "ATTR_NAME_SLOT_IN_USE",
                  byte == 0x04 ? "ATTR_VALUE_SLOT_IN_USE_TRUE" : "ATTR_VALUE_SLOT_IN_USE_FALSE");
    if (table.byteAt(*s, 0x05, byte)) publishSlotNumber(*slot, "ATTR_NAME_SLOT_TYPE", Common::Any(byte));
    if (table.wordAt(*s, 0x09, word)) publishSlotNumber(*slot, "ATTR_NAME_SLOT_ID", Common::Any(word));
    if (table.byteAt(*s, 0x0F, byte)) publishSlotNumber(*slot, "ATTR_NAME_SLOT_BUS", Common::Any(byte));
    if (table.byteAt(*s, 0x10, byte)) publishSlotNumber(*slot, "ATTR_NAME_SLOT_DEVICE_FUNCTION", Common::Any(byte));
    if (table.wordAt(*s, 0x0D, word)) publishSlotNumber(*slot, "ATTR_NAME_SLOT_SEGMENT_NUMBER", Common::Any(word));
    for (auto it = server.beginChild(); it != server.endChild(); ++it)
      if (**it == *slot)
        for (const char* name : kSlotAttributes) (*it)->Clear(name);
    server.receive(child);
  }
  return Core::OperationReturn();
}

}  // namespace Operations

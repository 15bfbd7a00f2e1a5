#include "velkor/tavor/storage/operations/associate/AssociationStorageEnclosurePort.h"

#include <algorithm>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::OperationReturn AssociationStorageEnclosurePort::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  StorageEnclosurePortPredicate cabled;
  buildAssociation(source, &cabled, "ATTR_VALUE_TYPE_PORT", storageSystemFinder(source));
  return Core::OperationReturn();
}

}  // namespace Operations

namespace enclosure_port_rule {

std::string connectorText(const std::vector<uint8_t>& record, std::size_t at, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && record[at + i] != 0; ++i) text += static_cast<char>(record[at + i]);
  return text;
}

}  // namespace enclosure_port_rule

bool StorageEnclosurePortPredicate::operator()(Common::shared_ptr<Core::Device> source,
                                               Common::shared_ptr<Core::Device> candidate) const {
  using enclosure_port_rule::connectorText;
  if (source->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE" ||
      candidate->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_PORT")
    return false;
  const std::string portName = candidate->getValueFor("ATTR_NAME_PORT_NAME");
  if (dynamic_cast<Schema::StorageEnclosure*>(source.get()) == nullptr) return false;
  Common::shared_ptr<Core::Device> system = storageSystemFinder(source);
  auto* controller = dynamic_cast<Schema::ArrayController*>(system.get());
  if (controller == nullptr) return false;
  SenseControllerCommand<SenseBusParametersTrait> sense;
  sense.setAddress(Common::toByte(source->getValueFor("ATTR_NAME_BOX_INDEX")));
  if (!sense(*controller)) return false;
  std::vector<uint8_t> record(sense.data(), sense.data() + sense.capacity());
  record.resize(std::max<std::size_t>(record.size(), 1536), 0);
  uint32_t mask = record[423] | record[424] | (1u << (record[425] & 31));
  if (common::ByteView(record.data(), record.size()).u32le(482).value_or(0) > 1275) mask |= record[1275];
  const bool longNames = system->hasAttributeAndIsTrue("ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED");
  for (unsigned i = 0; i < 8; ++i) {
    if ((mask >> i & 1) == 0) continue;
    const std::string name =
        longNames ? Common::Trim(connectorText(record, 1210 + 8 * i, 8)) : connectorText(record, 214, 2);
    if (name == portName) return true;
  }
  return false;
}

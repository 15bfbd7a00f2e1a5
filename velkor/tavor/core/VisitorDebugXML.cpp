#include "velkor/tavor/core/VisitorDebugXML.h"

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/SecretNames.h"

namespace Names = Interface::TAVORMod;

namespace {
const char* const NL = "\n";
const char* const Q = "\"";
}  // namespace

Core::OperationReturn VisitorDebugXML::visit(Core::Device& device) {
  const std::string type = device.getValueFor(Names::Device::ATTR_NAME_TYPE);
  write("<" + type + ">" + NL);
  for (auto a = device.beginAttribute(); a != device.endAttribute(); ++a)
    write("<Attribute " + a->first + "=" + Q + Core::shownValue(a->first, a->second) + Q + " />" + NL);
  const Common::shared_ptr<Core::Device> self = device.getDevicePtr();
  for (auto it = device.beginOperation(); it != device.endOperation(); ++it) {
    Common::shared_ptr<Core::Capability> capability = (*it)->getCapabilityPtr(self);
    write(std::string("<Operation Name=") + Q + (*it)->name() + Q + ">");
    if (capability && capability->size() > 0) visit(capability);
    write(std::string("</Operation>") + NL);
  }
  for (auto it = device.beginUnavailableOperationReason();
       it != device.endUnavailableOperationReason(); ++it) {
    write("<UnavailableOperation ");
    for (auto a = (*it)->beginAttribute(); a != (*it)->endAttribute(); ++a)
      write(" " + a->first + "=" + Q + Core::shownValue(a->first, a->second) + Q);
    write(std::string("/>") + NL);
  }
  for (auto it = device.beginAssociation(); it != device.endAssociation(); ++it) {
    write(std::string("<Association name=") + Q + (*it)->name() + Q + ">");
    for (auto m = (*it)->beginDevice(); m != (*it)->endDevice(); ++m)
      write(std::string("<device ") + Names::Device::ATTR_NAME_UNIQUE_ID + "=" + Q +
              (*m)->getValueFor(Names::Device::ATTR_NAME_UNIQUE_ID) + Q + " />" + NL);
    write(std::string("</Association>") + NL);
  }
  for (auto it = device.beginChild(); it != device.endChild(); ++it) visit(**it);
  write("</" + type + ">" + NL);
  return Core::OperationReturn(Names::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

void VisitorDebugXML::visit(const Common::shared_ptr<Core::Capability>& capability) {
  write("<" + capability->type());
  for (auto a = capability->beginAttribute(); a != capability->endAttribute(); ++a)
    write(" " + a->first + "=" + Q + Core::shownValue(a->first, a->second) + Q);
  write(std::string(">") + NL);
  for (auto it = capability->beginChild(); it != capability->endChild(); ++it) visit(*it);
  write("</" + capability->type() + ">" + NL);
}

#include "velkor/model/DeviceAlerts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/Writer.h"
#include "velkor/support/StorDebug.h"

namespace {

bool known(const char* text) { return text && *text && std::strcmp(text, "Not Applicable") != 0; }

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, pattern, args);
  va_end(args);
  return s;
}

int id32(uint64_t v) { return static_cast<int>(v); }

Adapter* owningController(RaidObject* o) {
  for (RaidObject* p = o; p; p = p->getParent())
    if (p->isInstanceOf("Adapter")) return static_cast<Adapter*>(p);
  return nullptr;
}

}  // namespace

DeviceAlerts::DeviceAlerts(const DeviceAlerts& o)
    : RaidObject(),
      level_(o.level_),
      message_(o.message_),
      objectAddr_(o.objectAddr_),
      code_(o.code_) {
  StorDebugTracer trace(addr.getKestlibType(), 0x8020,
                        "DeviceAlerts::DeviceAlerts(const DeviceAlerts &)");
  objectAddr_.setChunkID(o.objectAddr_.getChunkID());
}

DeviceAlerts::DeviceAlerts() {
  StorDebugTracer trace(addr.getKestlibType(), 0x8020, "DeviceAlerts::DeviceAlerts()");
}

DeviceAlerts::~DeviceAlerts() {
  StorDebugTracer trace(addr.getKestlibType(), 0x8020, "DeviceAlerts::~DeviceAlerts()");
}

bool DeviceAlerts::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "DeviceAlerts") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

DeviceAlerts* DeviceAlerts::create(RaidObject* object, Adapter* controller,
                                   const Common::shared_ptr<Core::Device>&, const char* message,
                                   EnumDeviceAlertLevel level, int32_t code) {
  if (!object) return nullptr;
  RaidObject* target = nullptr;
  if (object->isInstanceOf("VelkAdapter")) {
    target = controller;
  } else if (object->isInstanceOf("VelkHardDrive") ||
             object->isInstanceOf("VelkSES2EnclosureDevice") ||
             object->isInstanceOf("VelkTapeDrive") || object->isInstanceOf("VelkArray") ||
             object->isInstanceOf("VelkBasicLogicalDrive")) {
    target = object;
  }
  if (!target) return nullptr;
  for (RaidObject* c : target->childList())
    if (c->isInstanceOf("DeviceAlerts") && static_cast<DeviceAlerts*>(c)->code_ == code)
      return nullptr;

  auto alert = std::make_unique<DeviceAlerts>();
  alert->controller_ = controller;
  alert->object_ = object;
  alert->level_ = level;
  alert->code_ = code;
  alert->objectAddr_ = object->getAddr();
  alert->objectAddr_.setChunkID(object->getAddr().getChunkID());
  alert->message_.clear();

  const Addr& oa = object->getAddr();
  Addr2& a = alert->getAddr2();
  a.setAdapterID(oa.getAdapterID());
  bool isDevice = object->isInstanceOf("HardDrive") ||
                  object->isInstanceOf("SES2EnclosureDevice") || object->isInstanceOf("TapeDrive");
  if (isDevice) {
    a.setChannelID(oa.getChannelID());
    a.setDeviceID(oa.getDeviceID());
  } else if (object->isInstanceOf("Array")) {
    a.setArrayID(oa.getArrayID());
  } else if (object->isInstanceOf("LogicalDrive")) {
    a.setLogicalDriveID(oa.getLogicalDriveID());
  }

  std::string& m = alert->message_;
  m = std::string("Message : ") + (message ? message : "") + " ";
  Adapter* owner =
      object->isInstanceOf("Adapter") ? static_cast<Adapter*>(object) : owningController(object);
  if (!owner) owner = controller;
  if (owner) {
    m += format("Controller ID : %d ( ", id32(owner->getAddr().getAdapterID()));
    if (known(owner->getDeviceVendor())) m += owner->getDeviceVendor();
    if (known(owner->getDeviceName())) m += std::string(" ") + owner->getDeviceName();
    if (known(owner->getSerialNumString())) m += std::string(" #") + owner->getSerialNumString();
    if (owner->getPhysicalSlot() != 0x7FFFFFFF)
      m += " " + format("Physical Slot : %d", owner->getPhysicalSlot());
    m += " ) ";
  }
  if (object->isInstanceOf("Array")) {
    auto* array = static_cast<Array*>(object);
    m += format("Array ID : %d (Array %s) ", id32(oa.getArrayID()), array->arrayName_.c_str());
  } else if (object->isInstanceOf("LogicalDrive")) {
    auto* ld = static_cast<LogicalDrive*>(object);
    m += format("Logical Device : %d (%s) ", id32(oa.getLogicalDriveID()), ld->getName());
  } else if (object->isInstanceOf("HardDrive")) {
    auto* d = static_cast<HardDrive*>(object);
    m += format(
        "Channel ID : %d, Device ID : %d, Enclosure ID : %d, Slot ID : %d, Connector Name : %s, "
        "WWN : %s ",
        id32(oa.getChannelID()), id32(oa.getDeviceID()), id32(d->getEnclosureID()),
        id32(d->getSlotID()), d->getConnectorName(), d->getWWN());
  } else if (object->isInstanceOf("SES2EnclosureDevice")) {
    auto* e = static_cast<SES2EnclosureDevice*>(object);
    m += format("Channel ID : %d, Device ID : %d, Enclosure ID : %d, WWN : %s ",
                id32(oa.getChannelID()), id32(oa.getDeviceID()), id32(e->getEnclosureID()),
                e->getWWN());
  } else if (object->isInstanceOf("TapeDrive") && object->isInstanceOf("PhysicalDevice")) {
    auto* t = static_cast<PhysicalDevice*>(object);
    m += format("Channel ID : %d, Device ID : %d, WWN : %s ", id32(oa.getChannelID()),
                id32(oa.getDeviceID()), t->getWWN());
  }
  DeviceAlerts* added = alert.get();
  target->addChild(alert.release());
  return added;
}

void DeviceAlerts::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeString("deviceAlertMessage", message_.c_str());
  w->writeInt("deviceAlertLevel", level_);
  w->writeInt("deviceAlertCode", code_);
}

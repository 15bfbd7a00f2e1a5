#include "velkor/model/System.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "velkor/model/Adapter.h"
#include "velkor/model/Writer.h"
#include "velkor/support/Ret.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/StorDebug.h"

System::System(EnumKestlibType type) {
  addr.setKestlibType(type);
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "System::System()");
  char version[64];
  std::snprintf(version, sizeof version, "Version %s.%s.%s (%d)", "1", "05", "00", 10500);
  buildVersion_ = version;
}

System::~System() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "System::~System()");
  deleteAllChildren();
}

bool System::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "System") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void System::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeUnformattedString("buildVersion", buildVersion_.c_str());
}

void System::writeToXML(Writer* w) const { RaidObject::writeToXML(w); }

void System::addChild(RaidObject* child) {
  if (proxy_ != nullptr && proxy_ != this) {
    proxy_->addChild(child);
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(locker_);
  RaidObject::addChild(child);
}

void System::addChild(RaidObject* child, unsigned long index) {
  if (proxy_ != nullptr && proxy_ != this) {
    proxy_->addChild(child, index);
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(locker_);
  RaidObject::addChild(child, index);
}

void System::descendantAdded(RaidObject* d) {
  if (!d || !d->isInstanceOf("Adapter")) return;
  Adapter* adapter = static_cast<Adapter*>(d);
  auto type = adapter->getAddr2().getKestlibType();
  auto it = adapters_.begin();
  while (it != adapters_.end() && (*it)->getAddr2().getKestlibType() <= type) ++it;
  adapters_.insert(it, adapter);
}

void System::disableDebugLogging(Ret& ret) { ret.returnCode = Ret::kNotSupported; }

Adapter* System::getAdapter(size_t index) const {
  return index < adapters_.size() ? adapters_[index] : nullptr;
}

void System::DeleteAdapters(EnumKestlibType type) {
  std::lock_guard<std::recursive_mutex> hold(locker_);
  for (;;) {
    auto it = adapters_.begin();
    while (it != adapters_.end() && (*it)->getAddr2().getKestlibType() != type) ++it;
    if (it == adapters_.end()) break;
    Adapter* adapter = *it;
    adapters_.erase(it);
    deleteChild(adapter);
  }
}

void System::buildChildren(SimpleXmlParser& parser) {
  while (parser.parseNext()) {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strcmp(element, serializedName()) == 0) {
      if (parser.isElementEnd()) break;
      if (parser.getAttributeName())
        attributes.Append(parser.getAttributeName(), parser.getAttributeValue());
    } else if (std::strcmp(element, "Controller") == 0) {
      auto adapter = std::make_unique<Adapter>(parser);
      addChild(adapter.release());
    }
  }
}

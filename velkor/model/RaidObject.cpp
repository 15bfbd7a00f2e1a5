#include "velkor/model/RaidObject.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "velkor/model/ModelIds.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/StorDebug.h"

uint64_t globalRaidObjectCounter = 0;

RaidObject::RaidObject() : attributes(0, 1) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "RaidObject::RaidObject()");
  ++globalRaidObjectCounter;
}

RaidObject::RaidObject(const RaidObject& other)
    : Serializable(other), attributes(0, 1), children_(other.children_), parent_(other.parent_) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "RaidObject::RaidObject(const RaidObject &)");
  ++globalRaidObjectCounter;
}

RaidObject& RaidObject::operator=(const RaidObject& other) {
  if (this != &other) children_ = other.children_;
  return *this;
}

RaidObject::~RaidObject() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "RaidObject::~RaidObject()");
  --globalRaidObjectCounter;
}

bool RaidObject::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "RaidObject") == 0) return true;
  return Serializable::isInstanceOf(className);
}

void RaidObject::addChild(RaidObject* child) {
  if (!child) return;
  const char* type = child->typeName();
  auto insertAt = children_.end();
  for (auto it = children_.end(); it != children_.begin();) {
    --it;
    if (std::strcmp((*it)->typeName(), type) == 0) {
      insertAt = it + 1;
      break;
    }
  }
  children_.insert(insertAt, child);
  child->parent_ = this;
  child->notifyAncestorsAboutMeAndMyChildren(this);
}

void RaidObject::addChild(RaidObject* child, unsigned long index) {
  if (!child) return;
  if (index < children_.size()) {
    children_.insert(children_.begin() + static_cast<long>(index), child);
  } else {
    children_.push_back(child);
  }
  child->parent_ = this;
  child->notifyAncestorsAboutMeAndMyChildren(this);
}

void RaidObject::notifyAncestorsAboutMe(RaidObject* added) {
  if (!added) return;
  for (RaidObject* o = this; o; o = o->parent_) o->descendantAdded(added);
}

void RaidObject::notifyAncestorsAboutMeAndMyChildren(RaidObject* ancestor) {
  if (!ancestor) return;
  ancestor->notifyAncestorsAboutMe(this);
  for (RaidObject* child : children_) child->notifyAncestorsAboutMeAndMyChildren(ancestor);
}

void RaidObject::attach(Serializable* object) { attachment_.reset(object); }

void RaidObject::initBaseAttributes() {
  if (attributes.Exists("kestlibType"))
    addr.setKestlibType(static_cast<EnumKestlibType>(attributes.GetULong("kestlibType")));
  struct IdField {
    const char* name;
    void (Addr::*set)(uint64_t);
  };
  static const IdField fields[] = {
      {"controllerID", &Addr::setAdapterID},
      {"arrayID", &Addr::setArrayID},
      {"logicalDriveID", &Addr::setLogicalDriveID},
      {"channelID", &Addr::setChannelID},
      {"deviceID", &Addr::setDeviceID},
      {"chunkID", &Addr::setChunkID},
      {"itemID", &Addr::setItemID},
      {"phyID", &Addr::setSASPhyID},
  };
  for (const IdField& f : fields)
    if (attributes.Exists(f.name)) (addr.*f.set)(attributes.GetULong(f.name));
}

RaidObject* RaidObject::getChild(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= children_.size()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

RaidObject* RaidObject::getChild(const Addr& a, bool recursive) const {
  for (RaidObject* c : children_)
    if (c->addr.IsEqual(a)) return c;
  if (recursive)
    for (RaidObject* c : children_)
      if (RaidObject* hit = c->getChild(a, true)) return hit;
  return nullptr;
}

RaidObject* RaidObject::getChild(const Addr2& a, bool recursive) const {
  for (RaidObject* c : children_)
    if (c->addr.IsEqual2(a)) return c;
  if (recursive)
    for (RaidObject* c : children_)
      if (RaidObject* hit = c->getChild(a, true)) return hit;
  return nullptr;
}

namespace {
constexpr int kLogicalAddressKind = 2;

RaidObject* depthFirst(RaidObject* o, const Addr& a) {
  if (o->getAddr().IsEqual(a)) return o;
  for (RaidObject* c : o->childList())
    if (RaidObject* hit = depthFirst(c, a)) return hit;
  return nullptr;
}

RaidObject* depthFirst2(RaidObject* o, const Addr2& a) {
  if (o->getAddr2().IsEqual2(a)) return o;
  for (RaidObject* c : o->childList())
    if (RaidObject* hit = depthFirst2(c, a)) return hit;
  return nullptr;
}

// Pre-order walk for the first logical drive of the given controller and id.
RaidObject* firstLogicalDrive(RaidObject* o, uint64_t controllerID, uint64_t logicalDriveID) {
  for (RaidObject* c : o->childList()) {
    if (c->isInstanceOf("LogicalDrive") && c->getAddr().getLogicalDriveID() == logicalDriveID) {
      RaidObject* owner = c->getParent();
      while (owner && !owner->isInstanceOf("Adapter")) owner = owner->getParent();
      if (owner && owner->getAddr().getAdapterID() == controllerID) return c;
    }
    if (RaidObject* hit = firstLogicalDrive(c, controllerID, logicalDriveID)) return hit;
  }
  return nullptr;
}
}  // namespace

RaidObject* RaidObject::findLogicalDrive(uint64_t controllerID, uint64_t logicalDriveID) {
  return firstLogicalDrive(getRoot(), controllerID, logicalDriveID);
}

RaidObject* RaidObject::getObject(const Addr& a) {
  if (a.getType() == kLogicalAddressKind)
    return findLogicalDrive(a.getAdapterID(), a.getLogicalDriveID());
  return depthFirst(this, a);
}

RaidObject* RaidObject::getObject(const Addr2& a) {
  if (a.getType() == kLogicalAddressKind)
    return findLogicalDrive(a.getAdapterID(), a.getLogicalDriveID());
  return depthFirst2(this, a);
}

RaidObject* RaidObject::getObject(uint64_t controllerID, uint64_t arrayID, uint64_t logicalDriveID,
                                  uint64_t channelID, uint64_t deviceID) {
  Addr a(controllerID, arrayID, logicalDriveID, channelID, deviceID, kModelChunkIdUnset,
         kModelIdUnset, kModelIdUnset);
  return getObject(a);
}

void RaidObject::getChildren(std::vector<RaidObject*>& out, bool recursive, bool unique) const {
  for (RaidObject* c : children_) {
    if (!unique || std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    if (recursive) c->getChildren(out, true, true);
  }
}

void RaidObject::getChildren(std::vector<RaidObject*>& out, const char* className, bool recursive,
                             bool unique) const {
  for (RaidObject* c : children_) {
    if (c->isInstanceOf(className) &&
        (!unique || std::find(out.begin(), out.end(), c) == out.end()))
      out.push_back(c);
    if (recursive) c->getChildren(out, className, true, true);
  }
}

std::vector<RaidObject*> RaidObject::getSASPhys() const {
  std::vector<RaidObject*> out;
  getChildren(out, "SASPhy", true, true);
  return out;
}

RaidObject* RaidObject::getRoot() {
  RaidObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool RaidObject::hasAncestor(const RaidObject* object) const {
  for (const RaidObject* o = parent_; o; o = o->parent_)
    if (o == object) return true;
  return false;
}

bool RaidObject::isAncestorOf(const RaidObject* object) const {
  return object && object->hasAncestor(this);
}

bool RaidObject::operator==(const RaidObject& other) const { return addr.IsEqual2(other.addr); }

void RaidObject::deleteAllChildren() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "RaidObject::deleteAllChildren()");
  for (RaidObject* c : children_) {
    c->deleteAllChildren();
    delete c;
  }
  children_.clear();
}

void RaidObject::deleteChild(RaidObject* child) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "RaidObject::deleteChild (RaidObject* pChildIN)");
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  child->deleteAllChildren();
  children_.erase(it);
  delete child;
}

void RaidObject::writeCommonIds(Writer* w, bool fullForm, unsigned omit) const {
  const Addr& a = addr;
  if (addr.getKestlibType() != 0)
    w->writeInt("kestlibType", static_cast<int>(addr.getKestlibType()));
  if (a.getAdapterID() != kModelIdUnset) {
    uint64_t id = a.getAdapterID();
    if (fullForm && strcasecmp(addr.getAppName(), "velkor") == 0 && w->isInstanceOf("JSONWriter"))
      ++id;
    w->writeULong("controllerID", id);
  }
  if (a.getArrayID() != kModelIdUnset) w->writeULong("arrayID", a.getArrayID());
  if (a.getLogicalDriveID() != kModelIdUnset)
    w->writeULong("logicalDriveID", a.getLogicalDriveID());
  if (a.getChannelID() != kModelIdUnset && !(omit & kOmitChannelID))
    w->writeULong("channelID", a.getChannelID());
  if (a.getDeviceID() != kModelIdUnset && !(omit & kOmitDeviceID))
    w->writeULong("deviceID", a.getDeviceID());
  if (a.getChunkID() != kModelChunkIdUnset) w->writeBlockT("chunkID", a.getChunkID());
  if (a.getItemID() != kModelIdUnset) w->writeULong("itemID", a.getItemID());
  if (a.getSASPhyID() != kModelIdUnset && !(omit & kOmitPhyID))
    w->writeULong("phyID", a.getSASPhyID());
}

void RaidObject::writeTo(Writer* w) const { writeToOmitting(w, 0); }

void RaidObject::writeToXML(Writer* w) const { writeToXMLOmitting(w, 0); }

void RaidObject::collectElement(SimpleXmlParser& parser, const char* element) {
  do {
    const char* name = parser.getElementName();
    if (!name || std::strcmp(name, element) != 0) continue;
    if (parser.isElementEnd()) break;
    if (parser.getAttributeName())
      attributes.Append(parser.getAttributeName(), parser.getAttributeValue());
  } while (parser.parseNext());
}

void RaidObject::writeToOmitting(Writer* w, unsigned omit) const {
  w->writeUnformattedString("typeName", typeName());
  if (attachment_) {
    w->writeUnformattedString("attachmentType", attachment_->typeName());
    attachment_->writeTo(w);
  } else {
    w->writeUnformattedString("attachmentType", "none");
  }
  writeCommonIds(w, true, omit);
}

void RaidObject::writeToXMLOmitting(Writer* w, unsigned omit) const {
  w->writeUnformattedString("typeName", typeName());
  writeCommonIds(w, false, omit);
}

// The node of the configuration model: every controller, channel, device,
// enclosure item, array, chunk, logical drive, SAS phy, lane and connector is
// a RaidObject. A parent owns its children (freed by deleteAllChildren and
// deleteChild, not by the destructor), every object carries its address and
// the attributes of the XML element it was read from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "velkor/model/Serializable.h"
#include "velkor/support/Addr.h"
#include "velkor/support/XmlAttributeList.h"

class Writer;
class Reader;
class SimpleXmlParser;

// Number of live RaidObject instances.
extern uint64_t globalRaidObjectCounter;

class RaidObject : public Serializable {
 public:
  RaidObject();
  // Shares the other's parent link and child pointers (only childless objects
  // are copied); attachment, address and attributes start empty.
  RaidObject(const RaidObject& other);
  RaidObject& operator=(const RaidObject& other);
  ~RaidObject() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "RaidObject"; }
  const char* serializedName() const override { return "RaidObject"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  virtual void sortChildren() {}
  virtual void addChild(RaidObject* child);
  virtual void addChild(RaidObject* child, unsigned long index);
  virtual void descendantAdded(RaidObject* /*descendant*/) {}
  virtual void readFrom(Reader* /*reader*/) {}

  void notifyAncestorsAboutMe(RaidObject* added);
  void notifyAncestorsAboutMeAndMyChildren(RaidObject* ancestor);
  // Replaces (and frees) the attached back-end object.
  void attach(Serializable* object);
  Serializable* getAttachment() const { return attachment_.get(); }
  // Copies the common attributes (library type and ids) from the element's
  // attribute list into the address.
  void initBaseAttributes();

  std::vector<RaidObject*> getChildren() const { return children_; }
  const std::vector<RaidObject*>& childList() const { return children_; }
  RaidObject* getChild(int index) const;
  RaidObject* getChild(const Addr& addr, bool recursive) const;
  RaidObject* getChild(const Addr2& addr, bool recursive) const;
  RaidObject* getObject(const Addr& addr);
  RaidObject* getObject(const Addr2& addr);
  RaidObject* getObject(uint64_t controllerID, uint64_t arrayID, uint64_t logicalDriveID,
                        uint64_t channelID, uint64_t deviceID);
  void getChildren(std::vector<RaidObject*>& out, bool recursive, bool unique) const;
  void getChildren(std::vector<RaidObject*>& out, const char* className, bool recursive,
                   bool unique) const;
  std::vector<RaidObject*> getSASPhys() const;
  RaidObject* getParent() const { return parent_; }
  RaidObject* getRoot();
  bool hasAncestor(const RaidObject* object) const;
  bool isAncestorOf(const RaidObject* object) const;
  bool operator==(const RaidObject& other) const;
  bool operator!=(const RaidObject& other) const { return !(*this == other); }

  void deleteAllChildren();
  void deleteChild(RaidObject* child);

  // Appends the attributes of the element named element to the attribute
  // list, from the parser's current event to that element's end; the
  // events of other elements (its children among them) are passed over.
  void collectElement(SimpleXmlParser& parser, const char* element);
  Addr2& getAddr2() { return addr; }
  const Addr2& getAddr2() const { return addr; }
  const Addr& getAddr() const { return addr; }
  XmlAttributeList_C& getAttributes() { return attributes; }
  const XmlAttributeList_C& getAttributes() const { return attributes; }

 protected:
  // Address ids that a class writes under the same names itself; the common
  // attributes then leave them out, so that no attribute appears twice.
  enum OmittedId : unsigned { kOmitChannelID = 1, kOmitDeviceID = 2, kOmitPhyID = 4 };
  // Writes the common ids; in the full form a "velkor" controller's id is
  // written plus one to a JSON writer.
  void writeCommonIds(Writer* writer, bool fullForm, unsigned omit = 0) const;
  void writeToOmitting(Writer* writer, unsigned omit) const;
  void writeToXMLOmitting(Writer* writer, unsigned omit) const;
  RaidObject* findLogicalDrive(uint64_t controllerID, uint64_t logicalDriveID);
  // Runs a reading constructor's build; when it throws (a malformed saved
  // text), the children made so far are freed before the exception goes on.
  template <class Build>
  void buildOrRelease(Build build) {
    try {
      build();
    } catch (...) {
      deleteAllChildren();
      throw;
    }
  }

  Addr2 addr;
  XmlAttributeList_C attributes;

 private:
  std::vector<RaidObject*> children_;
  RaidObject* parent_ = nullptr;
  std::unique_ptr<Serializable> attachment_;
};

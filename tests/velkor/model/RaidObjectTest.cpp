#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "velkor/model/JSONWriter.h"
#include "velkor/model/RaidObject.h"
#include "velkor/model/XMLWriter.h"

using modeltest::Node;

namespace {

std::vector<std::string> typesOf(const std::vector<RaidObject*>& objects) {
  std::vector<std::string> out;
  for (const RaidObject* o : objects) out.push_back(o->typeName());
  return out;
}

// Records every descendant announced to it, in order.
class Recorder : public Node {
 public:
  Recorder() : Node("Recorder") {}
  void descendantAdded(RaidObject* d) override { seen.push_back(d); }
  std::vector<RaidObject*> seen;
};

}  // namespace

TEST(RaidObject, AddChildKeepsClassesGrouped) {
  Node p("P");
  p.addChild(nullptr);
  EXPECT_TRUE(p.childList().empty());
  auto* c1 = new Node("Channel");
  auto* d1 = new Node("HardDrive");
  auto* c2 = new Node("Channel");
  p.addChild(c1, 99);
  p.addChild(d1, 99);
  p.addChild(c2, 99);  // by index: [Channel, HardDrive, Channel]
  p.addChild(new Node("HardDrive"));
  EXPECT_EQ(typesOf(p.getChildren()),
            (std::vector<std::string>{"Channel", "HardDrive", "HardDrive", "Channel"}));
  p.addChild(new Node("Array"));
  EXPECT_EQ(p.getChildren().back()->typeName(), std::string("Array"));
  p.addChild(new Node("Chunk"), 0);
  EXPECT_EQ(p.getChildren().front()->typeName(), std::string("Chunk"));
  EXPECT_EQ(p.getChild(static_cast<int>(p.childList().size())), nullptr);
  EXPECT_EQ(c1->getParent(), &p);
  p.deleteAllChildren();
}

TEST(RaidObject, AncestorsHearOfEachDescendantOnceInPreOrder) {
  Recorder top;
  auto* middle = new Node("Controller");
  top.addChild(middle);
  auto* channel = new Node("Channel");
  auto* d1 = new Node("HardDrive");
  auto* d2 = new Node("HardDrive");
  channel->addChild(d1);
  channel->addChild(d2);
  top.seen.clear();
  middle->addChild(channel);
  EXPECT_EQ(top.seen, (std::vector<RaidObject*>{channel, d1, d2}));
  // The direct parent is told as well (it counts the three).
  EXPECT_EQ(middle->descendantsSeen, 3);
  top.deleteAllChildren();
}

TEST(RaidObject, LookupsByAddressAndClass) {
  Node root("System");
  auto* ctl = new Node("Adapter", "Controller");
  ctl->getAddr2().setAdapterID(0);
  root.addChild(ctl);
  auto* array = new Node("Array");
  array->getAddr2().setAdapterID(0);
  array->getAddr2().setArrayID(1);
  ctl->addChild(array);
  auto* ld = new Node("BasicLogicalDrive", "LogicalDrive", "LogicalDrive");
  ld->getAddr2().setAdapterID(0);
  ld->getAddr2().setArrayID(1);
  ld->getAddr2().setLogicalDriveID(4);
  array->addChild(ld);
  auto* drive = new Node("HardDrive", "HardDrive", "PhysicalDevice");
  drive->getAddr2().setAdapterID(0);
  drive->getAddr2().setChannelID(0);
  drive->getAddr2().setDeviceID(3);
  ctl->addChild(drive);

  // A logical-drive address (no array id, unlike the drive's own) still
  // finds the drive, also when asked of a leaf.
  Addr byLd(0, 0x7FFFFFFF, 4, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFFFFFFFFFFULL, 0x7FFFFFFF,
            0x7FFFFFFF);
  EXPECT_EQ(drive->getObject(byLd), ld);
  Addr otherController(1, 0x7FFFFFFF, 4, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFFFFFFFFFFULL, 0x7FFFFFFF,
                       0x7FFFFFFF);
  EXPECT_EQ(root.getObject(otherController), nullptr);
  EXPECT_EQ(root.getObject(0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 3), drive);
  EXPECT_EQ(root.getChild(drive->getAddr(), false), nullptr);
  EXPECT_EQ(root.getChild(drive->getAddr(), true), drive);

  std::vector<RaidObject*> devices;
  root.getChildren(devices, "PhysicalDevice", true, true);
  EXPECT_EQ(devices, (std::vector<RaidObject*>{drive}));
  std::vector<RaidObject*> all;
  root.getChildren(all, true, true);
  EXPECT_EQ(all.size(), 4u);
  EXPECT_EQ(ld->getRoot(), &root);
  EXPECT_TRUE(ld->hasAncestor(ctl));
  EXPECT_TRUE(root.isAncestorOf(ld));
  EXPECT_FALSE(ld->isAncestorOf(nullptr));
  root.deleteAllChildren();
}

TEST(RaidObject, DeleteChildFreesTheSubtree) {
  uint64_t before = globalRaidObjectCounter;
  {
    Node p("P");
    auto* a = new Node("A");
    a->addChild(new Node("B"));
    p.addChild(a);
    p.addChild(new Node("C"));
    EXPECT_EQ(globalRaidObjectCounter, before + 4);
    p.deleteChild(a);
    EXPECT_EQ(globalRaidObjectCounter, before + 2);
    EXPECT_EQ(typesOf(p.getChildren()), (std::vector<std::string>{"C"}));
    Node stranger("S");
    p.deleteChild(&stranger);  // not a child: nothing happens
    p.deleteAllChildren();
  }
  EXPECT_EQ(globalRaidObjectCounter, before);
}

TEST(RaidObject, CommonAttributesAndTheJsonControllerNumber) {
  struct Case {
    const char* app;
    bool json;
    const char* expectedId;
  };
  const Case cases[] = {
      {"velkor", true, "1"}, {"VELKOR", true, "1"}, {"velkor", false, "0"}, {"other", true, "0"}};
  for (const Case& c : cases) {
    Node n("Thing");
    n.getAddr2().setAdapterID(0);
    n.getAddr2().setAppName(c.app);
    char* text = nullptr;
    std::string out;
    if (c.json) {
      JSONWriter w(&text);
      n.writeTo(&w);
      out = text;
      EXPECT_NE(out.find(std::string("\"controllerID\":") + c.expectedId + ","), std::string::npos)
          << c.app;
    } else {
      XMLWriter w(&text);
      n.writeTo(&w);
      out = text;
      EXPECT_NE(out.find(std::string("controllerID=\"") + c.expectedId + "\""), std::string::npos)
          << c.app;
    }
  }
}

TEST(RaidObject, SavedFormHasNoAttachmentAndFullFormCarriesIt) {
  class Attached : public Serializable {
   public:
    bool isInstanceOf(const char* n) const override { return std::string(n) == "Back"; }
    const char* typeName() const override { return "Back"; }
    void writeTo(Writer* w) const override { w->writeInt("extra", 5); }
  };
  Node n("Thing");
  n.getAddr2().setKestlibType(KESTLIB_TYPE_VELK);
  n.getAddr2().setAdapterID(2);
  n.getAddr2().setChunkID(9);
  n.attach(new Attached);
  char* full = nullptr;
  XMLWriter w(&full);
  n.writeTo(&w);
  EXPECT_STREQ(full,
               " typeName=\"Thing\" attachmentType=\"Back\" extra=\"5\" kestlibType=\"9\""
               " controllerID=\"2\" chunkID=\"9\"");
  char* saved = nullptr;
  XMLWriter s(&saved);
  n.writeToXML(&s);
  EXPECT_STREQ(saved, " typeName=\"Thing\" kestlibType=\"9\" controllerID=\"2\" chunkID=\"9\"");
}

TEST(RaidObject, InitBaseAttributesCopiesOnlyThosePresent) {
  Node n("Thing");
  n.getAddr2().setDeviceID(6);
  n.getAttributes().Append("kestlibType", "9");
  n.getAttributes().Append("controllerID", "1");
  n.getAttributes().Append("phyID", "3");
  n.initBaseAttributes();
  EXPECT_EQ(n.getAddr2().getKestlibType(), KESTLIB_TYPE_VELK);
  EXPECT_EQ(n.getAddr().getAdapterID(), 1u);
  EXPECT_EQ(n.getAddr().getSASPhyID(), 3u);
  EXPECT_EQ(n.getAddr().getDeviceID(), 6u);
  EXPECT_EQ(n.getAddr().getChannelID(), 0x7FFFFFFFu);
}

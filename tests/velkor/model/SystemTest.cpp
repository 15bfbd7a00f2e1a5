#include <gtest/gtest.h>

#include <string>

#include "ModelTestSupport.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/System.h"
#include "velkor/support/Ret.h"
#include "velkor/support/SimpleXmlParser.h"

using modeltest::Node;
using modeltest::TestSystem;

namespace {
Adapter* controller(int library, int id) {
  auto* a = new Adapter;
  a->getAddr2().setKestlibType(static_cast<EnumKestlibType>(library));
  a->getAddr2().setAdapterID(static_cast<uint64_t>(id));
  return a;
}
}  // namespace

TEST(System, ControllersAreOrderedByLibraryType) {
  TestSystem s;
  Adapter* a = controller(9, 0);
  Adapter* b = controller(1, 1);
  Adapter* c = controller(9, 2);
  s.addChild(a);
  s.addChild(b);
  s.addChild(c);
  EXPECT_EQ(s.getAdapters(), (std::vector<Adapter*>{b, a, c}));
  a->addChild(new Node("HardDrive", "HardDrive", "PhysicalDevice"));
  EXPECT_EQ(s.getNumAdapters(), 3u);
  EXPECT_EQ(s.getAdapter(3), nullptr);
  s.DeleteAdapters(static_cast<EnumKestlibType>(9));
  EXPECT_EQ(s.getAdapters(), (std::vector<Adapter*>{b}));
  EXPECT_EQ(s.childList(), (std::vector<RaidObject*>{b}));
}

TEST(System, WrittenForms) {
  TestSystem s;
  EXPECT_EQ(modeltest::xmlTree(s),
            "<System typeName=\"System\" attachmentType=\"none\""
            " buildVersion=\"Version 1.05.00 (10500)\"/>\n");
  EXPECT_EQ(modeltest::xmlTree(s, true), "<System typeName=\"System\"/>\n");
  Ret r;
  s.disableDebugLogging(r);
  EXPECT_EQ(r.GetReturnCode(), -1);
}

TEST(System, BuildsControllersFromText) {
  std::string text =
      "<System typeName=\"VelkSystem\" extra=\"1\">\n"
      "    <Controller typeName=\"VelkAdapter\" kestlibType=\"9\" controllerID=\"1\">\n"
      "        <Unknown a=\"b\"/>\n"
      "    </Controller>\n"
      "    <Controller typeName=\"VelkAdapter\" kestlibType=\"1\" controllerID=\"0\"/>\n"
      "</System>\n";
  TestSystem s;
  SimpleXmlParser p(text.data(), text.size());
  s.buildChildren(p);
  ASSERT_EQ(s.getNumAdapters(), 2u);
  EXPECT_EQ(s.getAdapter(0)->getAddr().getAdapterID(), 0u);
  EXPECT_EQ(s.getAdapter(1)->getAddr().getAdapterID(), 1u);
  EXPECT_TRUE(s.getAttributes().Exists("extra"));
  EXPECT_FALSE(s.getAdapter(0)->getAttributes().Exists("extra"));

  TestSystem empty;
  std::string none;
  SimpleXmlParser q(none.data(), 0);
  empty.buildChildren(q);
  EXPECT_EQ(empty.getNumAdapters(), 0u);
}

TEST(System, MalformedTextThrows) {
  std::string text = "<System><Controller controllerID=1/></System>";
  TestSystem s;
  SimpleXmlParser p(text.data(), text.size());
  EXPECT_THROW(s.buildChildren(p), SimpleXmlException);
}

TEST(System, AFailedReadFreesWhatItBuilt) {
  uint64_t before = globalRaidObjectCounter;
  {
    std::string text =
        "<System><Controller controllerID=\"0\" kestlibType=\"9\">"
        "<Channel typeName=\"SASChannel\" channelID=\"0\"><HardDrive deviceID=\"1\">"
        "<SASPhy phyID=\"0\"/></HardDrive></Channel>"
        "<LogicalDrive logicalDriveID=\"0\"><Chunk chunkID=\"0\"/><Chunk bad=oops/>"
        "</LogicalDrive></Controller></System>";
    TestSystem s;
    SimpleXmlParser p(text.data(), text.size());
    EXPECT_THROW(s.buildChildren(p), SimpleXmlException);
    EXPECT_EQ(s.getNumAdapters(), 0u);
  }
  EXPECT_EQ(globalRaidObjectCounter, before);
}

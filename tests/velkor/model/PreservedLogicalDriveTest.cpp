#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ModelTestSupport.h"
#include "XmlCheck.h"
#include "velkor/model/PreservedLogicalDrive.h"

TEST(PreservedLogicalDrive, DefaultsAndTheFourValuesInOrder) {
  PreservedLogicalDrive none;
  EXPECT_EQ(none.getPreservedContainerNumber(), 0u);
  EXPECT_EQ(none.getPreservedCachedPercentage(), 0u);
  EXPECT_EQ(none.getPreservedCachedPages(), 0x7FFFFFFFu);
  EXPECT_EQ(none.getPreservedContainerUID(), 0u);

  // The second argument is the percentage, the third the pages.
  PreservedLogicalDrive kept(4, 25, 1024, 0x123456789ABCDEF0ULL);
  EXPECT_EQ(kept.getPreservedContainerNumber(), 4u);
  EXPECT_EQ(kept.getPreservedCachedPercentage(), 25u);
  EXPECT_EQ(kept.getPreservedCachedPages(), 1024u);
  EXPECT_EQ(kept.getPreservedContainerUID(), 0x123456789ABCDEF0ULL);

  PreservedLogicalDrive copy(kept);
  EXPECT_EQ(copy.getPreservedCachedPages(), 1024u);
  EXPECT_EQ(copy.getPreservedContainerUID(), 0x123456789ABCDEF0ULL);
  EXPECT_EQ(copy.getParent(), nullptr);
}

TEST(PreservedLogicalDrive, NamesAndTheUnsupportedClearing) {
  PreservedLogicalDrive p;
  EXPECT_STREQ(p.typeName(), "PreservedLogicalDrive");
  EXPECT_STREQ(p.serializedName(), "PreservedLogicalDrive");
  EXPECT_TRUE(p.isInstanceOf("PreservedLogicalDrive"));
  EXPECT_TRUE(p.isInstanceOf("RaidObject"));
  EXPECT_FALSE(p.isInstanceOf("LogicalDrive"));
  EXPECT_EQ(p.clearPreservedLogicalDriveCache().returnCode, -1);
}

TEST(PreservedLogicalDrive, WritesOnlyTheObjectBase) {
  PreservedLogicalDrive p(4, 25, 1024, 77);
  p.getAddr2().setAdapterID(0);
  const std::string xml = modeltest::xmlTree(p);
  EXPECT_EQ(modeltest::xmlProblem(xml), "") << xml;
  EXPECT_NE(xml.find("<PreservedLogicalDrive"), std::string::npos) << xml;
  EXPECT_EQ(modeltest::valueOf(xml, "typeName"), "PreservedLogicalDrive");
  EXPECT_EQ(xml.find("1024"), std::string::npos) << xml;
  EXPECT_NO_THROW(nlohmann::json::parse(modeltest::jsonTree(p)));
}

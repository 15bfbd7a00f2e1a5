#include <gtest/gtest.h>

#include <string>

#include "velkor/model/AdapterFeatures.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/support/XmlAttributeList.h"

namespace {
std::string written(const AdapterFeatures& f, bool saved) {
  char* text = nullptr;
  XMLWriter w(&text);
  if (saved) {
    f.writeToXML(&w);
  } else {
    f.writeTo(&w);
  }
  return text ? text : "";
}
}  // namespace

TEST(AdapterFeatures, NamesByIndex) {
  const std::pair<int, const char*> names[] = {
      {0, "featRaid0"},
      {13, "featQuickInit"},
      {39, "featMorphRaid5ToRaid5"},
      {59, "featMorphRaid0ToRaid1"},
      {67, "featMorphRaid0ToSimpleVolume"},
      {68, "featMorphRaid1ToRaid1"},
      {77, "featMorphRaid1EToRaid0"},
      {193, "featMorphSimpleVolumeToSimpleVolume"},
      {195, "featLongSerialNumber"},
      {197, "featMarkArrayBootable"},
      {208, "featMorphRaid0ToRaid6RS"},
      {231, "featMorphSimpleVolumeToRaid60RS"},
      {232, "featMorphRaid6RSToRaid0"},
      {245, "featMorphRaid6RSToSimpleVolume"},
      {259, "featMorphRaid60RSToSimpleVolume"},
      {333, "featVantleArrayController"},
      {357, "featSealvaultRemoteKeyManagamentSupport"},
      {417, "featPCIeRelaxedOrderingSupport"},
  };
  for (const auto& [index, name] : names)
    EXPECT_STREQ(AdapterFeatures::featureName(index), name) << index;
  EXPECT_EQ(AdapterFeatures::featureName(418), nullptr);
  EXPECT_EQ(AdapterFeatures::featureName(-1), nullptr);
}

TEST(AdapterFeatures, OutOfRangeIndexesAreIgnored) {
  AdapterFeatures f;
  for (int i = 0; i < kFeatureCount; ++i) ASSERT_EQ(f.getFeature(static_cast<FeatureEnum>(i)), 0);
  f.setFeature(static_cast<FeatureEnum>(418), 5);
  f.setFeature(static_cast<FeatureEnum>(-1), 5);
  EXPECT_EQ(f.getFeature(static_cast<FeatureEnum>(418)), 0);
  EXPECT_EQ(f.getFeature(static_cast<FeatureEnum>(-1)), 0);
  EXPECT_EQ(written(f, false), "");
}

TEST(AdapterFeatures, WritesNonZeroFeaturesInIndexOrder) {
  AdapterFeatures f;
  f.setFeature(featBkgrndScrubInDays, 30);
  f.setFeature(featRaid0, 1);
  EXPECT_EQ(written(f, false), " featRaid0=\"1\" featBkgrndScrubInDays=\"30\"");
  EXPECT_EQ(written(AdapterFeatures(), true), " featVantleArrayController=\"0\"");
  AdapterFeatures copy(f);
  EXPECT_EQ(copy.getFeature(featBkgrndScrubInDays), 30);
}

TEST(AdapterFeatures, InitFromXmlRestoresOnlyWhatASavedConfigurationCarries) {
  struct Case {
    const char* attribute;
    const char* value;
    FeatureEnum feature;
    int expected;
  };
  const Case cases[] = {
      {"featRaid4", "1", featRaid4, 0},          // never restored
      {"featQuickInit", "1", featQuickInit, 0},  // read under another name
      {"featBuildQuick", "1", featQuickInit, 1},
      {"featCopyBack", "1", featCopyBack, 0},
      {"featCopyback", "1", featCopyBack, 1},
      {"featOFASupport", "1", featOFASupport, 1},
      {"featPerformanceMode", "3", featPerformanceMode, 3},
      {"featMorphRaid6RSToRaid0", "1", featMorphRaid6RSToRaid0, 0},
      {"featDDFCoercion", "1", featDDFCoercion, 0},
      {"featVantleArrayController", "1", featVantleArrayController, 1},
  };
  for (const Case& c : cases) {
    AdapterFeatures f;
    XmlAttributeList_C list(0, 1);
    list.Append(c.attribute, c.value);
    f.initFromXML(list);
    EXPECT_EQ(f.getFeature(c.feature), c.expected) << c.attribute;
  }
}

#include "velkor/model/AdapterFeatures.h"

#include <cstring>

#include "velkor/model/Writer.h"
#include "velkor/support/StorDebug.h"
#include "velkor/support/XmlAttributeList.h"

namespace {
const char* const kFeatureNames[kFeatureCount] = {
#define FEATURE(name) #name,
#include "velkor/model/AdapterFeatureNames.inc"
#undef FEATURE
};

// Features that a saved configuration never restores, as inclusive ranges.
struct FeatureRange {
  int first, last;
};
constexpr FeatureRange kNotRestored[] = {
    {2, 2},     {9, 10},    {17, 22},   {24, 24},   {28, 28},   {91, 91},   {102, 102},
    {114, 114}, {197, 199}, {201, 259}, {262, 262}, {281, 281}, {290, 291}, {293, 295},
    {297, 297}, {315, 315}, {329, 332}, {334, 351}, {359, 392}, {394, 397},
};

bool restoredFromXml(int index) {
  for (const FeatureRange& r : kNotRestored)
    if (index >= r.first && index <= r.last) return false;
  return true;
}

// Two features are read back under names other than the ones they are
// written with.
const char* readName(int index) {
  if (index == featQuickInit) return "featBuildQuick";
  if (index == featCopyBack) return "featCopyback";
  return kFeatureNames[index];
}
}  // namespace

const char* AdapterFeatures::featureName(int feature) {
  return feature >= 0 && feature < kFeatureCount ? kFeatureNames[feature] : nullptr;
}

AdapterFeatures::AdapterFeatures() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "AdapterFeatures::AdapterFeatures()");
  setAll(0);
}

AdapterFeatures::AdapterFeatures(const AdapterFeatures& other) : RaidObject(other) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "AdapterFeatures::AdapterFeatures(const AdapterFeatures &)");
  std::memcpy(values_, other.values_, sizeof values_);
}

bool AdapterFeatures::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "AdapterFeatures") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void AdapterFeatures::setFeature(FeatureEnum feature, int value) {
  if (feature >= 0 && feature < kFeatureCount) values_[feature] = value;
}

int AdapterFeatures::getFeature(FeatureEnum feature) const {
  return feature >= 0 && feature < kFeatureCount ? values_[feature] : 0;
}

void AdapterFeatures::setAll(int value) {
  for (int i = 0; i < kFeatureCount; ++i) setFeature(static_cast<FeatureEnum>(i), value);
}

void AdapterFeatures::writeTo(Writer* w) const {
  for (int i = 0; i < kFeatureCount; ++i)
    if (values_[i] != 0) w->writeInt(kFeatureNames[i], values_[i]);
}

void AdapterFeatures::writeToXML(Writer* w) const {
  w->writeInt("featVantleArrayController", values_[featVantleArrayController]);
}

void AdapterFeatures::initFromXML(XmlAttributeList_C& list) {
  for (int i = 0; i < kFeatureCount; ++i) {
    if (!restoredFromXml(i)) continue;
    const char* name = readName(i);
    if (list.Exists(name))
      setFeature(static_cast<FeatureEnum>(i), static_cast<int>(list.GetLong(name)));
  }
}

AdapterFeatures::~AdapterFeatures() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "AdapterFeatures::~AdapterFeatures()");
}

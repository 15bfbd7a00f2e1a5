// A controller's table of capabilities and feature settings: one integer per
// feature, known in the documents under the feature's name. Not a node of
// the tree: the controller writes its attributes into its own element.
#pragma once

#include "velkor/model/RaidObject.h"

enum FeatureEnum : int {
#define FEATURE(name) name,
#include "velkor/model/AdapterFeatureNames.inc"
#undef FEATURE
  kFeatureCount
};
static_assert(kFeatureCount == 418);

class XmlAttributeList_C;

class AdapterFeatures : public RaidObject {
 public:
  AdapterFeatures();
  AdapterFeatures(const AdapterFeatures& other);
  ~AdapterFeatures() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "AdapterFeatures"; }
  const char* serializedName() const override { return "AdapterFeatures"; }
  // Every non-zero feature, by name, in index order.
  void writeTo(Writer* writer) const override;
  // Only the controller-line marker.
  void writeToXML(Writer* writer) const override;

  virtual void setFeature(FeatureEnum feature, int value);
  virtual int getFeature(FeatureEnum feature) const;
  virtual void setAll(int value);
  // Restores the features that a saved configuration carries.
  virtual void initFromXML(XmlAttributeList_C& attributes);

  // The attribute name of a feature, or null outside the table.
  static const char* featureName(int feature);

 private:
  int values_[kFeatureCount];
};

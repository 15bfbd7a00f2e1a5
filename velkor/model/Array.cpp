#include "velkor/model/Array.h"

#include <cstring>
#include <memory>

#include "velkor/model/Adapter.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/ModelIds.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/StorDebug.h"

namespace {
const char* const kArrayLevelNames[Array::kRaidLevels] = {
    "featRaid0Support",       "featRaid1Support",
    "featRaid1ESupport",      "featRaid3Support",
    "featRaid4Support",       "featRaid5Support",
    "featRaid5ESupport",      "featRaid5EESupport",
    "featRaid00Support",      "featRaid10Support",
    "featRaid1E0Support",     "featRaid50Support",
    "featRaid5E0Support",     "featRaidSPANNED_VOLUMESupport",
    "featRAID_VOLUMESupport", "featSIMPLE_VOLUMESupport",
    "featRaid6Support",       "featRaid60Support",
    "featRaid6RSSupport",     "featRaid60RSSupport",
    "featRaid1ZADSupport",    "featRaid10ZADSupport",
    "featRaid51Support",      "featRaid61Support",
};

void writeRange(Writer* w, const char* flag, const ArrayResizeRange& r, const char* min,
                const char* max, const char* increment) {
  w->writeBool(flag, r.available);
  if (!r.available) return;
  w->writeInt(min, r.min);
  w->writeInt(max, r.max);
  w->writeInt(increment, r.increment);
}
}  // namespace

void Array::setAllTexts(const char* text) {
  for (std::string* t : {&blockSize_,
                         &arrayName_,
                         &interfaceType_,
                         &faultTolerantDrive_,
                         &status_,
                         &multiDomainStatus_,
                         &arrayHasGaps_,
                         &unalignedLogicals_,
                         &nextDataOffset_,
                         &failedDrivesFromPredictiveSpareBuild_,
                         &transformingStatus_,
                         &alignmentSize_,
                         &driveTypeMixing_,
                         &arrayType_,
                         &spareRebuildMode_,
                         &concatenate_,
                         &totalUsableSize_,
                         &totalBlocksPerPhysicalDrive_,
                         &associatedSplitMirrorArray_,
                         &uniqueID_})
    *t = text;
}

Array::Array() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Array::Array()");
  setAllTexts("Not Applicable");
}

Array::~Array() { StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Array::~Array()"); }

Array::Array(Adapter* adapter, unsigned long arrayID, unsigned long long size,
             unsigned long long freeSpace, int nestedLevel)
    : adapter_(adapter),
      size_(size),
      freeSpace_(freeSpace),
      nestedLevel_(static_cast<uint32_t>(nestedLevel)) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Array::Array(Adapter *, ...)");
  addr.setArrayID(arrayID);
  uniqueID_ = "Not Applicable";
}

Array::Array(Adapter* adapter, SimpleXmlParser& parser) : adapter_(adapter) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "Array::Array(Adapter *, SimpleXmlParser &)");
  attributes.setInitElements(64);
  buildOrRelease([&] { build(parser); });
}

Array::Array(const Array& o)
    : RaidObject(),
      adapter_(o.adapter_),
      size_(o.size_),
      totalSize_(o.totalSize_),
      freeSpace_(o.freeSpace_),
      unUsedSpace_(o.unUsedSpace_),
      nestedLevel_(o.nestedLevel_),
      stripeSize_(o.stripeSize_),
      spareCount_(o.spareCount_),
      utilizationPercentage_(o.utilizationPercentage_),
      freeSpacePercentage_(o.freeSpacePercentage_),
      ssdIOBypass_(o.ssdIOBypass_),
      onBootConnector_(o.onBootConnector_),
      hasLDWithOnlyReservedPartition_(o.hasLDWithOnlyReservedPartition_),
      rekeySupported_(o.rekeySupported_),
      cryptoEraseSupported_(o.cryptoEraseSupported_),
      encodeSupported_(o.encodeSupported_),
      shrinkAvailable_(o.shrinkAvailable_),
      shrinkParityGroups_(o.shrinkParityGroups_),
      shrinkDrivesPerParityGroup_(o.shrinkDrivesPerParityGroup_),
      expandAvailable_(o.expandAvailable_),
      expandParityGroups_(o.expandParityGroups_),
      expandDrivesPerParityGroup_(o.expandDrivesPerParityGroup_),
      blockSize_(o.blockSize_),
      arrayName_(o.arrayName_),
      interfaceType_(o.interfaceType_),
      faultTolerantDrive_(o.faultTolerantDrive_),
      status_(o.status_),
      multiDomainStatus_(o.multiDomainStatus_),
      arrayHasGaps_(o.arrayHasGaps_),
      unalignedLogicals_(o.unalignedLogicals_),
      nextDataOffset_(o.nextDataOffset_),
      failedDrivesFromPredictiveSpareBuild_(o.failedDrivesFromPredictiveSpareBuild_),
      transformingStatus_(o.transformingStatus_),
      alignmentSize_(o.alignmentSize_),
      driveTypeMixing_(o.driveTypeMixing_),
      arrayType_(o.arrayType_),
      spareRebuildMode_(o.spareRebuildMode_),
      concatenate_(o.concatenate_),
      totalUsableSize_(o.totalUsableSize_),
      associatedSplitMirrorArray_(o.associatedSplitMirrorArray_) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Array::Array(const Array &)");
  addr.setArrayID(o.addr.getArrayID());
}

Array& Array::operator=(const Array& o) {
  if (this == &o) return *this;
  addr.setArrayID(o.addr.getArrayID());
  size_ = o.size_;
  freeSpace_ = o.freeSpace_;
  nestedLevel_ = o.nestedLevel_;
  stripeSize_ = o.stripeSize_;
  return *this;
}

bool Array::operator==(const Array& o) const {
  return addr.getArrayID() == o.addr.getArrayID() && size_ == o.size_ &&
         freeSpace_ == o.freeSpace_ && nestedLevel_ == o.nestedLevel_;
}

bool Array::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "Array") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

int Array::getRaidLevelFeature(int level) const {
  return level >= 0 && level < kRaidLevels ? raidLevels_[level] : 0;
}

void Array::setRaidLevelFeature(int level, int value) {
  if (level >= 0 && level < kRaidLevels) raidLevels_[level] = value;
}

void Array::descendantAdded(RaidObject* d) {
  RaidObject::descendantAdded(d);
  if (d) d->getAddr2().setArrayID(addr.getArrayID());
}

void Array::getHardDrives(std::vector<HardDrive*>& list) const {
  if (!adapter_) return;
  for (RaidObject* c : childList()) {
    if (!c->isInstanceOf("Chunk") || c->getAddr().getDeviceID() == kModelIdUnset) continue;
    RaidObject* o =
        adapter_->getObject(adapter_->getAddr().getAdapterID(), kModelIdUnset, kModelIdUnset,
                            c->getAddr().getChannelID(), c->getAddr().getDeviceID());
    if (o && o->isInstanceOf("HardDrive")) list.push_back(static_cast<HardDrive*>(o));
  }
}

void Array::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeBlockT("size", size_);
  w->writeBlockT("freeSpace", freeSpace_);
  w->writeInt("nestedLevel", static_cast<int>(nestedLevel_));
  w->writeInt("stripeSize", stripeSize_);
  w->writeBlockT("totalSize", totalSize_);
  w->writeUnformattedString("blockSize", blockSize_.c_str());
  w->writeUnformattedString("arrayName", arrayName_.c_str());
  w->writeUnformattedString("interfaceType", interfaceType_.c_str());
  w->writeUnformattedString("faultTolerantDrive", faultTolerantDrive_.c_str());
  w->writeString("status", status_.c_str());
  w->writeBlockT("unUsedSpace", unUsedSpace_);
  w->writeString("multiDomainStatus", multiDomainStatus_.c_str());
  w->writeUnformattedString("arrayHasGaps", arrayHasGaps_.c_str());
  w->writeUnformattedString("unalignedLogicals", nextDataOffset_.c_str());
  w->writeUnformattedString("failedDrivesFromPredictiveSpareBuild",
                            failedDrivesFromPredictiveSpareBuild_.c_str());
  w->writeUnformattedString("alignmentSize", alignmentSize_.c_str());
  w->writeUnformattedString("associatedSplitMirrorArray", associatedSplitMirrorArray_.c_str());
  w->writeString("uniqueID", uniqueID_.c_str());
  w->writeString("transformingStatus", transformingStatus_.c_str());
  w->writeBool("ssdIOBypass", ssdIOBypass_);
  w->writeUnformattedString("driveTypeMixing", driveTypeMixing_.c_str());
  w->writeUnformattedString("arrayType", arrayType_.c_str());
  w->writeUnformattedString("spareRebuildMode", spareRebuildMode_.c_str());
  w->writeUnformattedString("concatenate", concatenate_.c_str());
  w->writeUnformattedString("totalUsableSize", totalUsableSize_.c_str());
  w->writeBool("sealvaultRekeyOperationSupport", rekeySupported_);
  w->writeBool("cryptoEraseOperationSupport", cryptoEraseSupported_);
  w->writeBool("sealvaultEncodeOperationSupport", encodeSupported_);
  w->writeBool("arrayOnBootConnector", onBootConnector_);
  w->writeBool("arrayHasLDWithOnlyReservedPartition", hasLDWithOnlyReservedPartition_);
  for (int level = 0; level < kRaidLevels; ++level)
    if (raidLevels_[level] != 0) w->writeInt(kArrayLevelNames[level], raidLevels_[level]);
  w->writeDouble("arrayUtilizationPercentage", utilizationPercentage_);
  w->writeDouble("arrayFreeSpacePercentage", freeSpacePercentage_);
  w->writeBool("shrinkOperationAvailable", shrinkAvailable_);
  if (shrinkAvailable_) {
    writeRange(w, "shrinkNumberOfParityGroups", shrinkParityGroups_, "minShrinkableParityGroups",
               "maxShrinkableParityGroups", "incrementOfShrinkableParityGroups");
    writeRange(w, "shrinkDrivesPerParityGroup", shrinkDrivesPerParityGroup_,
               "minShrinkableDrivesPerParityGroup", "maxShrinkableDrivesPerParityGroup",
               "incrementOfShrinkableDrivesPerParityGroup");
  }
  w->writeBool("expandOperationAvailable", expandAvailable_);
  if (expandAvailable_) {
    writeRange(w, "expandNumberOfParityGroups", expandParityGroups_, "minExpandableParityGroups",
               "maxExpandableParityGroups", "incrementOfExpandableParityGroups");
    writeRange(w, "expandDrivesPerParityGroup", expandDrivesPerParityGroup_,
               "minExpandableDrivesPerParityGroup", "maxExpandableDrivesPerParityGroup",
               "incrementOfExpandableDrivesPerParityGroup");
  }
}

void Array::writeToXML(Writer* w) const {
  RaidObject::writeToXML(w);
  w->writeUnformattedString("arrayName", arrayName_.c_str());
  w->writeUnformattedString("interfaceType", interfaceType_.c_str());
  w->writeUnformattedString("faultTolerantDrive", faultTolerantDrive_.c_str());
  w->writeString("status", status_.c_str());
  w->writeUnformattedString("arrayType", arrayType_.c_str());
  w->writeUnformattedString("spareRebuildMode", spareRebuildMode_.c_str());
  w->writeBool("arrayOnBootConnector", onBootConnector_);
  w->writeDouble("arrayUtilizationPercentage", utilizationPercentage_);
  w->writeDouble("arrayFreeSpacePercentage", freeSpacePercentage_);
  w->writeBool("ssdIOBypass", ssdIOBypass_);
}

void Array::build(SimpleXmlParser& parser) {
  do {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strcmp(element, "Array") == 0) {
      if (parser.isElementEnd()) break;
      const char* name = parser.getAttributeName();
      if (!name) continue;
      attributes.Append(name, parser.getAttributeValue());
      if (std::strcmp(name, "arrayID") == 0)
        addr.setArrayID(attributes.GetULong(attributes.GetCount() - 1));
    } else if (std::strcmp(element, "Chunk") == 0 && parser.isElementStart()) {
      auto chunk = std::make_unique<Chunk>(this, nullptr, parser, nullptr);
      if (adapter_) {
        bool byDrive = chunk->getAddr().getLogicalDriveID() == kModelIdUnset;
        std::vector<RaidObject*> owners;
        adapter_->getChildren(owners, byDrive ? "HardDrive" : "LogicalDrive", true, true);
        for (RaidObject* owner : owners) {
          for (RaidObject* c : owner->childList()) {
            if (!c->isInstanceOf("Chunk")) continue;
            bool same =
                byDrive ? c->getAddr().getChannelID() == chunk->getAddr().getChannelID() &&
                              c->getAddr().getDeviceID() == chunk->getAddr().getDeviceID()
                        : c->getAddr().getLogicalDriveID() == chunk->getAddr().getLogicalDriveID();
            if (!same) continue;
            static_cast<Chunk*>(c)->setArrayConsumer(this);
            chunk->setProvider(owner);
            if (byDrive) {
              dataDrives_.push_back(static_cast<HardDrive*>(owner));
            } else {
              logicalDrives_.push_back(static_cast<LogicalDrive*>(owner));
            }
          }
        }
      }
      addChild(chunk.release());
    }
  } while (parser.parseNext());

  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  auto text = [&](const char* n, std::string& f) {
    if (l.Exists(n)) f = l.GetValue(n);
  };
  auto ul = [&](const char* n, auto& f) {
    if (l.Exists(n)) f = static_cast<std::remove_reference_t<decltype(f)>>(l.GetULong(n));
  };
  text("blockSize", blockSize_);
  text("arrayName", arrayName_);
  text("interfaceType", interfaceType_);
  text("faultTolerantDrive", faultTolerantDrive_);
  text("status", status_);
  if (l.Exists("unUsedSpace")) unUsedSpace_ = std::strtoull(l.GetValue("unUsedSpace"), nullptr, 10);
  text("multiDomainStatus", multiDomainStatus_);
  text("arrayHasGaps", arrayHasGaps_);
  text("unalignedLogicals", unalignedLogicals_);
  text("nextDataOffset", nextDataOffset_);
  text("failedDrivesFromPredictiveSpareBuild", failedDrivesFromPredictiveSpareBuild_);
  text("transformingStatus", transformingStatus_);
  text("alignmentSize", alignmentSize_);
  text("driveTypeMixing", driveTypeMixing_);
  text("arrayType", arrayType_);
  text("spareRebuildMode", spareRebuildMode_);
  text("concatenate", concatenate_);
  text("totalUsableSize", totalUsableSize_);
  text("totalBlocksPerPhysicalDrive", totalBlocksPerPhysicalDrive_);
  ul("ArrayPhysicalDriveSize", arrayPhysicalDriveSize_);
  ul("logicalDriveCount", logicalDriveCount_);
  ul("dataHardDriveCount", dataHardDriveCount_);
  ul("spareCount", spareCount_);
  text("associatedSplitMirrorArray", associatedSplitMirrorArray_);
  if (l.Exists("ssdIOBypass")) ssdIOBypass_ = l.GetBool("ssdIOBypass");
  if (l.Exists("arrayOnBootConnector")) onBootConnector_ = l.GetBool("arrayOnBootConnector");
  if (l.Exists("arrayFreeSpacePercentage"))
    freeSpacePercentage_ = static_cast<double>(l.GetULong("arrayFreeSpacePercentage"));
}

#define ARRAY_OPERATION(name, params) \
  Ret Array::name params { return Ret(Ret::kNotSupported); }
#include "velkor/model/ArrayOperations.inc"
#undef ARRAY_OPERATION

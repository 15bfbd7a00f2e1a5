// The controller information read's frame (name, kind, filter, validity of
// the identify flag words) and its RAID capability tree.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace controller_info_frame {

using namespace controller_info_test;
using Operations::ReadArrayControllerInfo;

TEST(ControllerInfoFrame, NameKindModifierAndFilter) {
  ReadArrayControllerInfo op;
  EXPECT_EQ(op.name(), "OPERATION_READ_ARRAY_CONTROLLER_INFO");
  EXPECT_EQ(op.eType(), Core::DeviceOperation::READ);
  EXPECT_EQ(op.typeModifier(), 15u);
  DevicePtr c = controller();
  ac(c).SetControllerStatusNotOk("ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM");
  const Core::FilterReturn verdict = op.pFilter()->applyImpl(c);
  EXPECT_TRUE(verdict.isAvailable());
  EXPECT_EQ(verdict.beginAttribute(), verdict.endAttribute());
  EXPECT_NE(op.pFilter().get(), op.pFilter().get());  // a new filter per call
}

TEST(ControllerInfoFrame, ValidityOfTheFlagWords) {
  struct Case {
    const char* what;
    bool bit20;
    uint32_t fixedLength;
    bool bit31;
    bool extra, evenMore, senseFeature;
  };
  const Case cases[] = {
      {"fixed length 269: even-more flags only", true, 269, true, false, true, true},
      {"fixed length 268: neither", true, 268, true, false, false, false},
      {"fixed length 287: both", true, 287, false, true, true, false},
      {"fixed length 286: even-more only", true, 286, false, false, true, false},
      {"bit 20 clear: neither, whatever the length", false, 1024, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes id(1024, 0);
    if (c.bit20) setBit(id, 184, 20);
    put32(id, 240, c.fixedLength);
    if (c.bit31) setBit(id, 268, 31);
    EXPECT_EQ(ReadArrayControllerInfo::isExtraControllerFlagsValid(id), c.extra);
    EXPECT_EQ(ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(id), c.evenMore);
    EXPECT_EQ(ReadArrayControllerInfo::isSenseFeatureSupported(id), c.senseFeature);
  }
  // A buffer cut short of the words reads as zero-filled.
  EXPECT_FALSE(ReadArrayControllerInfo::isSenseFeatureSupported(Bytes(100, 0xFF)));
}

TEST(ControllerInfoFrame, TransformerByMemoryOrPowerlessSupport) {
  DevicePtr c = controller();
  EXPECT_FALSE(ReadArrayControllerInfo::isATransformer(ac(c)));
  ac(c).setPowerlessTransformSupport(true);
  EXPECT_TRUE(ReadArrayControllerInfo::isATransformer(ac(c)));
  ac(c).setPowerlessTransformSupport(false);
  ac(c).setTransformationMemorySize(1024);
  EXPECT_TRUE(ReadArrayControllerInfo::isATransformer(ac(c)));
}

// The tree as text: "level:size,size,*default,..." per offered level, the
// KiB class checked against the block class.
std::string offered(const Common::shared_ptr<Core::Capability>& root) {
  std::string out;
  for (auto raid = root->beginChild(); raid != root->endChild(); ++raid) {
    for (auto level = (*raid)->beginChild(); level != (*raid)->endChild(); ++level) {
      std::string levelText = (*level)->getValueFor("ATTR_NAME_RAID");
      out += (out.empty() ? "" : " ") + levelText.substr(std::string("ATTR_VALUE_RAID_").size()) + ":";
      auto blocks = (*level)->beginChild();
      auto kib = std::next(blocks);
      std::string sizes;
      auto k = (*kib)->beginChild();
      for (auto s = (*blocks)->beginChild(); s != (*blocks)->endChild(); ++s, ++k) {
        const std::string size = (*s)->getValueFor("ATTR_NAME_STRIPE_SIZE");
        EXPECT_EQ((*k)->getValueFor("ATTR_NAME_STRIPE_SIZE_KB"), std::to_string(std::stoull(size) / 2));
        const bool isDefault = (*s)->getValueFor("ATTR_NAME_DEFAULT_VALUE") == "ATTR_VALUE_DEFAULT_VALUE_TRUE";
        sizes += (sizes.empty() ? "" : ",") + std::string(isDefault ? "*" : "") + size;
      }
      out += sizes;
    }
  }
  return out;
}

DevicePtr raidController(const char* name, const char* family) {
  DevicePtr c = controller();
  if (name) preset(*c, "ATTR_NAME_CONTROLLER_NAME", name);
  if (family) preset(*c, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", family);
  return c;
}

void presetU16(Core::Device& d, const char* name, uint16_t value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(Common::Any(value))));
}

TEST(ControllerCapabilityTree, LevelsAndStripSizes) {
  ReadArrayControllerInfo op;
  // RAID 5 support comes from the identify data when the controller is set up.
  Bytes noRaid5 = identify();
  setBit(noRaid5, 184, 0);

  // A controller of no listed family, no stripe limits: 16..512 for the
  // mirrors, 16..128 for parity with 32 as the default.
  DevicePtr plain = raidController("ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GANTHER");
  ac(plain).InitializeSupport(identify(), Bytes(), false);
  EXPECT_EQ(offered(op.getCapabilityPtr(plain)),
            "0:16,32,64,128,*256,512 1:16,32,64,128,*256,512 10:16,32,64,128,*256,512 5:16,*32,64,128");

  // A wide family with a large RAID 0/1 limit: up to 2048 blocks.
  DevicePtr wide = raidController("ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN");
  ac(wide).InitializeSupport(noRaid5, Bytes(), false);
  presetU16(*wide, "ATTR_NAME_RAID_01_STRIPE_SIZE", 4096);
  presetU16(*wide, "ATTR_NAME_RAID_45_STRIPE_SIZE", 256);
  EXPECT_EQ(offered(op.getCapabilityPtr(wide)),
            "0:16,32,64,128,256,*512,1024,2048 1:16,32,64,128,256,*512,1024,2048 "
            "10:16,32,64,128,256,*512,1024,2048");

  // The same limit on a family of the narrower rows stops at 512.
  DevicePtr corbel = raidController("ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CORBEL");
  ac(corbel).InitializeSupport(noRaid5, Bytes(), false);
  presetU16(*corbel, "ATTR_NAME_RAID_01_STRIPE_SIZE", 4096);
  EXPECT_EQ(offered(op.getCapabilityPtr(corbel)),
            "0:16,32,64,128,256,*512 1:16,32,64,128,256,*512 10:16,32,64,128,256,*512");
}

TEST(ControllerCapabilityTree, ParityLevelsFollowTheirFlags) {
  ReadArrayControllerInfo op;
  DevicePtr c = raidController("ATTR_VALUE_CONTROLLER_NAME_GELMORN", "");
  ac(c).InitializeSupport(identify(), Bytes(), false);
  preset(*c, "ATTR_NAME_IS_PELION_SUPPORTED", "ATTR_VALUE_IS_PELION_SUPPORTED_TRUE");
  preset(*c, "ATTR_NAME_RAID_50_ENABLED", "ATTR_VALUE_RAID_50_ENABLED_TRUE");
  preset(*c, "ATTR_NAME_RAID_60_ENABLED", "ATTR_VALUE_RAID_60_ENABLED_FALSE");
  preset(*c, "ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", "ATTR_VALUE_MIN_STRIP_SIZE_SUPPORTED_TRUE");
  presetU16(*c, "ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE", 64);
  const std::string tree = offered(op.getCapabilityPtr(c));
  // Gelmorn: parity up to 512 with 128 as the RAID 5 default; RAID 0/1 from
  // the controller's minimum 64; parity from the default minimum 16.
  EXPECT_EQ(tree,
            "0:64,128,*256,512 1:64,128,*256,512 10:64,128,*256,512 5:16,32,64,*128,256,512 "
            "6:16,*32,64,128,256,512 50:16,*32,64,128,256,512");

  // Without RAID 5/6 support no parity level is offered, whatever the flags say.
  Bytes noRaid56 = identify();
  setBit(noRaid56, 184, 0);
  ac(c).InitializeSupport(noRaid56, Bytes(), false);
  EXPECT_EQ(offered(op.getCapabilityPtr(c)).find("5:"), std::string::npos);
}

// A zero minimum from the firmware, or a limit the controller does not give,
// still offers a finite, non-empty list of sizes.
TEST(ControllerCapabilityTree, ZeroMinimumAndMissingLimitsOfferSizes) {
  ReadArrayControllerInfo op;
  DevicePtr c = raidController("ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER", "");
  ac(c).InitializeSupport(identify(), Bytes(), false);
  preset(*c, "ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", "ATTR_VALUE_MIN_STRIP_SIZE_SUPPORTED_TRUE");
  presetU16(*c, "ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE", 0);
  presetU16(*c, "ATTR_NAME_MIN_PARITY_STRIP_SIZE", 0);
  presetU16(*c, "ATTR_NAME_RAID_01_STRIPE_SIZE", 256);  // no parity limit given
  EXPECT_EQ(offered(op.getCapabilityPtr(c)),
            "0:16,32,64,128,*256 1:16,32,64,128,*256 10:16,32,64,128,*256 5:16,*32,64,128");
}

TEST(ControllerCapabilityTree, HbaModeOffersNothing) {
  ReadArrayControllerInfo op;
  DevicePtr c = controller(true);
  EXPECT_EQ(op.getCapabilityPtr(c)->size(), 0u);
}

TEST(ControllerCapabilityTree, MinimumStripSizesPublishedOnlyWhenSupported) {
  ReadArrayControllerInfo op;
  Bytes id = identify();
  put16(id, 385, 32);
  put16(id, 387, 64);
  DevicePtr c = controller();
  op.publishMinStripSize(ac(c), id);
  EXPECT_FALSE(c->hasAttribute("ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE"));
  preset(*c, "ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", "ATTR_VALUE_MIN_STRIP_SIZE_SUPPORTED_TRUE");
  op.publishMinStripSize(ac(c), id);
  EXPECT_EQ(c->getValueFor("ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE"), "32");
  EXPECT_EQ(c->getValueFor("ATTR_NAME_MIN_PARITY_STRIP_SIZE"), "64");
  EXPECT_EQ(c->getPublicValueFor("ATTR_NAME_MIN_PARITY_STRIP_SIZE").value().type(), typeid(uint16_t));
}

}  // namespace controller_info_frame

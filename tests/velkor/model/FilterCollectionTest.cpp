#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/model/TestTree.h"
#include "velkor/model/PreservedLogicalDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/FilterCollection.h"

using testsupport::addrOf;
using testsupport::NamedNode;

// system -> controllers 1 and 0; controller 0 -> channels 1 and 0; channel 1
// holds drives 3 and 0, channel 0 holds drive 5 and an enclosure 9.
class FilterCollectionTest : public ::testing::Test {
 protected:
  FilterCollectionTest() {
    root_.addChild(other_);
    root_.addChild(controller_);
    controller_->addChild(channel1_);
    controller_->addChild(channel0_);
    channel1_->addChild(drive(0, 1, 3));
    channel1_->addChild(drive(0, 1, 0));
    channel0_->addChild(drive(0, 0, 5));
    channel0_->addChild(new NamedNode({"Enclosure", "PhysicalDevice"}, addrOf(0, 0, 9)));
  }
  ~FilterCollectionTest() override { root_.deleteAllChildren(); }

  static RaidObject* drive(uint64_t c, uint64_t ch, uint64_t d) {
    return new NamedNode({"HardDrive", "PhysicalDevice"}, addrOf(c, ch, d));
  }
  static std::string ids(const FilterCollection& f) {
    std::string out;
    for (long i = 0; i < f.size(); ++i) {
      const Addr& a = f.elementAt(i)->getAddr();
      out += (out.empty() ? "" : " ") + std::to_string(a.channelID & 0xFF) + ":" +
             std::to_string(a.deviceID & 0xFF);
    }
    return out;
  }

  NamedNode root_{{"System"}, Addr()};
  NamedNode* other_ = new NamedNode({"Adapter"}, addrOf(1));
  NamedNode* controller_ = new NamedNode({"Adapter"}, addrOf(0));
  NamedNode* channel1_ = new NamedNode({"Channel"}, addrOf(0, 1));
  NamedNode* channel0_ = new NamedNode({"Channel"}, addrOf(0, 0));
};

TEST_F(FilterCollectionTest, BreadthFirstAndFilteredByClass) {
  FilterCollection all(&root_);
  EXPECT_EQ(all.size(), 9);
  EXPECT_EQ(all.elementAt(0), &root_);
  EXPECT_EQ(all.elementAt(1), other_);
  EXPECT_EQ(all.elementAt(2), controller_);
  EXPECT_EQ(all.elementAt(-1), nullptr);
  EXPECT_EQ(all.elementAt(9), nullptr);

  FilterCollection drives(&root_);
  drives.apply("HardDrive", false);
  EXPECT_EQ(ids(drives), "1:3 1:0 0:5");
  FilterCollection sorted(&root_);
  sorted.apply("HardDrive", true);
  EXPECT_EQ(ids(sorted), "0:5 1:0 1:3");
  FilterCollection devices(&root_);
  devices.apply("PhysicalDevice", true);
  EXPECT_EQ(ids(devices), "0:5 0:9 1:0 1:3");

  FilterCollection controllers(&root_);
  controllers.apply("Adapter", true);
  ASSERT_EQ(controllers.size(), 2);
  EXPECT_EQ(controllers.elementAt(0), controller_);

  FilterCollection none(&root_);
  none.apply("Array", true);
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(none.elementAt(0), nullptr);
  none.resetFilters();
  EXPECT_EQ(none.size(), 9);

  NamedNode leaf({"Chunk"}, addrOf(0));
  FilterCollection single(&leaf);
  EXPECT_EQ(single.size(), 1);
}

TEST_F(FilterCollectionTest, DeviceWithoutChannelSortsLast) {
  NamedNode* loose = new NamedNode({"HardDrive", "PhysicalDevice"}, addrOf(0, kUnsetId, 1));
  controller_->addChild(loose);
  FilterCollection drives(&root_);
  drives.apply("HardDrive", true);
  ASSERT_EQ(drives.size(), 4);
  EXPECT_EQ(drives.elementAt(3), loose);
}

namespace {

class KeepDevice : public RaidFilter {
 public:
  explicit KeepDevice(uint64_t id, int* destroyed) : id_(id), destroyed_(destroyed) {}
  ~KeepDevice() override { ++*destroyed_; }
  bool keep(const RaidObject* o) const override { return o->getAddr().deviceID == id_; }

 private:
  uint64_t id_;
  int* destroyed_;
};

}  // namespace

TEST_F(FilterCollectionTest, FiltersNarrowAndAreOwned) {
  int destroyed = 0;
  FilterCollection f(&root_);
  f.apply("PhysicalDevice", false).apply(new KeepDevice(0, &destroyed));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(ids(f), "1:0");
  f.sort(nullptr);
  EXPECT_EQ(f.size(), 1);
}

TEST(FilterCollectionSortTest, ConnectorsAndLanesByTheirIds) {
  NamedNode root({"Adapter"}, addrOf(0));
  for (int id : {7, -1, 3}) {
    auto* c = new SASConnector;
    c->connectorID = id;
    root.addChild(c);
  }
  FilterCollection f(&root);
  f.apply("SASConnector", true);
  ASSERT_EQ(f.size(), 3);
  EXPECT_EQ(static_cast<SASConnector*>(f.elementAt(0))->connectorID, -1);  // signed
  EXPECT_EQ(static_cast<SASConnector*>(f.elementAt(2))->connectorID, 7);
  root.deleteAllChildren();
}

TEST(FilterCollectionSortTest, PreservedLogicalDrivesByContainerNumber) {
  NamedNode root({"Adapter"}, addrOf(0));
  // Compared as unsigned 32-bit numbers: 0x80000000 comes after 2.
  for (unsigned int number : {0x80000000u, 2u, 0u}) {
    root.addChild(new PreservedLogicalDrive(number, 10, 5, 99));
  }
  root.addChild(new NamedNode({"LogicalDrive"}, addrOf(0)));
  FilterCollection f(&root);
  f.apply("PreservedLogicalDrive", true);
  ASSERT_EQ(f.size(), 3);
  std::vector<uint32_t> order;
  for (long i = 0; i < f.size(); ++i) {
    order.push_back(static_cast<PreservedLogicalDrive*>(f.elementAt(i))->getPreservedContainerNumber());
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{0u, 2u, 0x80000000u}));
  root.deleteAllChildren();
}

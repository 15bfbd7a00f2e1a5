#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/support/Progress.h"

namespace {

struct RecordingWriter {
  std::vector<std::string> tags;
  void addTag(const char* text) { tags.emplace_back(text); }
};

}  // namespace

TEST(ProgressTest, DefaultRecordAsXml) {
  EXPECT_EQ(Progress().toXML(),
            "<Progress  type=\"0\" status=\"0\" percent=\"0\" furtherInformation=\"2147483647\""
            " priority=\"2\" taskID=\"2147483647\" detailedStatus=\"2147483647\" />");
}

TEST(ProgressTest, LogicalDriveAndDeviceRecords) {
  Progress ld(static_cast<EnumTaskType>(1), 3, static_cast<EnumTaskState>(2), 50);
  EXPECT_EQ(ld.toXML(),
            "<Progress  type=\"1\" logicalDrive=\"3\" status=\"2\" percent=\"50\""
            " furtherInformation=\"2147483647\" priority=\"2\" taskID=\"2147483647\""
            " detailedStatus=\"2147483647\" />");

  Addr chunkOfDevice(0, kUnsetId, kUnsetId, 1, 2, 5, kUnsetId, kUnsetId);
  Progress dev(static_cast<EnumTaskType>(4), chunkOfDevice, static_cast<EnumTaskState>(1), 7);
  EXPECT_EQ(dev.getDeviceAddr().getChunkID(), kUnsetChunkId);
  dev.setTaskID(12);
  dev.setPriority(PRIORITY_LOW);
  EXPECT_EQ(dev.toXML(),
            "<Progress  type=\"4\" controllerID=\"0\" channelID=\"1\" deviceID=\"2\""
            " status=\"1\" percent=\"7\" furtherInformation=\"2147483647\" priority=\"0\""
            " taskID=\"12\" detailedStatus=\"2147483647\" />");
}

TEST(ProgressTest, SetDeviceAddrTakesLogicalDrive) {
  Progress p;
  p.setDeviceAddr(Addr(0, kUnsetId, 4, kUnsetId, kUnsetId, kUnsetChunkId, kUnsetId, kUnsetId));
  EXPECT_EQ(p.getLogicalDrive(), 4u);
  Progress copy(p);
  EXPECT_EQ(copy, p);
  copy.setPercent(1);
  EXPECT_NE(copy, p);
}

TEST(ProgressTest, CollectionOrderAndWriting) {
  Progress a(static_cast<EnumTaskType>(1), 1, static_cast<EnumTaskState>(2), 10);
  Progress b(static_cast<EnumTaskType>(1), 2, static_cast<EnumTaskState>(2), 20);
  ProgressCollection ab, ba;
  ab.add(a);
  ab.add(b);
  ba.add(b);
  ba.add(a);
  EXPECT_NE(ab, ba);
  ProgressCollection copy(ab);
  EXPECT_EQ(copy, ab);
  EXPECT_EQ(ab.getCollection().size(), 2u);

  RecordingWriter w;
  ab.writeTo(w);
  ASSERT_EQ(w.tags.size(), 2u);
  EXPECT_EQ(w.tags[1], b.toXML());
  RecordingWriter none;
  ProgressCollection().writeTo(none);
  EXPECT_TRUE(none.tags.empty());
  EXPECT_EQ(ProgressCollection().toXML(), "<ProgressCollection>  </ProgressCollection>");
  EXPECT_EQ(ab.toXML(), "<ProgressCollection> " + a.toXML() + b.toXML() + " </ProgressCollection>");
}

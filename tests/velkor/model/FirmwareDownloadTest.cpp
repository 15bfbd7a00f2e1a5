// Sending a firmware image to a first-family SAS drive, against a drive that
// records the WRITE BUFFER commands and answers with scripted statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/support/SCSICommand.h"

namespace {

struct Answer {
  uint32_t srb = 1;
  uint32_t scsi = 0;
  uint8_t senseKey = 0;
};

struct SentChunk {
  uint8_t mode;
  uint32_t offset, length;
  std::string data;
};

class FakeSasDrive : public HardDrive {
 public:
  FakeSasDrive() { interfaceType_ = CHANNEL_SAS; }
  Ret scsiPassThruCommand(SCSICommand& c) override {
    const unsigned char* cdb = c.getCdb().getData();
    uint32_t offset = (cdb[3] << 16) | (cdb[4] << 8) | cdb[5];
    uint32_t length = (cdb[6] << 16) | (cdb[7] << 8) | cdb[8];
    EXPECT_EQ(cdb[0], 0x3B);
    EXPECT_EQ(cdb[2], 0);  // buffer id
    sent.push_back(
        {cdb[1], offset, length,
         std::string(reinterpret_cast<const char*>(c.getWriteData().getData()), length)});
    Answer a = answers.empty() ? Answer{} : answers.front();
    if (!answers.empty()) answers.pop_front();
    c.setSrbStatus(a.srb);
    c.setScsiStatus(a.scsi);
    Buffer sense(18);
    sense.getData()[2] = a.senseKey;
    c.setSenseData(sense);
    return Ret(Ret::kSuccess);
  }
  std::deque<Answer> answers;
  std::vector<SentChunk> sent;
};

}  // namespace

TEST(FirmwareDownload, ImageGoesOutInChunks) {
  testsupport::TempDir dir;
  std::string path = dir.write("fw.bin", "0123456789").string();
  FakeSasDrive d;
  ASSERT_EQ(d.upgradeSASDriveFirmware(path.c_str(), 4, 5, 255).GetReturnCode(), 0);
  ASSERT_EQ(d.sent.size(), 3u);
  const std::vector<std::pair<uint32_t, std::string>> expected = {
      {0, "0123"}, {4, "4567"}, {8, "89"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d.sent[i].mode, 5);
    EXPECT_EQ(d.sent[i].offset, expected[i].first);
    EXPECT_EQ(d.sent[i].data, expected[i].second);
    EXPECT_EQ(d.sent[i].length, expected[i].second.size());
  }
}

TEST(FirmwareDownload, RetriesAndFailures) {
  testsupport::TempDir dir;
  std::string path = dir.write("fw.bin", "01234567").string();
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    int code;
    size_t sends;
  };
  const std::vector<Case> cases = {
      {"busy once", {{10, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0, 3},
      {"not ready twice", {{0, 2, 2}, {0, 2, 2}, {1, 0, 0}, {1, 0, 0}}, 0, 4},
      // Every chunk has its own retries.
      {"busy twice on each chunk",
       {{10, 0, 0}, {10, 0, 0}, {1, 0, 0}, {10, 0, 0}, {10, 0, 0}, {1, 0, 0}},
       0,
       6},
      // A chunk that never went through fails the download.
      {"busy three times", {{10, 0, 0}, {10, 0, 0}, {10, 0, 0}}, Ret::kApiFailure, 3},
      {"medium error", {{0, 2, 3}}, Ret::kApiFailure, 1},
      {"other SRB status", {{4, 0, 0}}, Ret::kApiFailure, 1},
  };
  for (const Case& c : cases) {
    FakeSasDrive d;
    d.answers.assign(c.answers.begin(), c.answers.end());
    Ret r = d.upgradeSASDriveFirmware(path.c_str(), 4, 7, 255);
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.what;
    EXPECT_EQ(d.sent.size(), c.sends) << c.what;
  }
}

TEST(FirmwareDownload, AnotherFileIsReadAgain) {
  testsupport::TempDir dir;
  std::string first = dir.write("a.bin", "AAAA").string();
  std::string second = dir.write("b.bin", "BBBB").string();
  FakeSasDrive d;
  ASSERT_EQ(d.upgradeSASDriveFirmware(first.c_str(), 4, 7, 255).GetReturnCode(), 0);
  ASSERT_EQ(d.upgradeSASDriveFirmware(second.c_str(), 4, 7, 255).GetReturnCode(), 0);
  ASSERT_EQ(d.sent.size(), 2u);
  EXPECT_EQ(d.sent[1].data, "BBBB");
}

TEST(FirmwareDownload, BadFilesAndParameters) {
  testsupport::TempDir dir;
  std::string empty = dir.write("empty.bin", "").string();
  std::string good = dir.write("good.bin", "xyz").string();
  FakeSasDrive d;
  Ret missing = d.upgradeSASDriveFirmware((dir.path() / "none.bin").c_str(), 4, 7, 255);
  EXPECT_EQ(missing.GetReturnCode(), Ret::kApiFailure);
  EXPECT_EQ(missing.GetAPIReturnCode(), 591);
  EXPECT_EQ(d.upgradeSASDriveFirmware(empty.c_str(), 4, 7, 255).GetAPIReturnCode(), 591);
  EXPECT_EQ(d.upgradeSASDriveFirmware(dir.path().c_str(), 4, 7, 255).GetReturnCode(),
            Ret::kParameterCheck);  // a directory is no image
  EXPECT_EQ(d.upgradeSASDriveFirmware(good.c_str(), 0, 7, 255).GetReturnCode(),
            Ret::kParameterCheck);  // a zero chunk would never advance
  EXPECT_TRUE(d.sent.empty());

  FakeSasDrive sata;
  sata.setInterfaceType(CHANNEL_SATA);
  Ret r = sata.upgradeSASDriveFirmware(good.c_str(), 4, 7, 255);
  EXPECT_EQ(r.GetReturnCode(), -1);
  EXPECT_EQ(r.GetSignedReturnValue(), CHANNEL_SATA);

  Buffer b;
  EXPECT_EQ(d.readDriveFirmwareFile(good.c_str(), b).GetReturnCode(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.getData()), b.getLength()), "xyz");
}

TEST(FirmwareDownload, AFifoIsRefusedWithoutWaitingForAWriter) {
  testsupport::TempDir dir;
  const std::string fifo = (dir.path() / "image.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FakeSasDrive d;
  Buffer b;
  EXPECT_EQ(d.readDriveFirmwareFile(fifo.c_str(), b).GetReturnCode(), Ret::kParameterCheck);
  EXPECT_EQ(d.upgradeSASDriveFirmware(fifo.c_str(), 4, 7, 255).GetReturnCode(), Ret::kParameterCheck);
  EXPECT_TRUE(d.sent.empty());
}

namespace {

// A flash operation of the library that records its arguments.
class RecordingFlash : public faketree::Operation {
 public:
  RecordingFlash(std::string status, const char* name = "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE")
      : faketree::Operation(name, Core::DeviceOperation::WRITE), status_(std::move(status)) {}
  std::string argument(const std::string& name) const { return getArgValue(name); }
  Core::OperationReturn visit(Core::Device&) override {
    mode = argument(ATTR_NAME_SCSI_WRITE_BUFFER_MODE);
    transfer = argument(ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE);
    size = argument("ATTR_NAME_BUFFER_SIZE");
    bufferId = argument(ATTR_NAME_SCSI_WRITE_BUFFER_ID);
    // The image is readable at the address given, while the call lasts.
    auto* bytes = reinterpret_cast<const char*>(
        std::strtoull(argument("ATTR_NAME_BUFFER_ADDRESS").c_str(), nullptr, 10));
    image.assign(bytes, std::strtoull(size.c_str(), nullptr, 10));
    ++calls;
    return Core::OperationReturn(status_);
  }
  std::string mode, transfer, size, bufferId, image;
  int calls = 0;

 private:
  std::string status_;
};

class PausingAdapter : public Adapter {
 public:
  PausingAdapter() {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, 1);
  }
  Ret pauseResumeIO(unsigned long, EnumBackgroundActivityCommand c) override {
    calls.push_back(static_cast<int>(c));
    return Ret(Ret::kSuccess);
  }
  std::vector<int> calls;
};

class LibraryDrive : public HardDrive {
 public:
  explicit LibraryDrive(Adapter* a) {
    adapter_ = a;
    interfaceType_ = CHANNEL_SAS;
  }
  bool isInstanceOf(const char* n) const override {
    return std::string(n) == "VelkHardDrive" || HardDrive::isInstanceOf(n);
  }
  Common::shared_ptr<Core::Device> getLibraryDevice() const override { return device; }
  // Registers the operation for the drive's class in place of any of the
  // same name, and lets the filters decide again.
  void offer(Common::shared_ptr<Core::DeviceOperation> operation) {
    const std::string name = operation->name();
    for (auto it = ops->begin(); it != ops->end();) it = (*it)->name() == name ? ops->erase(it) : ++it;
    ops->push_back(operation);
    device->RefreshOperations();
  }
  void refuse(const char* name, const char* reason) {
    auto* op = new faketree::Operation(name, Core::DeviceOperation::WRITE);
    op->filter = Common::shared_ptr<Core::Filter>(new faketree::Refuse(reason));
    offer(Common::shared_ptr<Core::DeviceOperation>(op));
  }

  faketree::Tree tree;
  faketree::Registry ops = faketree::newRegistry();
  Common::shared_ptr<Core::Device> device =
      tree.add(new faketree::Node("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD:", "1", ops));
};

// A capability tree allowing transfers up to max bytes for mode 7.
Common::shared_ptr<Core::Capability> transferCapability(const char* max) {
  Common::shared_ptr<Core::Capability> root(new Core::Capability);
  Common::shared_ptr<Core::Capability> modeNode(new Core::Capability);
  faketree::set(*modeNode, ATTR_NAME_ATTRIBUTE_NAME, ATTR_NAME_SCSI_WRITE_BUFFER_MODE);
  Common::shared_ptr<Core::Capability> mode7(new Core::Capability);
  faketree::set(*mode7, ATTR_NAME_SCSI_WRITE_BUFFER_MODE, "7");
  Common::shared_ptr<Core::Capability> size(new Core::Capability);
  faketree::set(*size, ATTR_NAME_ATTRIBUTE_NAME, ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE);
  faketree::set(*size, "ATTR_NAME_MAXIMUM_VALUE", max);
  mode7->Subscribe(size);
  modeNode->Subscribe(mode7);
  root->Subscribe(modeNode);
  return root;
}

}  // namespace

TEST(FirmwareDownload, SecondLineHandsTheImageToTheLibrary) {
  testsupport::TempDir dir;
  std::string path = dir.write("fw.bin", "IMAGE-BYTES").string();
  struct Case {
    const char* what;
    const char* max;
    uint64_t chunk;
    bool capability;
    int code, api;
  };
  const Case cases[] = {
      {"chunk equal to the maximum", "4096.0", 4096, true, 0, 0},
      {"one byte more", "4096", 4097, true, Ret::kApiFailure, 26},
      {"no transfer capability", "4096", 512, false, Ret::kGeneralFailure, 0},
      {"a negative maximum allows nothing", "-1", 512, true, Ret::kApiFailure, 26},
      {"a maximum that is no number", "many", 512, true, Ret::kApiFailure, 26},
      {"a maximum beyond 64 bits", "1e30", 512, true, 0, 0},
      {"a maximum that is not a number at all", "nan", 512, true, Ret::kApiFailure, 26},
  };
  for (const Case& c : cases) {
    PausingAdapter a;
    LibraryDrive d(&a);
    auto* flash = new RecordingFlash("ATTR_VALUE_STATUS_SUCCESS");
    Common::shared_ptr<Core::DeviceOperation> op(flash);
    if (c.capability) flash->capability = transferCapability(c.max);
    d.offer(op);
    Ret r = d.upgradeSASDriveFirmware(path.c_str(), c.chunk, 255, 255);
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.what;
    EXPECT_EQ(r.GetAPIReturnCode(), c.api) << c.what;
    // Paused and resumed around the download, whatever its outcome.
    EXPECT_EQ(a.calls, (std::vector<int>{0, 1})) << c.what;
    if (c.code == 0) {
      EXPECT_EQ(flash->mode, "7");
      EXPECT_EQ(flash->transfer, std::to_string(c.chunk));
      EXPECT_EQ(flash->size, "11");
      EXPECT_EQ(flash->image, "IMAGE-BYTES");
    } else {
      EXPECT_EQ(flash->calls, 0) << c.what;
    }
  }
}

TEST(FirmwareDownload, SecondLineRefusals) {
  testsupport::TempDir dir;
  std::string path = dir.write("fw.bin", "xy").string();
  PausingAdapter a;
  LibraryDrive d(&a);
  d.refuse("OPERATION_WRITE_FLASH_PHYSICAL_DRIVE", "SOME_REASON");
  Ret r = d.upgradeSASDriveFirmware(path.c_str(), 2, 3, 255);
  EXPECT_EQ(r.GetReturnCode(), Ret::kApiFailure);
  EXPECT_EQ(r.GetAPIReturnCode(), 6);
  EXPECT_TRUE(a.calls.empty());
  // A reason the status map knows gives its first-family code.
  d.refuse("OPERATION_WRITE_FLASH_PHYSICAL_DRIVE", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
  EXPECT_EQ(d.upgradeSASDriveFirmware(path.c_str(), 2, 3, 255).GetAPIReturnCode(), 31);

  // Mode 3 needs no transfer capability; a failed status is a failure.
  auto* flash = new RecordingFlash("ATTR_VALUE_STATUS_FAILED");
  d.offer(Common::shared_ptr<Core::DeviceOperation>(flash));
  r = d.upgradeSASDriveFirmware(path.c_str(), 2, 3, 255);
  EXPECT_EQ(r.GetReturnCode(), Ret::kApiFailure);
  EXPECT_EQ(flash->mode, "3");
  EXPECT_EQ(flash->transfer, "");

  LibraryDrive sata(&a);
  sata.setInterfaceType(CHANNEL_SATA);
  EXPECT_EQ(sata.upgradeSASDriveFirmware(path.c_str(), 2, 3, 255).GetSignedReturnValue(),
            CHANNEL_SATA);
}

TEST(FirmwareDownload, Requery) {
  Adapter first;
  HardDrive plain(&first, nullptr, 1, 10, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
                  static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
  EXPECT_EQ(plain.requeryPhysicalDevice().GetReturnCode(), -1);

  PausingAdapter a;
  LibraryDrive d(&a);
  Ret missing = d.requeryPhysicalDevice();
  EXPECT_EQ(missing.GetAPIReturnCode(), 31);
  d.offer(Common::shared_ptr<Core::DeviceOperation>(
      new RecordingFlash("ATTR_VALUE_STATUS_FAILED", "OPERATION_REQUERY_PHYSICAL_DEVICE")));
  EXPECT_EQ(d.requeryPhysicalDevice().GetAPIReturnCode(), 1074);
  d.offer(Common::shared_ptr<Core::DeviceOperation>(
      new RecordingFlash("ATTR_VALUE_STATUS_SUCCESS", "OPERATION_REQUERY_PHYSICAL_DEVICE")));
  EXPECT_EQ(d.requeryPhysicalDevice().GetReturnCode(), 0);
}

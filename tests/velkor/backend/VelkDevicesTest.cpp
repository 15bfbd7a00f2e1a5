// The back end's drive, tape and SES enclosure classes as the model sees
// them: their class names, the library device they hand to the model's
// re-query, and the enclosure's page sending and firmware download.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "tests/velkor/support/TestOs.h"
#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/backend/VelkHardDrive.h"
#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/backend/VelkSES2EnclosureDevice.h"
#include "velkor/backend/VelkTapeDrive.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/AdapterFeatures.h"
#include "velkor/support/StorDebug.h"

namespace fs = std::filesystem;

namespace {

// An operation that counts how often it is carried out and answers status.
class CountingOperation : public faketree::Operation {
 public:
  explicit CountingOperation(const char* status)
      : faketree::Operation("OPERATION_REQUERY_PHYSICAL_DEVICE", Core::DeviceOperation::WRITE),
        status_(status) {}
  Core::OperationReturn visit(Core::Device&) override {
    ++calls;
    return Core::OperationReturn(status_);
  }
  int calls = 0;

 private:
  std::string status_;
};

// A second-line controller whose own library device offers a re-query too,
// so that a test sees which device the model asks.
class SecondLineAdapter : public Adapter {
 public:
  SecondLineAdapter() {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, 1);
    ops->push_back(controllerRequery);
    setVantleArrayAdapterDevicePtr(
        tree.add(new faketree::Node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", "1", ops)));
  }
  CountingOperation* controllerRequeryOp = new CountingOperation("ATTR_VALUE_STATUS_SUCCESS");
  Common::shared_ptr<Core::DeviceOperation> controllerRequery{controllerRequeryOp};
  faketree::Tree tree;
  faketree::Registry ops = faketree::newRegistry();
};

// Counts the enclosure's requests to the back end's download stubs.
class WatchedEnclosure : public VelkSES2EnclosureDevice {
 public:
  WatchedEnclosure()
      : VelkSES2EnclosureDevice(nullptr, nullptr, 7, "VEND", "TOBRIN", "SER", "0100",
                                PHYSICAL_DEVICE_READY, "FRU") {}
  Ret sendDownloadMicrocodeControlPage(uint8_t s, uint8_t m, uint8_t b, uint32_t o, uint32_t t,
                                       Buffer& d) override {
    ++packetsAsked;
    return VelkSES2EnclosureDevice::sendDownloadMicrocodeControlPage(s, m, b, o, t, d);
  }
  Ret getDownloadMicrocodeStatusPage(Buffer& page) override {
    ++statusReads;
    return VelkSES2EnclosureDevice::getDownloadMicrocodeStatusPage(page);
  }
  Ret quiesceForDownload(bool before) override {
    ++quiesces;
    return VelkSES2EnclosureDevice::quiesceForDownload(before);
  }
  int packetsAsked = 0, statusReads = 0, quiesces = 0;
};

// Page 00h listing the given page codes.
Buffer supportedPages(const std::vector<uint8_t>& codes) {
  std::vector<uint8_t> bytes = {0x00, 0x00, 0x00, static_cast<uint8_t>(codes.size())};
  bytes.insert(bytes.end(), codes.begin(), codes.end());
  return Buffer(bytes.size(), bytes.data());
}

}  // namespace

// A machine whose /var/log is a temporary directory, with this program's
// debug files set up.
class VelkEnclosureLogTest : public ::testing::Test {
 protected:
  VelkEnclosureLogTest() : seam_({.root = dir_.path().string()}) {
    fs::create_directories(dir_.path() / "var/log");
    dir_.write("var/log/velktrace.txt", "");  // tracing is on while the file exists
    disableDebugLog = 0;
    doStorDebugInitialization(KESTLIB_TYPE_VELK);
  }
  ~VelkEnclosureLogTest() override { doStorDebugCleanup(KESTLIB_TYPE_VELK); }
  std::string trace() const { return dir_.read("var/log/velktrace.txt"); }
  std::string errors() const {
    return fs::exists(dir_.path() / "var/log/velkerror.txt") ? dir_.read("var/log/velkerror.txt")
                                                             : std::string();
  }

  testsupport::TempDir dir_;
  testsupport::ScopedFakeOs seam_;
};

TEST(VelkDevices, ClassNames) {
  VelkHardDrive drive;
  VelkTapeDrive tape;
  VelkSES2EnclosureDevice enclosure;
  struct Case {
    const RaidObject* object;
    const char* name;
    bool is;
  } cases[] = {
      {&drive, "VelkHardDrive", true},
      {&drive, "HardDrive", true},
      {&drive, "PhysicalDevice", true},
      {&drive, "RaidObject", true},
      {&drive, "VelkTapeDrive", false},
      {&drive, "TapeDrive", false},
      {&drive, "VelkSES2EnclosureDevice", false},
      {&drive, nullptr, false},
      {&tape, "VelkTapeDrive", true},
      {&tape, "TapeDrive", true},
      {&tape, "PhysicalDevice", true},
      {&tape, "VelkHardDrive", false},
      {&tape, "HardDrive", false},
      {&tape, nullptr, false},
      {&enclosure, "VelkSES2EnclosureDevice", true},
      {&enclosure, "SES2EnclosureDevice", true},
      {&enclosure, "PhysicalDevice", true},
      {&enclosure, "VelkHardDrive", false},
      {&enclosure, "VelkTapeDrive", false},
      {&enclosure, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.object->isInstanceOf(c.name), c.is)
        << c.object->typeName() << " as " << (c.name ? c.name : "(null)");
  // They write themselves under the model's names.
  EXPECT_STREQ(drive.serializedName(), "HardDrive");
  EXPECT_STREQ(tape.serializedName(), "TapeDrive");
  EXPECT_STREQ(enclosure.serializedName(), "SESEnclosureDevice");
}

TEST(VelkDevices, LibraryDeviceIsEmptyUntilSetAndSeenThroughTheModel) {
  VelkHardDrive drive;
  VelkTapeDrive tape;
  EXPECT_FALSE(drive.getLibraryDevice());
  EXPECT_FALSE(tape.getLibraryDevice());
  Common::shared_ptr<Core::Device> d1(new faketree::Node("T", "PD:", "1", faketree::newRegistry()));
  Common::shared_ptr<Core::Device> d2(new faketree::Node("T", "TD:", "2", faketree::newRegistry()));
  drive.setLibraryDevice(d1);
  tape.setLibraryDevice(d2);
  const PhysicalDevice& asDrive = drive;
  const PhysicalDevice& asTape = tape;
  EXPECT_EQ(asDrive.getLibraryDevice().get(), d1.get());
  EXPECT_EQ(asTape.getLibraryDevice().get(), d2.get());
}

TEST(VelkDevices, RequeryRunsOnTheDevicesOwnLibraryDevice) {
  struct Case {
    const char* what;
    bool tape;
    bool offered;
    const char* status;
    int code;
  } cases[] = {
      {"drive, success", false, true, "ATTR_VALUE_STATUS_SUCCESS", 0},
      {"tape, success", true, true, "ATTR_VALUE_STATUS_SUCCESS", 0},
      {"drive, failure", false, true, "ATTR_VALUE_STATUS_FAILURE", Ret::kApiFailure},
      {"tape, failure", true, true, "ATTR_VALUE_STATUS_FAILURE", Ret::kApiFailure},
      // Not offered by the device itself: the controller's device is not
      // asked in its place.
      {"drive, not offered", false, false, "", Ret::kApiFailure},
      {"tape, not offered", true, false, "", Ret::kApiFailure},
  };
  for (const Case& c : cases) {
    SecondLineAdapter adapter;
    std::unique_ptr<PhysicalDevice> device;
    if (c.tape) {
      device = std::make_unique<VelkTapeDrive>(&adapter, nullptr, 3, "V", "M", "S", "F", "R");
    } else {
      device = std::make_unique<VelkHardDrive>(&adapter, nullptr, 3, 1000, PHYSICAL_DEVICE_READY,
                                               "V", "M", "S", "F", false, EnumHardDriveCacheMode{},
                                               false, false, false, "R", false);
    }
    auto* own = new CountingOperation(c.status);
    Common::shared_ptr<Core::DeviceOperation> op(own);
    faketree::Tree tree;
    faketree::Registry ops = faketree::newRegistry();
    if (c.offered) ops->push_back(op);
    Common::shared_ptr<Core::Device> library =
        tree.add(new faketree::Node("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD:", "3", ops));
    if (c.tape) {
      static_cast<VelkTapeDrive&>(*device).setLibraryDevice(library);
    } else {
      static_cast<VelkHardDrive&>(*device).setLibraryDevice(library);
    }
    Ret r = device->requeryPhysicalDevice();
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.what;
    EXPECT_EQ(own->calls, c.offered ? 1 : 0) << c.what;
    EXPECT_EQ(adapter.controllerRequeryOp->calls, 0) << c.what;
  }
}

TEST_F(VelkEnclosureLogTest, SendDiagnosticPageResults) {
  const uint8_t page[8] = {0x02, 0, 0, 4, 0, 0, 0, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> listed;
    int attachment;  // 0 none, 1 another kind of record, 2 the controller's record
    int code;
    bool busyLine;
  } cases[] = {
      {"page 00h never read", {}, 2, Ret::kNotSupported, false},
      {"page not listed", {0x00, 0x01, 0x07}, 2, Ret::kNotSupported, false},
      {"page not listed, no attachment either", {0x00}, 0, Ret::kNotSupported, false},
      {"no attachment", {0x00, 0x02}, 0, Ret::kObjectNotFound, false},
      {"attachment of another kind", {0x00, 0x02}, 1, Ret::kObjectNotFound, false},
      // The controller cannot be opened for writing: busy, never success.
      {"no write handle", {0x00, 0x02}, 2, Ret::kBusy, true},
  };
  const std::string busy = "*** Busy: Failed to obtain FSA API adapter write handle ***";
  for (const Case& c : cases) {
    VelkSES2EnclosureDevice enclosure(nullptr, nullptr, 7, "VEND", "ENCL", "SER", "0100",
                                      PHYSICAL_DEVICE_READY, "FRU");
    if (!c.listed.empty()) enclosure.setSupportedDiagnosticPages(supportedPages(c.listed));
    if (c.attachment == 1) enclosure.attach(new VelkSES2EnclosureDevice);
    if (c.attachment == 2) {
      VelkPhysicalDeviceAttach& record = VelkPhysicalDeviceAttach::attachTo(nullptr, enclosure);
      EXPECT_EQ(enclosure.getAttachment(), &record);
      EXPECT_EQ(record.getDevice(), &enclosure);
      EXPECT_EQ(record.fsaEnclosureId, VelkPhysicalDeviceAttach::kNone);
      record.fsaEnclosureId = 1;
    }
    const size_t before = errors().size(), traced = trace().size();
    Ret r;
    {
      // The caller's scope: the operation opens none of its own.
      StorDebugTracer caller(KESTLIB_TYPE_VELK, STOR_DEBUG_TRACE, "Caller::send()");
      r = enclosure.sendDiagnosticPage(SES_PAGE_CONTROL_STATUS, page, sizeof page);
    }
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.what;
    const std::string added = errors().substr(before);
    EXPECT_EQ(added.find(busy) != std::string::npos, c.busyLine) << c.what << "\n" << added;
    // A write handle is asked for only once the page and the attachment pass.
    const std::string steps = trace().substr(traced);
    EXPECT_NE(steps.find("VelkSES2EnclosureDevice::sendDiagnosticPage  pageCode: 2 "),
              std::string::npos)
        << c.what << "\n"
        << steps;
    EXPECT_EQ(steps.find("FsaWriteHandleGrabber::FsaWriteHandleGrabber(") != std::string::npos,
              c.busyLine)
        << c.what << "\n"
        << steps;
  }
}

TEST_F(VelkEnclosureLogTest, AlarmGoesThroughTheBackEndsSend) {
  // Configuration page with one audible-alarm type header (type 6, one
  // element), enough for the model to compose its control page.
  std::vector<uint8_t> config(48 + 4, 0);
  config[0] = 0x01;
  config[3] = static_cast<uint8_t>(config.size() - 4);
  config[8 + 2] = 1;   // one type header
  config[8 + 3] = 36;  // descriptor length (40 bytes)
  config[48] = 6;      // audible alarm
  config[49] = 1;      // one element
  struct Case {
    const char* what;
    std::vector<uint8_t> listed;
    bool attached;
    int code;
  } cases[] = {
      {"control page not listed", {0x00, 0x01}, true, Ret::kNotSupported},
      {"listed, no attachment", {0x00, 0x01, 0x02}, false, Ret::kObjectNotFound},
      {"listed and attached", {0x00, 0x01, 0x02}, true, Ret::kBusy},
  };
  for (const Case& c : cases) {
    VelkSES2EnclosureDevice enclosure(nullptr, nullptr, 7, "VEND", "ENCL", "SER", "0100",
                                      PHYSICAL_DEVICE_READY, "FRU");
    enclosure.setSupportedDiagnosticPages(supportedPages(c.listed));
    enclosure.setConfigurationPage(Buffer(config.size(), config.data()));
    ASSERT_EQ(enclosure.getNumberOfElementTypesSupported(), 1u) << c.what;
    if (c.attached) VelkPhysicalDeviceAttach::attachTo(nullptr, enclosure);
    EXPECT_EQ(enclosure.setAlarmState(static_cast<EnumAlarmState>(2)).GetReturnCode(), c.code)
        << c.what;
  }
}

TEST(VelkDevices, EnclosureDownloadEndsAtItsFirstStatusRead) {
  testsupport::TempDir dir;
  const std::string image(1300, 'x');
  const std::string path = dir.write("enclosure.bin", image).string();
  WatchedEnclosure enclosure;
  Buffer page;
  EXPECT_EQ(enclosure.getDownloadMicrocodeStatusPage(page).GetReturnCode(), Ret::kNotSupported);
  EXPECT_EQ(enclosure.sendDownloadMicrocodeControlPage(0, 7, 2, 0, 1, page).GetReturnCode(),
            Ret::kNotSupported);
  enclosure.packetsAsked = enclosure.statusReads = 0;
  // The model's answer stands: ready for a download.
  EXPECT_EQ(enclosure.quiesceForDownload(true).GetReturnCode(), Ret::kSuccess);
  enclosure.quiesces = 0;

  testing::internal::CaptureStderr();
  Ret r = enclosure.upgradeFirmware(path.c_str(), false);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.GetReturnCode(), Ret::kNotSupported);
  // The opening read (whose answer the procedure does not use) and the check
  // before starting, which ends it: nothing quiesced, no packet sent.
  EXPECT_EQ(enclosure.statusReads, 2);
  EXPECT_EQ(enclosure.packetsAsked, 0);
  EXPECT_EQ(enclosure.quiesces, 0);
}

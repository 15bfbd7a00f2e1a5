#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/sys/Discovery.h"
#include "velkor/tavor/sys/FMItem.h"

using namespace Interface::SysMod::Discovery;
using namespace Core::SysMod;

namespace {

std::string tree(const nlohmann::json& files, const nlohmann::json& links = nlohmann::json::object()) {
  nlohmann::json d;
  d["files"] = files;
  d["symlinks"] = links;
  return d.dump();
}

TEST(FileSystemWalker, NamesAndDepths) {
  testsupport::ScriptedMachine m(tree({{"/sys/block/sda/size", "8\n"}}));
  EXPECT_EQ(FMItem("/").canonicalDirDepth(), 0u);
  EXPECT_EQ(FMItem("/sys/block").canonicalDirDepth(), 2u);
  EXPECT_EQ(FMItem("/sys/block").canonicalDirName(5), "/");
  EXPECT_EQ(FMItem("/sys/block/sda").canonicalDirName(1), "/sys/block");
  EXPECT_EQ(FMItem::dirName("name"), ".");
  EXPECT_EQ(FMItem::baseName("/a/b/c/"), "c");
}

TEST(FileSystemWalker, ChildrenByPattern) {
  testsupport::ScriptedMachine m(tree({{"/sys/x/sda/a", ""},
                                       {"/sys/x/sdb/a", ""},
                                       {"/sys/x/stat", "1\n"},
                                       {"/sys/x/deep/sdz/a", ""},
                                       {"/sys/y/.hidden", ""},
                                       {"/sys/y/sub/.hidden", ""}},
                                      {{"/sys/x/link", "/sys/y"}}));
  FMDirectory x("/sys/x");
  Common::list<FMItem> found;
  EXPECT_EQ(x.FindChildren("sd*", found, false, false), 2u);
  EXPECT_EQ(x.FindChildren("sd*", found, false, true), 1u);
  EXPECT_EQ(found.back().path, "/sys/x/sda");
  Common::list<FMItem> deep;
  EXPECT_EQ(x.FindChildren("sdz", deep, true, false), 1u);  // below "deep", never through "link"
  EXPECT_EQ(x.FindFirstChild("sdz", true), "/sys/x/deep/sdz");
  EXPECT_EQ(x.FindFirstChild(".hidden", true), "");  // the link is not followed
  // A path through a link keeps its form; a link itself is no directory.
  EXPECT_EQ(FMDirectory("/sys/x/link/sub").FindFirstChild("*", false), "/sys/x/link/sub/.hidden");
  EXPECT_EQ(FMDirectory("/sys/x/link").FindFirstChild("*", false), "");

  FMDirectory file("/sys/x/stat");
  Common::list<FMItem> none;
  EXPECT_EQ(file.GetChildren(none), 0u);
  EXPECT_NE(file.lastError, 0);
}

TEST(FileSystemWalker, LinesWordsAndLinks) {
  const std::string longLine(100, 'a');
  testsupport::ScriptedMachine m(tree({{"/sys/f/long", longLine + "\n"},
                                       {"/sys/f/word", "  word rest\n"},
                                       {"/sys/f/id", "0xabcd\nmore\n"}},
                                      {{"/sys/f/l", "/sys/devices/target"}}));
  EXPECT_EQ(FMRegularFile("/sys/f/long").ReadLine(), std::string(79, 'a'));
  EXPECT_EQ(FMRegularFile("/sys/f/id").ReadLine(), "0xabcd\n");
  EXPECT_EQ(FMRegularFile("/sys/f/word").ReadLineToFirstWhitespace(), "word");
  EXPECT_EQ(FMRegularFile("/sys/f/missing").ReadLine(), "");
  EXPECT_EQ(FMSymLink("/sys/f/l").ReadLink(), "/sys/devices/target");
  EXPECT_EQ(FMSymLink("/sys/f/id").ReadLink(), "");
}

struct NodeCase {
  const char* name;
  const char* driver;
  nlohmann::json files;
  nlohmann::json links;
  bool result;
  const char* node;  // field 4 afterwards
};

TEST(DeviceNodeName, ByDriverAndSysfsEntries) {
  const std::string d = "/sys/devices/pci0000:00/0000:00:05.0";
  const std::string s = d + "/host2/target2:0:0/2:0:0:0";
  const NodeCase cases[] = {
      {"sg and bsg: sg wins", "kran",
       {{s + "/type", "12\n"}, {s + "/scsi_generic/sg3/dev", ""}, {s + "/bsg/2:0:0:0/dev", ""}},
       nlohmann::json::object(), true, "/dev/sg3"},
      {"bsg only", "vantlepqi", {{s + "/type", "12\n"}, {s + "/bsg/2:0:0:0/dev", ""}},
       nlohmann::json::object(), true, "/dev/bsg/2:0:0:0"},
      {"not a controller device", "kran", {{s + "/type", "0\n"}, {s + "/scsi_generic/sg4/dev", ""}},
       nlohmann::json::object(), false, "old"},
      {"generic link", "kran", {{s + "/type", "12\n"}, {"/sys/class/scsi_generic/sg5/dev", ""}},
       {{s + "/generic", "/sys/class/scsi_generic/sg5"}}, true, "/dev/sg5"},
      {"legacy disk node", "fciss", {{d + "/disk0/block:fciss!c0d0/size", ""}},
       nlohmann::json::object(), true, "/dev/fciss/c0d0"},
      {"legacy without a disk", "fciss", {{d + "/other", ""}}, nlohmann::json::object(), false,
       "old"},
      {"nvme namespace", "nvme", {{d + "/block/nvme0n1/size", ""}}, nlohmann::json::object(),
       false, "/dev/nvme0"},
      {"nvme controller", "nvme", {{d + "/nvme/nvme1/dev", ""}}, nlohmann::json::object(), false,
       "/dev/nvme1"},
  };
  for (const NodeCase& c : cases) {
    testsupport::ScriptedMachine m(tree(c.files, c.links));
    HandleFields fields;
    fields[FIELD_NODE] = "old";
    FMDirectory directory(d);
    EXPECT_EQ(GetDeviceNodeName(directory, c.driver, fields), c.result) << c.name;
    EXPECT_EQ(fields[FIELD_NODE], c.node) << c.name;
  }
}

TEST(DeviceDescription, FromThePciIdList) {
  testsupport::ScriptedMachine m;
  const auto dir = m.machine().path() / "root/usr/share/hwdata";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "pci.ids") << "# list\nabcd  Vantle Systems\n\t1234  Array Q1\n"
                                    "#\tcomment\n\t1235  Array Q2\nabce  Other\n\t9999  Thing\n";
  EXPECT_EQ(GetDeviceDescription("abcd1235"), "Array Q2");
  // A later vendor's device with the same digits does not count.
  EXPECT_EQ(GetDeviceDescription("abcd9999"), "Adapter: Vantle Systems");
  EXPECT_EQ(GetDeviceDescription("ffff1234"), "");
  EXPECT_EQ(GetDeviceDescription("ABCD1234"), "");  // matched in the case given
}

TEST(SsdIoPath, StatusAttribute) {
  const std::string d = "/sys/devices/pci0000:00/0000:00:06.0";
  const std::string attribute = d + "/host1/scsi_host/host1/ostrel_ssd_vantle_path_status";
  const struct {
    const char* line;
    const char* driver;
    const char* expected;
  } cases[] = {{"enabled\n", "vantlepqi", "YES:ENABLED"},
               {"disabled\n", "vantlepqi", "YES:DISABLED"},
               {"off\n", "vantlepqi", "YES:DISABLED"},
               {nullptr, "vantlepqi", "NO"},
               {"enabled\n", "fciss", "NO"}};
  for (const auto& c : cases) {
    nlohmann::json files = {{d + "/class", "0x010400\n"}};
    if (c.line != nullptr) files[attribute] = c.line;
    testsupport::ScriptedMachine m(tree(files));
    HandleFields fields;
    fields[FIELD_DRIVER] = c.driver;
    FMDirectory directory(d);
    PublishDriverZODADISupport(directory, fields);
    EXPECT_EQ(fields[FIELD_SSD_IO_PATH], c.expected) << (c.line ? c.line : "none");
  }
}

TEST(DriverVersion, WordLayoutDependsOnTheDriver) {
  const struct {
    const char* driver;
    uint32_t word;
    const char* expected;
  } cases[] = {{"kran", 0x01020003, "258.0.3"}, {"vantlepqi", 0x12340000, "1.2.52"}};
  for (const auto& c : cases) {
    testsupport::ScriptedMachine m;
    m.os().nodes["/dev/sg3"].driverVersion = c.word;
    HandleFields fields;
    fields[FIELD_NODE] = "/dev/sg3";
    fields[FIELD_DRIVER] = c.driver;
    fields[FIELD_DRIVER_NAME] = c.driver;
    Common::list<std::string> arrays;
    EXPECT_TRUE(ProcessCandidateVantleArray(fields, arrays, ADAPTER_CISS));
    EXPECT_EQ(fields[FIELD_DRIVER_VERSION], c.expected);
    EXPECT_EQ(fields[FIELD_SERIAL], "");  // page length 0: no serial, still accepted
    EXPECT_EQ(arrays.size(), 1u);
  }
}

}  // namespace

namespace {

std::string virtualHostMachine() {
  const std::string h = "/sys/devices/platform/host7";
  const std::string s = h + "/target7:0:0/7:0:0:0";
  nlohmann::json files = {{h + "/scsi_host/host7/proc_name", "ostrelvr\n"},
                          {s + "/type", "12\n"},
                          {s + "/scsi_generic/sg7/dev", "21:7\n"}};
  nlohmann::json links = {{"/sys/class/scsi_host/host7", h + "/scsi_host/host7"},
                          {"/sys/bus/scsi/devices/host7", h}};
  return tree(files, links);
}

TEST(VirtualHost, AcceptedHostWithANodeIsAnArrayController) {
  testsupport::ScriptedMachine m(virtualHostMachine());
  m.os().nodes["/dev/sg7"];
  Common::list<std::string> arrays, csmi, nvme, other;
  StorageAdapterDiscoveryPredicate base;
  EXPECT_EQ(DiscoverStorageAdapters(arrays, csmi, nvme, other, base), 1);
  ASSERT_EQ(arrays.size(), 1u);
  EXPECT_TRUE(other.empty());
  HandleFields fields;
  toPropertyTable(*arrays.begin(), fields);
  EXPECT_EQ(fields[0], "ABCDF000");
  EXPECT_EQ(fields[1], "ABCDF000");
  EXPECT_EQ(fields[3], "/sys/devices/platform/host7");
  EXPECT_EQ(fields[4], "/dev/sg7");
  EXPECT_EQ(fields[20], "0");
  EXPECT_EQ(fields[21], "CISS:0000000000000000");
  EXPECT_EQ(fields[23], "ARRAY_CONTROLLER");
  EXPECT_EQ(fields[22], "OTHER");
}

TEST(VirtualHost, RefusedHostIsListedUnchanged) {
  testsupport::ScriptedMachine m(virtualHostMachine());
  Common::list<std::string> arrays, csmi, nvme, other;
  testsupport::AllowListPredicate allowList;  // "ostrelvr" is not allow-listed
  DiscoverStorageAdapters(arrays, csmi, nvme, other, allowList);
  EXPECT_TRUE(arrays.empty());
  ASSERT_EQ(other.size(), 1u);
  HandleFields fields;
  toPropertyTable(*other.begin(), fields);
  EXPECT_EQ(fields[0], "0000");
  EXPECT_EQ(fields[23], "DUMB_HBA");
  EXPECT_EQ(fields[4], "/dev/sg7");
  EXPECT_EQ(fields[17], "ostrelvr");
}

}  // namespace

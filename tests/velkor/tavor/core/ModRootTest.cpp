// The root device, the process-wide root, the core module's start-up and
// version, and the root's readable dump of the tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempMachine.h"
#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/EventBroker.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/core/Module.h"

namespace {

using faketree::DevicePtr;
using faketree::Node;
namespace Names = Interface::TAVORMod;

DevicePtr newRoot() { return (new Schema::ModRoot)->getDevicePtr(); }

struct RootVisit : faketree::Operation, Schema::VisitorModRoot {
  RootVisit() : faketree::Operation("OPERATION_ROOT_VISIT", Core::DeviceOperation::WRITE) {}
  Core::OperationReturn visit(Schema::ModRoot& root) override {
    seen = root.toString();
    return Core::OperationReturn();
  }
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  std::string seen;
};

TEST(ModRoot, PublishesTypeIdAndVersion) {
  DevicePtr root = newRoot();
  const std::string name = root->toString();
  EXPECT_EQ(name.rfind("MR:", 0), 0u);
  EXPECT_EQ(root->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_MOD_ROOT");
  EXPECT_EQ(root->getValueFor("ATTR_NAME_UNIQUE_ID"), name);
  EXPECT_EQ(root->getValueFor("ATTR_NAME_TAVORMOD_VERSION"), "1.10.1.0 2026-12-17");
  // Each default construction takes the next number.
  DevicePtr next = newRoot();
  EXPECT_EQ(next->toString(), "MR:" + std::to_string(std::stoul(name.substr(3)) + 1));
}

TEST(ModRoot, CloneIsEqualAndLivesApart) {
  DevicePtr root = newRoot();
  faketree::set(*root, "ATTR_NAME_EXTRA", "x");
  DevicePtr copy = root->clone();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), root.get());
  EXPECT_EQ(copy->toString(), root->toString());
  EXPECT_TRUE(*copy == *root);
  EXPECT_EQ(copy->getValueFor("ATTR_NAME_EXTRA"), "x");
  // The clone's handles share the clone's own count.
  EXPECT_EQ(copy.use_count(), 1u);
  DevicePtr again = copy->getDevicePtr();
  EXPECT_EQ(copy.use_count(), 2u);
  root = DevicePtr();
  EXPECT_EQ(again->toString(), copy->toString());
}

TEST(ModRoot, EqualityOnlyWithRootsOfTheSameName) {
  DevicePtr a = newRoot(), b = newRoot();
  faketree::Tree tree;
  DevicePtr node = tree.add(new Node("ATTR_VALUE_TYPE_MOD_ROOT", "MR:", a->toString().substr(3),
                                     faketree::newRegistry()));
  EXPECT_FALSE(*a == *b);
  EXPECT_FALSE(*a == *node);
  EXPECT_TRUE(*a == *a);
}

TEST(ModRoot, PerformReachesOnlyRootVisitors) {
  DevicePtr root = newRoot();
  struct Plain : faketree::Operation {
    Plain() : faketree::Operation("OPERATION_PLAIN", Core::DeviceOperation::WRITE) {}
    Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  };
  Core::OperationReturn r = root->perform(Common::shared_ptr<Core::DeviceOperation>(new Plain));
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
  EXPECT_EQ(r.getValueFor("ATTR_NAME_UNIQUE_ID"), root->toString());
  auto* visitor = new RootVisit;
  Common::shared_ptr<Core::DeviceOperation> op(visitor);
  EXPECT_TRUE(root->perform(op));
  EXPECT_EQ(visitor->seen, root->toString());
}

TEST(ModRoot, ChildrenFindTheirRootUpwards) {
  DevicePtr root = newRoot();
  DevicePtr child(new Node("CTRL", "C:", "1", faketree::newRegistry()));
  root->receive(child);
  EXPECT_EQ(child->pParent().get(), root.get());
  EXPECT_EQ(child->getValueFor("ATTR_NAME_UNIQUE_ID"), "C:1");
}

// Runs the body in a new process of this test program, where no root was
// built yet; the process's exit status tells the outcome.
#define IN_FRESH_PROCESS(body)                                      \
  do {                                                              \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                 \
    EXPECT_EXIT({ std::exit((body) ? 0 : 1); }, ::testing::ExitedWithCode(0), ""); \
  } while (false)

bool firstRootIsMR0AndShared() {
  Core::DeviceFactory factory;
  DevicePtr a = factory.pRoot();
  DevicePtr b = Core::DeviceFactory().pRoot();
  return a && a.get() == b.get() && a->toString() == "MR:0" &&
         a->getValueFor("ATTR_NAME_UNIQUE_ID") == "MR:0";
}

TEST(DeviceFactory, TheProcessRootIsMR0AndTheSameForEveryCall) {
  IN_FRESH_PROCESS(firstRootIsMR0AndShared());
}

bool moduleStartsOnce() {
  if (Names::debugXMLFileEnabled() || Names::profilingEnabled()) return false;
  _EVENT_SOURCE_CREATOR* record = nullptr;
  if (getEventSourceCreator("EVENT_SOURCE_TAVORMOD_TREE_DELTA", record)) return false;
  Names::InitializeModule(false, true);
  if (!getEventSourceCreator("EVENT_SOURCE_TAVORMOD_TREE_DELTA", record)) return false;
  EventSourceCreatorBase* first = record->creator.get();
  Names::InitializeModule(true, false);
  _EVENT_SOURCE_CREATOR* again = nullptr;
  return !Names::debugXMLFileEnabled() && Names::profilingEnabled() &&
         getEventSourceCreator("EVENT_SOURCE_TAVORMOD_TREE_DELTA", again) && again == record &&
         again->creator.get() == first && !record->source;
}

TEST(TAVORMod, StartsOnceAndRegistersTheTreeDeltaSourceOnce) { IN_FRESH_PROCESS(moduleStartsOnce()); }

TEST(TAVORMod, Version) {
  EXPECT_EQ(Names::VersionMajor(), 1u);
  EXPECT_EQ(Names::VersionMinor(), 10u);
  EXPECT_EQ(Names::VersionBuild(), 1u);
  EXPECT_EQ(Names::VersionExternal(), 1u);
  EXPECT_EQ(Names::VersionInternal(), 0u);
  EXPECT_STREQ(Names::BuildDate(), "2026-12-17");
  EXPECT_STREQ(Names::SCMRevision(), "0a1b2c3d");
}

// Readable texts of the dump.
TEST(RootDumpText, ReadableTextsAndReplacement) {
  EXPECT_EQ(Schema::readableText("MARKETING_NAME"), "Marketing Name");
  EXPECT_EQ(Schema::readableText("abc_def"), "Abc def");
  EXPECT_EQ(Schema::readableText("A_B"), "A B");
  EXPECT_EQ(Schema::readableText("_B"), " b");
  EXPECT_EQ(Schema::readableText("AB\tCD"), "Ab");
  EXPECT_EQ(Schema::readableText(""), "");
  std::string text = "aaa";
  Schema::NSPReplace(text, "a", "aa");
  EXPECT_EQ(text, "aaaaaa");
  Schema::NSPReplace(text, "", "b");
  EXPECT_EQ(text, "aaaaaa");
  std::string name, value;
  Schema::TranslateAttribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", name, value);
  EXPECT_EQ(name, "Status");
  EXPECT_EQ(value, "Ok");
  Schema::TranslateAttribute("ATTR_NAME_SERIAL", "a<b & c>\"'/%|", name, value);
  EXPECT_EQ(value, "a&lt;b &amp; c&gt;&quot;&#x27;&#x2F;&#x25;&#x7C;");
  Schema::TranslateOperation("OPERATION_WRITE_CACHE_SETTINGS", name);
  EXPECT_EQ(name, "Write Cache Settings");
  Schema::TranslateAssociation("ASSOCIATION_ATTACHED_DRIVE", name);
  EXPECT_EQ(name, "Attached Drive");
}

// Refuses with a reason and a comment.
class RefuseWithComment : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(DevicePtr) const override {
    Core::FilterReturn verdict(false);
    faketree::set(verdict, "ATTR_NAME_UNAVAILABLE_REASON", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
    faketree::set(verdict, "ATTR_NAME_UNAVAILABLE_REASON_COMMENT", "Needs a license");
    return verdict;
  }
};

std::string dumpGolden(const char* name) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/golden/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A server, and a controller in slot 3 with one drive, below a root; the
// devices stay through the dump's re-enumeration (they are not deletable).
struct DumpFixture {
  explicit DumpFixture(const std::string& marketingName) {
    root = newRoot();
    auto* readInfo = new faketree::Operation("OPERATION_READ_CONTROLLER_INFO", Core::DeviceOperation::READ);
    readInfo->onVisit = [this](Core::Device& controller, faketree::Operation&) {
      Common::shared_ptr<Core::DeviceAssociation> link(
          new Core::DeviceAssociation("ASSOCIATION_ATTACHED_CONTROLLER"));
      link->receive(controller.getDevicePtr());
      drive->receive(link);
      return Core::OperationReturn();
    };
    controllerOps->push_back(Common::shared_ptr<Core::DeviceOperation>(readInfo));
    controllerOps->push_back(Common::shared_ptr<Core::DeviceOperation>(
        new faketree::Operation("OPERATION_WRITE_CACHE_SETTINGS", Core::DeviceOperation::WRITE)));
    auto* refused = new faketree::Operation("OPERATION_WRITE_CLEAR_CONFIGURATION", Core::DeviceOperation::WRITE);
    refused->filter = Common::shared_ptr<Core::Filter>(new RefuseWithComment);
    controllerOps->push_back(Common::shared_ptr<Core::DeviceOperation>(refused));
    server = add(root, "ATTR_VALUE_TYPE_SERVER", "SV:", faketree::newRegistry());
    faketree::set(*server, "ATTR_NAME_PRODUCT_NAME", "ProLine 100");
    controller = add(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", controllerOps);
    faketree::set(*controller, "ATTR_NAME_MARKETING_NAME", marketingName);
    faketree::set(*controller, "ATTR_NAME_SLOT", "3");
    drive = add(controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD:", faketree::newRegistry());
    faketree::set(*drive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    faketree::set(*drive, "ATTR_NAME_MODEL", "a<b & c");
    Core::List<Core::AttributeValue> ports;
    ports.push_back(Core::AttributeValue("x"));
    ports.push_back(Core::AttributeValue("y"));
    drive->Receive(Core::Attribute("ATTR_NAME_PORTS", Core::AttributeValue(Common::Any(ports))));
  }
  ~DumpFixture() {
    // The drive's association points back at the controller.
    drive->DeleteAssociations(scratch, false);
  }
  static DevicePtr add(DevicePtr parent, const char* type, const char* prefix, faketree::Registry ops) {
    auto* node = new Node(type, prefix, "1", ops);
    node->deletable = false;
    DevicePtr d(node);
    parent->receive(d);
    return d;
  }
  std::string dump() { return static_cast<Schema::ModRoot&>(*root).DumpOperations(); }

  faketree::Registry controllerOps = faketree::newRegistry();
  DevicePtr root, server, controller, drive;
  Core::ResultList scratch;
};

class RootDump : public ::testing::Test {
 protected:
  testsupport::TempMachine machine{R"({"clock": {"start": "2026-12-17T10:20:30Z", "timezone": "UTC"}})"};
  testsupport::EmulatedOsGuard guard{machine.directory()};
};

TEST_F(RootDump, TheTreeReadsAsTheGolden) {
  DumpFixture f("Smart Array X");
  EXPECT_EQ(f.dump(), dumpGolden("root-dump.txt"));
}

TEST_F(RootDump, TheMarketingNameComesFromTheController) {
  DumpFixture f("Smart Array Y");
  std::string expected = dumpGolden("root-dump.txt");
  Schema::NSPReplace(expected, "Smart Array X", "Smart Array Y");
  EXPECT_EQ(f.dump(), expected);
}

TEST_F(RootDump, ARootAloneGivesTheHeadOnly) {
  DevicePtr root = newRoot();
  EXPECT_EQ(static_cast<Schema::ModRoot&>(*root).DumpOperations(),
            "Date captured: Thu Dec 17 10:20:30 2026\n\nTAVORAPI Version: 1.10.1.0-0a1b2c3d 2026-12-17\n\n\n");
}

}  // namespace

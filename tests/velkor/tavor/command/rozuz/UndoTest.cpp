#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "velkor/tavor/command/undo/CmdManager.h"

namespace {

struct Log {
  std::vector<std::string> calls;
  int alive = 0;
};

class Recorded : public TavorapiCommand {
 public:
  Recorded(Log& log, std::string name, bool undoWorks = true)
      : log_(log), name_(std::move(name)), undoWorks_(undoWorks) {
    ++log_.alive;
  }
  ~Recorded() override { --log_.alive; }
  bool Undo() override {
    log_.calls.push_back("undo " + name_);
    return undoWorks_;
  }
  bool Redo() override {
    log_.calls.push_back("redo " + name_);
    return true;
  }
  std::string ToString() const override { return name_; }

 private:
  Log& log_;
  std::string name_;
  bool undoWorks_;
};

TEST(CmdManager, StacksPerKey) {
  testsupport::ScopedFakeOs os;
  struct tm when = {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 17;
  when.tm_hour = 10;
  os.os().nowSeconds = timegm(&when);
  Log log;
  {
    CmdManager m;
    EXPECT_FALSE(m.Undo("AC:1"));
    EXPECT_FALSE(m.Redo("AC:1"));
    EXPECT_EQ(m.GetUndoSize("AC:1"), 0);
    EXPECT_EQ(m.GetUndoComment("AC:1"), "");
    m.AddCommand("AC:1", new Recorded(log, "a"), 1);
    m.AddCommand("AC:1", new Recorded(log, "b", false), 2);
    m.AddCommand("AC:1", new Recorded(log, "c"), 3);
    m.AddCommand("AC:2", new Recorded(log, "other"), 9);
    EXPECT_TRUE(m.Undo("AC:1"));
    EXPECT_FALSE(m.Undo("AC:1"));  // b's undo fails, it still moves
    EXPECT_TRUE(m.Redo("AC:1"));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"undo c", "undo b", "redo b"}));
    EXPECT_EQ(m.GetUndoSize("AC:1"), 2);
    EXPECT_EQ(m.GetRedoSize("AC:1"), 1);
    EXPECT_EQ(m.GetUndoSize("AC:2"), 1);
    EXPECT_EQ(m.GetUndoComment("AC:1"), "b");
    auto lines = m.GetUndoListComments("AC:1");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<b>2:</b> \tThu Dec 17 10:00:00 2026\n\t<b>b</b>");
    EXPECT_EQ(lines[1], "<b>1:</b> \tThu Dec 17 10:00:00 2026\n\t<b>a</b>");
    m.AddCommand("AC:1", new Recorded(log, "d"), 4);  // the redo stack goes
    EXPECT_EQ(m.GetRedoSize("AC:1"), 0);
    EXPECT_EQ(log.alive, 4);
    m.Reset("AC:1");
    EXPECT_EQ(m.GetUndoSize("AC:1"), 2);
    EXPECT_EQ(m.GetUndoComment("AC:1"), "b");
  }
  EXPECT_EQ(log.alive, 0);
}

}  // namespace

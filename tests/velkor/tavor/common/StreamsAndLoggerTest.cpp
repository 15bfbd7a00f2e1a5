#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/TempMachine.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/InputStream.h"
#include "velkor/tavor/common/OutputStream.h"

namespace {

constexpr const char* kStreamMachine = R"({
  "clock": {"start": "2026-03-02T10:20:30Z", "timezone": "UTC"}
})";

// Files live in an emulated machine; the clock is its clock.
class OnMachine : public ::testing::Test {
 protected:
  testsupport::TempMachine machine{kStreamMachine};
  testsupport::EmulatedOsGuard guard{machine.directory()};
};

// Records each Accept call separately.
struct Recorder : Common::OutputStream {
  void Accept(const char* bytes, const uint64_t& length) override {
    calls.emplace_back(bytes, length);
  }
  std::string text() const {
    std::string all;
    for (const std::string& c : calls) all += c;
    return all;
  }
  std::vector<std::string> calls;
};

TEST(OutputStreamToBuffer, GrowsInBlocksAndCollectsOnRead) {
  Common::OutputStreamToBuffer b;
  EXPECT_TRUE(b.empty());
  std::string block(8192, 'x');
  b.Accept(block.data(), block.size());
  EXPECT_EQ(b.size(), 8192u);
  EXPECT_EQ(b.buffer(), block);
  b.Clear();
  b << "ab" << std::string("c\0d", 3);
  EXPECT_EQ(b.size(), 5u);
  EXPECT_EQ(b.buffer(), std::string("abc\0d", 5));
  b.Clear();
  b << "ab" << "cd";
  EXPECT_STREQ(b.c_str(), "abcd");
  b.Accept("e", 1);
  EXPECT_EQ(b.size(), 5u);
  // Writes that cross block boundaries come back in order.
  Common::OutputStreamToBuffer big;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    std::string piece = std::to_string(i) + ",";
    big << piece;
    expected += piece;
  }
  EXPECT_EQ(big.size(), expected.size());
  EXPECT_EQ(big.buffer(), expected);
  big << "tail";
  EXPECT_EQ(big.buffer(), expected + "tail");
}

TEST(OutputStreamToBuffer, SubStringsArePaddedWithBlanks) {
  Common::OutputStreamToBuffer b;
  b << "hello world";
  char out[8];
  EXPECT_EQ(b.getSubStr(6, out, sizeof out), 5u);
  EXPECT_EQ(std::string(out, 8), "world   ");
  EXPECT_EQ(b.getSubStr(11, out, sizeof out), 0u);
  EXPECT_EQ(std::string(out, 8), "        ");
  EXPECT_EQ(b.getSubStr(0, out, 4), 4u);
  EXPECT_EQ(std::string(out, 4), "hell");
}

TEST(InputStreamFromBuffer, LinesCharactersAndTheRest) {
  Common::InputStreamFromBuffer in(std::string("ab\n\rcd\r\nef"));
  std::string s = "old";
  in.GetLine(s);
  EXPECT_EQ(s, "ab");
  in.GetLine(s);
  EXPECT_EQ(s, "cd\r");  // a carriage return before the line feed stays
  in.GetCharacter(s);
  EXPECT_EQ(s, "e");
  in >> s;  // reads the rest by default
  EXPECT_EQ(s, "f");
  EXPECT_TRUE(in.isEndOfStream());
  in.GetLine(s);
  EXPECT_EQ(s, "f");  // unchanged at the end
  in.GetCharacter(s);
  EXPECT_EQ(s, "");
  Common::InputStreamFromBuffer lines(std::string("x\ny"));
  lines << &Common::InputStream::readLine;
  lines >> s;
  EXPECT_EQ(s, "x");
  lines >> s;
  EXPECT_EQ(s, "y");
}

TEST_F(OnMachine, FileStreamsGoThroughTheMachine) {
  {
    Common::OutputStreamToFile out("/var/log/tavor.txt", false);
    ASSERT_TRUE(out.isOpen());
    out << "ab\r\n" << "cd";
  }
  {
    Common::OutputStreamToFile more("/var/log/tavor.txt", true);
    more << "\nlast";
  }
  EXPECT_EQ(machine.hostFile("/var/log/tavor.txt"), "ab\r\ncd\nlast");
  Common::InputStreamFromFile in("/var/log/tavor.txt");
  ASSERT_TRUE(in.isOpen());
  std::string s;
  in.GetLine(s);
  EXPECT_EQ(s, "ab");
  in.GetLine(s);
  EXPECT_EQ(s, "cd");
  in.GetLine(s);
  EXPECT_EQ(s, "last");
  EXPECT_TRUE(in.isEndOfStream());
  in.GetLine(s);
  EXPECT_EQ(s, "last");

  Common::InputStreamFromFile whole("/var/log/tavor.txt");
  std::string tail;
  whole.GetBufferFromEnd(4, tail);
  EXPECT_EQ(tail, "last");
  whole.GetBufferFromEnd(100, tail);  // before the start: nothing
  EXPECT_EQ(tail, "last");
  whole.GetBuffer(s);
  EXPECT_EQ(s, "");  // read from the position the tail left

  Common::InputStreamFromFile missing("/var/log/none.txt");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_TRUE(missing.isEndOfStream());
  Common::OutputStreamToFile nowhere("/no/such/dir/x.txt", false);
  EXPECT_FALSE(nowhere.isOpen());
  nowhere << "dropped";  // no failure

  // The module's log file is named after the module.
  EXPECT_EQ(Common::moduleName(), "application.exe");
}

class Logger : public OnMachine {
 protected:
  ~Logger() override {
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    Common::DebugLogger::Resume();
  }
};

TEST_F(Logger, LevelsReachSinksWhoseMaskSharesABit) {
  EXPECT_FALSE(Common::DebugLogger::QueryIsLoggable());
  struct Sink {
    int mask;
    Common::shared_ptr<Recorder> recorder;
  } sinks[] = {{0x2000, Common::shared_ptr<Recorder>(new Recorder)},
               {0x3FFF, Common::shared_ptr<Recorder>(new Recorder)},
               {0x1FFF, Common::shared_ptr<Recorder>(new Recorder)},
               {0x4, Common::shared_ptr<Recorder>(new Recorder)}};
  for (Sink& s : sinks) Common::DebugLogger::RegisterDebugOutputStream(s.mask, s.recorder);
  EXPECT_TRUE(Common::DebugLogger::QueryIsLoggable());
  Common::DebugLogger::Log(0x2000, "dump %d", 1);
  Common::DebugLogger::Log(0x1004, "Operation %s allowed for device %s", "X", "Y");
  Common::DebugLogger::LogCommand("cmd");
  struct Expect {
    std::string text;
  } expected[] = {
      {"[2026-03-02 10:20:30] dump 1\n"},
      {"[2026-03-02 10:20:30] dump 1\n[2026-03-02 10:20:30] Operation X allowed for device Y\n"
       "[2026-03-02 10:20:30] cmd\n"},
      {"[2026-03-02 10:20:30] Operation X allowed for device Y\n[2026-03-02 10:20:30] cmd\n"},
      {"[2026-03-02 10:20:30] Operation X allowed for device Y\n"},
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sinks[i].recorder->text(), expected[i].text) << i;
  // One message is five writes: "[", stamp, "] ", text, line break.
  EXPECT_EQ(sinks[0].recorder->calls,
            (std::vector<std::string>{"[", "2026-03-02 10:20:30", "] ", "dump 1", "\n"}));

  Common::DebugLogger::Pause();
  Common::DebugLogger::Pause();
  EXPECT_FALSE(Common::DebugLogger::QueryIsLoggable());
  Common::DebugLogger::Log(0x4, "paused");
  Common::DebugLogger::Resume();
  EXPECT_TRUE(Common::DebugLogger::QueryIsLoggable());
  EXPECT_EQ(sinks[3].recorder->text().find("paused"), std::string::npos);
  Common::DebugLogger::LogMessage(0x4, "plain", false, false);
  EXPECT_EQ(sinks[3].recorder->calls.back(), "plain");

  // A message too long for the buffer leaves only the time stamp.
  Common::DebugLogger::Log(0x4, "%s", std::string(3000, 'x').c_str());
  EXPECT_EQ(sinks[3].recorder->text().substr(sinks[3].recorder->text().size() - 23),
            "[2026-03-02 10:20:30] \n");

  Common::DebugLogger::UnRegisterAllDebugOutputStreams();
  EXPECT_FALSE(Common::DebugLogger::QueryIsLoggable());
  EXPECT_EQ(sinks[0].recorder.use_count(), 1u);  // the logger's shares are released
}

TEST_F(Logger, SinksInRegistrationOrderAndTheLogStream) {
  Common::shared_ptr<Common::OutputStreamToBuffer> both(new Common::OutputStreamToBuffer);
  Common::shared_ptr<Common::OutputStream> asStream(both);
  Common::DebugLogger::RegisterDebugOutputStream(0x1, asStream);
  Common::DebugLogger::RegisterDebugOutputStream(0x1, asStream);
  Common::OutputStreamToLog log;
  log << "through the log";
  EXPECT_EQ(both->buffer(),
            "[2026-03-02 10:20:30] through the log\n[2026-03-02 10:20:30] through the log\n");
}

TEST_F(Logger, HexDumpLayout) {
  Common::shared_ptr<Common::OutputStreamToBuffer> sink(new Common::OutputStreamToBuffer);
  Common::DebugLogger::RegisterDebugOutputStream(0x2000, Common::shared_ptr<Common::OutputStream>(sink));
  const unsigned char bytes[20] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                   'A', 'B', '\n', 0, 0x7F, 'F', 'G', 'H', 'I', 'J'};
  Common::DebugLogger::LogDataBuffer(0x2000, bytes, 20);
  EXPECT_GOLDEN(sink->buffer(), TEST_SOURCE_DIR "/golden/hexdump20.txt");
  sink->Clear();
  Common::DebugLogger::LogDataBuffer(0x2000, bytes, 0);
  std::string headerOnly = sink->buffer();
  EXPECT_EQ(std::count(headerOnly.begin(), headerOnly.end(), '\n'), 2);
  // Offsets of 0x1000 and above take more digits.
  sink->Clear();
  std::vector<unsigned char> large(0x1001, 'z');
  Common::DebugLogger::LogDataBuffer(0x2000, large.data(), static_cast<int>(large.size()));
  EXPECT_NE(sink->buffer().find("]  1000  7A " + std::string(44, ' ') + "z\n"), std::string::npos);
  EXPECT_NE(sink->buffer().find("]  FF0  7A 7A"), std::string::npos);
}

}  // namespace

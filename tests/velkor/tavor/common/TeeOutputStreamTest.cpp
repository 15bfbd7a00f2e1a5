// The tee of console output: standard output only with the console flag,
// then every stream of its list in order.
#include <gtest/gtest.h>

#include <string>

#include "velkor/tavor/common/TeeOutputStream.h"

namespace tee_output_stream_test {

// Records which stream received what, in arrival order.
class Recorder : public Common::OutputStream {
 public:
  Recorder(std::string name, std::string& journal) : name_(std::move(name)), journal_(journal) {}
  void Accept(const char* bytes, const uint64_t& length) override {
    journal_ += name_ + ":" + std::string(bytes, length) + ";";
  }

 private:
  std::string name_;
  std::string& journal_;
};

TEST(TeeOutputStream, CopiesToEveryStreamInOrderAndToTheConsoleOnlyWhenAsked) {
  struct Row {
    bool console;
    int streams;
  };
  const Row rows[] = {{false, 0}, {false, 2}, {true, 1}, {true, 0}};
  for (const Row& r : rows) {
    std::string journal;
    Common::TeeOutputStream tee(r.console);
    if (r.streams > 0)
      tee.add(Common::shared_ptr<Common::OutputStream>(new Recorder("first", journal)));
    if (r.streams > 1)
      tee.add(Common::shared_ptr<Common::OutputStream>(new Recorder("second", journal)));
    const char data[] = {'a', 'b', '\0'};
    testing::internal::CaptureStdout();
    Common::TeeOutputStream::ConsoleContentsAvailableCallbackFunction(&tee, data, sizeof data);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string expectedJournal = [&] {
      // The data's NUL byte travels with it: every byte of the length.
      std::string j;
      for (int k = 0; k < r.streams; ++k)
        j += std::string(k == 0 ? "first" : "second") + ":" + std::string(data, 3) + ";";
      return j;
    }();
    EXPECT_EQ(journal, expectedJournal) << r.streams;
    EXPECT_EQ(out, r.console ? std::string(data, 3) : std::string()) << r.console;
  }
}

TEST(TeeOutputStream, NoTeeNoData) {
  std::string journal;
  Common::TeeOutputStream tee(false);
  tee.add(Common::shared_ptr<Common::OutputStream>(new Recorder("first", journal)));
  Common::TeeOutputStream::ConsoleContentsAvailableCallbackFunction(nullptr, "x", 1);
  Common::TeeOutputStream::ConsoleContentsAvailableCallbackFunction(&tee, nullptr, 1);
  EXPECT_EQ(journal, "");
}

}  // namespace tee_output_stream_test

#include "tolmar/infra/CtPrint.h"

#include <cstdio>

#include "platform/Os.h"
#include "tolmar/infra/OutputFlags.h"

namespace tolmar {

OutputFlags& outputFlags() {
  static OutputFlags flags;
  return flags;
}

CtPrint& CtPrint::getInstance() {
  static OsCtPrint instance;
  return instance;
}

OsCtPrint::~OsCtPrint() {
  if (file_) FileIO::getInstance().close(std::move(file_));
}

void OsCtPrint::print(const std::string& text, bool flush) {
  if (dest_ & kScreen) printScreen(text);
  if (!(dest_ & kFile)) return;

  FileIO& io = FileIO::getInstance();
  if (!file_ && !fileName_.empty()) file_ = io.open(fileName_, "a");
  if (buffer_.size() + text.size() >= kBlockSize || flush) {
    if (!writeBlock(text, flush)) return;
    if (!flush) {
      // A text that does not fit a block on its own is written through.
      if (text.size() >= kBlockSize) {
        if (!file_ && !fileName_.empty()) file_ = io.open(fileName_, "a");
        if (file_) {
          if (io.writeText(file_.get(), text) < 0) outputFlags().driveFull = true;
          io.close(std::move(file_));
        } else {
          outputFlags().fileCreateFailed = true;
        }
      } else {
        buffer_ = text;
      }
    }
    return;
  }
  buffer_ += text;
}

bool OsCtPrint::writeBlock(const std::string& text, bool flush) {
  FileIO& io = FileIO::getInstance();
  if (file_) {
    if (!buffer_.empty() && io.writeText(file_.get(), buffer_) < 0) {
      outputFlags().driveFull = true;
      return false;
    }
    if (flush && !text.empty() && io.writeText(file_.get(), text) < 0) {
      outputFlags().driveFull = true;
    }
    io.close(std::move(file_));
  } else if (!buffer_.empty() || (flush && !text.empty())) {
    outputFlags().fileCreateFailed = true;
  }
  buffer_.clear();
  return true;
}

void OsCtPrint::printScreen(const std::string& text) {
  // In JSON mode standard output carries the document alone; messages go to
  // standard error.
  FILE* out = outputFlags().outputFormat == kOutputJson ? stderr : stdout;
  if (paging_ == 0) {
    std::fputs(text.c_str(), out);
    return;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t newline = text.find('\n', start);
    size_t end = newline == std::string::npos ? text.size() : newline + 1;
    if (newline != std::string::npos) ++lineCount_;
    if (outputFlags().driveFull) return;
    std::fwrite(text.data() + start, 1, end - start, out);
    if (lineCount_ == paging_) {
      std::fputs("Press <ENTER> to continue....\n", out);
      std::fflush(out);
      platform::os().readKey();
      lineCount_ = 0;
    }
    start = end;
  }
}

}  // namespace tolmar

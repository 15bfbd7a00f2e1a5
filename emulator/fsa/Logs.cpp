// The controller's text logs (container commands):
//   189  the NV log's size: with lines, command status = line count and
//        answer word 1 = the first line; else command status = the text's
//        length;
//   57   an NV log entry: parameter 1 the line (parameter 2 the selector),
//        data = the line in 101 bytes (status 151 past the last line); or,
//        with parameter 1 = 151 and no lines, a piece of the text at
//        parameter 2 of at most parameter 3 bytes, answer word 1 the next
//        position and word 2 the length;
//   231  the history buffer's size in the command status;
//   232  parameter 1 = 398: answer word 1 = the obfuscation method; 151: a
//        piece of the history text as for 57.
// Entries and pieces answer status 150.
#include <algorithm>
#include <string>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/ContainerAnswer.h"
#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Reply;

constexpr std::uint32_t kCtNvLogEntry = 57;
constexpr std::uint32_t kCtLogSize = 189;
constexpr std::uint32_t kCtHistLogSize = 231;
constexpr std::uint32_t kCtHistLogEntry = 232;
constexpr std::uint32_t kEntryOk = 150;
constexpr std::uint32_t kNoEntry = 151;
constexpr std::uint32_t kPieceRequest = 151;
constexpr std::uint32_t kMethodRequest = 398;
constexpr std::size_t kLineSize = 101;
constexpr std::size_t kMaxPiece = 432;

void piece(Command& c, Reply& r, const std::string& text) {
  const std::uint32_t at = ctParameter(c, 2);
  const std::size_t asked = std::min<std::size_t>(ctParameter(c, 3), kMaxPiece);
  if (at >= text.size()) return ctAnswer(c, r, kNoEntry, at, 0, {});
  const std::size_t n = std::min(asked, text.size() - at);
  const std::vector<std::uint8_t> data(text.begin() + at, text.begin() + static_cast<std::ptrdiff_t>(at + n));
  ctAnswer(c, r, kEntryOk, static_cast<std::uint32_t>(at + n), static_cast<std::uint32_t>(n), data);
}

void logSize(Command& c, Reply& r) {
  const Logs& l = c.adapter.logs;
  if (!l.nvLines.empty())
    return ctAnswer(c, r, static_cast<std::uint32_t>(l.nvLines.size()), l.startLine, 0, {});
  ctAnswer(c, r, static_cast<std::uint32_t>(l.nvText.size()), 0, 0, {});
}

void nvLogEntry(Command& c, Reply& r) {
  const Logs& l = c.adapter.logs;
  if (l.nvLines.empty() && ctParameter(c, 1) == kPieceRequest) return piece(c, r, l.nvText);
  const std::uint32_t line = ctParameter(c, 1);
  if (line >= l.nvLines.size()) return ctAnswer(c, r, kNoEntry, 0, 0, {});
  std::vector<std::uint8_t> data(kLineSize, 0);
  const std::string& text = l.nvLines[line];
  std::copy_n(text.begin(), std::min(text.size(), kLineSize - 1), data.begin());
  ctAnswer(c, r, kEntryOk, 0, 0, data);
}

void histLogSize(Command& c, Reply& r) {
  ctAnswer(c, r, static_cast<std::uint32_t>(c.adapter.logs.historyText.size()), 0, 0, {});
}

void histLogEntry(Command& c, Reply& r) {
  const std::uint32_t request = ctParameter(c, 1);
  if (request == kMethodRequest) return ctAnswer(c, r, kCtOk, c.adapter.logs.historyMethod, 0, {});
  if (request == kPieceRequest) return piece(c, r, c.adapter.logs.historyText);
  ctAnswer(c, r, kStInvalid, 0, 0, {});
}

}  // namespace

Rows logRows() {
  constexpr std::uint32_t fib = kFibContainerCommand;
  constexpr std::uint32_t ct = kVmContainerConfig;
  return {
      {{fib, ct, kCtLogSize}, "read the NV log's size", Effect::reads(), logSize},
      {{fib, ct, kCtNvLogEntry}, "read an NV log entry or piece", Effect::reads(), nvLogEntry},
      {{fib, ct, kCtHistLogSize}, "read the history buffer's size", Effect::reads(), histLogSize},
      {{fib, ct, kCtHistLogEntry}, "read a history buffer piece or its obfuscation method", Effect::reads(),
       histLogEntry},
  };
}

}  // namespace emulator::fsa

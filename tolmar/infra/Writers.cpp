#include "tolmar/infra/Writers.h"

#include <cstdarg>
#include <cstdio>

#include "tolmar/infra/LWriter.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/System.h"

namespace tolmar {

OutputState& outputState() {
  static OutputState state;
  return state;
}

json::Writer* getCurrentWriter() {
  static json::JWriter jsonWriter;
  static json::LWriter textWriter;
  static json::UnknowWriter unknownWriter;
  switch (getOutputFormat()) {
    case kOutputJson:
      return &jsonWriter;
    case kOutputText:
      return &textWriter;
    default:
      return &unknownWriter;
  }
}

void flushTextBuffer() {
  OutputState& state = outputState();
  if (state.outputText.empty()) return;
  if (state.outputToFile) {
    FileIO& io = FileIO::getInstance();
    if (!state.outputFile) state.outputFile = io.open(state.outputFileName, "a+");
    if (state.outputFile) {
      if (io.writeText(state.outputFile.get(), state.outputText) < 0) {
        outputFlags().driveFull = true;
      }
    } else {
      outputFlags().fileCreateFailed = true;
    }
  } else {
    std::fwrite(state.outputText.data(), 1, state.outputText.size(), stdout);
  }
  state.outputText.clear();
}

void appendOutput(const std::string& text) {
  OutputState& state = outputState();
  const size_t limit = OutputState::kTextSize - 1;
  if (state.outputPageLength != 0) {
    for (char c : text) {
      state.outputText += c;
      if (c == '\n') ++state.outputLines;
      bool pageFull = state.outputLines >= state.outputPageLength;
      if (state.outputText.size() > limit - 1 || pageFull) flushTextBuffer();
      if (pageFull) {
        std::fflush(stdout);
        Keyboard::getInstance().waitForKey();
        state.outputLines = 0;
      }
    }
    return;
  }
  if (getOutputFormat() == kOutputJson) {
    state.jsonText += text;
    return;
  }
  if (state.outputText.size() + text.size() < OutputState::kTextSize) {
    state.outputText += text;
    return;
  }
  size_t at = 0;
  while (at < text.size()) {
    size_t room = limit - state.outputText.size();
    size_t take = std::min(room, text.size() - at);
    state.outputText.append(text, at, take);
    at += take;
    flushTextBuffer();
  }
}

void flushOutputBuffer() {
  OutputState& state = outputState();
  ++state.repliesPrinted;
  if (getOutputFormat() != kOutputJson) {
    flushTextBuffer();
    return;
  }
  // One document per run: opened before the first reply, "," after each
  // counted reply that is not the last, closed after the last one. Replies
  // printed before the controllers were counted, or after the last counted
  // one, join the same document.
  if (!state.jsonDocumentOpen) {
    std::fputs("{\n\"Controllers\":[\n", stdout);
    state.jsonDocumentOpen = true;
  } else if (state.jsonSeparatorDue || state.jsonClosePending) {
    std::fputs(",\n", stdout);
  }
  state.jsonSeparatorDue = false;
  state.jsonClosePending = false;
  state.jsonCommaPrinted = false;
  std::fwrite(state.jsonText.data(), 1, state.jsonText.size(), stdout);
  if (state.controllerRepliesLeft != 0) --state.controllerRepliesLeft;
  if (state.controllerReplyCount == 0) {
    state.jsonSeparatorDue = true;
  } else if (state.controllerRepliesLeft != 0) {
    std::fputs(",\n", stdout);
    state.jsonCommaPrinted = true;
  } else {
    state.jsonClosePending = true;
  }
}

void endJsonReplyGroup() {
  OutputState& state = outputState();
  if (state.jsonClosePending) finishJsonDocument();
}

void finishJsonDocument() {
  OutputState& state = outputState();
  if (!state.jsonDocumentOpen) return;
  // A counted reply that never came: keep the document well formed.
  if (state.jsonCommaPrinted) std::fputs("{}", stdout);
  std::fputs("\n]\n}\n", stdout);
  std::fflush(stdout);
  state.jsonDocumentOpen = false;
  state.jsonSeparatorDue = false;
  state.jsonClosePending = false;
  state.jsonCommaPrinted = false;
}

void printResponse(const json::Object& response) {
  json::Writer* writer = getCurrentWriter();
  if (writer != nullptr) writer->Write(response);
  flushOutputBuffer();
  outputState().jsonText.clear();
}

void closeOutputFile() {
  OutputState& state = outputState();
  if (state.outputFile) FileIO::getInstance().close(std::move(state.outputFile));
}

namespace json {

int Writer::printf(const char* format, ...) {
  if (format == nullptr) return 0;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return 0;
  if (static_cast<size_t>(length) >= sizeof buffer) {
    // Too long for the buffer: format again at full length.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<size_t>(length));
    appendOutput(text);
    return length;
  }
  appendOutput(std::string(buffer, static_cast<size_t>(length)));
  return length;
}

int Writer::writeString(const std::string& text) {
  appendOutput(text);
  return static_cast<int>(text.size());
}

void Writer::writeChar(char c) {
  if (c != '\0') appendOutput(std::string(1, c));
}

void Writer::writeChars(char c, int count) {
  if (count > 0 && c != '\0') appendOutput(std::string(static_cast<size_t>(count), c));
}

namespace {

bool skippedInJson(const std::string& name) {
  return name == "Legacy Message" || name == "Begin Table" || name == "End Table";
}

std::string displayName(const std::string& name) {
  if (!name.empty() && name.back() == '&') return name.substr(0, name.size() - 1);
  return name;
}

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8Length(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

std::string JWriter::quote(const std::string& bytes) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04X", c);
          out += esc;
        } else if (c < 0x80) {
          out += static_cast<char>(c);
        } else if (size_t n = utf8Length(bytes, i); n != 0) {
          out.append(bytes, i, n);
          i += n - 1;
        } else {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04X", c);
          out += esc;
        }
    }
  }
  out += '"';
  return out;
}

void JWriter::Write(const Object& value) {
  if (value.Empty()) {
    writeString("{}");
    return;
  }
  writeString("{\n");
  ++level_;
  bool written = false;
  for (auto it = value.Begin(); it != value.End(); ++it) {
    if (skippedInJson(it->name)) continue;
    if (written) writeString(",\n");
    writeChars('\t', level_);
    writeString(quote(displayName(it->name)));
    writeString(" : ");
    Write(it->element);
    written = true;
  }
  if (written) writeChar('\n');
  --level_;
  writeChars('\t', level_);
  writeChar('}');
}

void JWriter::Write(const Array& value) {
  if (value.Empty()) {
    writeString("[]");
    return;
  }
  writeString("[\n");
  ++level_;
  for (auto it = value.Begin(); it != value.End(); ++it) {
    writeChars('\t', level_);
    Write(*it);
    if (it + 1 != value.End()) writeChar(',');
    writeChar('\n');
  }
  --level_;
  writeChars('\t', level_);
  writeChar(']');
}

void JWriter::Write(const String& value) { writeString(quote(value.Value())); }
void JWriter::Write(const Number& value) { printf("%ld", value.Value()); }
void JWriter::Write(const Unsigned& value) { printf("%llu", value.Value()); }
void JWriter::Write(const Boolean& value) { writeString(value.Value() ? "true" : "false"); }
void JWriter::Write(const Null&) { writeString("null"); }
void JWriter::Write(const UnknownElement& value) { value.Accept(*this); }

}  // namespace json
}  // namespace tolmar

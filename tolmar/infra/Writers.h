// The writers that print response objects (JSON, text, or nothing), and the
// output buffer all of them write through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tolmar/infra/FileIO.h"
#include "tolmar/infra/Json.h"

namespace tolmar {

// Process-wide output state of the writers.
struct OutputState {
  static constexpr size_t kTextSize = 2048;

  std::string outputText;  // pending text, at most 2,047 bytes
  uint32_t outputLines = 0;
  uint32_t outputPageLength = 0;
  std::string jsonText;  // JSON text of the reply being written
  bool outputToFile = false;
  std::string outputFileName;
  std::unique_ptr<FileHandle> outputFile;
  // Replies expected in, and still due for, the JSON document of a run.
  uint64_t controllerReplyCount = 0;
  uint64_t controllerRepliesLeft = 0;
  // The JSON document's opening has been written and its closing has not.
  bool jsonDocumentOpen = false;
  bool jsonSeparatorDue = false;  // a reply printed before the counting
  bool jsonClosePending = false;  // the last counted reply was printed
  bool jsonCommaPrinted = false;  // "," written, the next reply is due
  uint64_t repliesPrinted = 0;    // replies ended by flushOutputBuffer
};

OutputState& outputState();

namespace json {

class Writer {
 public:
  virtual ~Writer() = default;
  virtual void Write(const Object& value) = 0;
  virtual void Write(const Array& value) = 0;
  virtual void Write(const String& value) = 0;
  virtual void Write(const Number& value) = 0;
  virtual void Write(const Unsigned& value) = 0;
  virtual void Write(const Boolean& value) = 0;
  virtual void Write(const Null& value) = 0;
  virtual void Write(const UnknownElement& value) = 0;

  int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int writeString(const std::string& text);
  void writeChar(char c);
  void writeChars(char c, int count);
};

class JWriter : public Writer, private ConstVisitor {
 public:
  void Write(const Object& value) override;
  void Write(const Array& value) override;
  void Write(const String& value) override;
  void Write(const Number& value) override;
  void Write(const Unsigned& value) override;
  void Write(const Boolean& value) override;
  void Write(const Null& value) override;
  void Write(const UnknownElement& value) override;
  int level() const { return level_; }

  // A JSON string literal of the bytes: quotes, backslashes and control
  // characters escaped; bytes that are not valid UTF-8 are written as the
  // code points of the same number.
  static std::string quote(const std::string& bytes);

 private:
  void Visit(const Array& v) override { Write(v); }
  void Visit(const Object& v) override { Write(v); }
  void Visit(const Number& v) override { Write(v); }
  void Visit(const Unsigned& v) override { Write(v); }
  void Visit(const String& v) override { Write(v); }
  void Visit(const Boolean& v) override { Write(v); }
  void Visit(const Null& v) override { Write(v); }

  int level_ = 0;
};

class UnknowWriter : public Writer, private ConstVisitor {
 public:
  void Write(const Object&) override {}
  void Write(const Array&) override {}
  void Write(const String&) override {}
  void Write(const Number&) override {}
  void Write(const Unsigned&) override {}
  void Write(const Boolean&) override {}
  void Write(const Null&) override {}
  void Write(const UnknownElement&) override {}

 private:
  void Visit(const Array&) override {}
  void Visit(const Object&) override {}
  void Visit(const Number&) override {}
  void Visit(const Unsigned&) override {}
  void Visit(const String&) override {}
  void Visit(const Boolean&) override {}
  void Visit(const Null&) override {}
};

}  // namespace json

// The writer of the current output format: JSON for 1, text for 2, the
// writer that writes nothing for any other code.
json::Writer* getCurrentWriter();

void appendOutput(const std::string& text);
void flushTextBuffer();
// Ends one reply: in JSON the reply joins the run's document on standard
// output; otherwise the pending text is flushed.
void flushOutputBuffer();
// Writes the closing of the run's JSON document when one was opened.
void finishJsonDocument();
// Closes the document when its last counted reply has been printed (called
// before other text follows the replies of a group of controllers).
void endJsonReplyGroup();
void printResponse(const json::Object& response);
// Closes the output file when one is open.
void closeOutputFile();

}  // namespace tolmar

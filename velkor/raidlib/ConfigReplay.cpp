// Replay of a saved configuration onto the controllers.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "velkor/backend/system/ReplayLog.h"
#include "velkor/backend/system/VelkSystem.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/Kestlib.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr const char* kReplayFacadeSource = "RaidLib/Kestlib";
constexpr uint64_t kReplayFacadeTrace = 0x20;

// One line of the replay log: the time, three blanks and the message.
std::string replayLine(const char* format, const char* message) {
  char time[32];
  Kestlib::getTime(time);
  char line[512];
  std::snprintf(line, sizeof line, format, time, message);
  return line;
}

// True when the text closes its root element: a saved file cut short (the
// reader stops quietly inside an unfinished tag) is not replayed as if it
// held fewer controllers.
bool completeDocument(const std::string& text, const char* root) {
  std::string copy(text);
  SimpleXmlParser parser(copy.data(), copy.size());
  bool closed = false;
  while (parser.parseNext()) {
    const char* name = parser.getElementName();
    closed = parser.isElementEnd() && name != nullptr && std::strcmp(name, root) == 0;
  }
  return closed;
}

}  // namespace

Ret Kestlib::playConfig(char** text, long length, EnumForceOption force, char* logFile,
                        bool slotIDFlag) {
  StorDebugTracer tracer(kestlibType_, kReplayFacadeTrace,
                         "Kestlib::playConfig(char** pXmlIN, long buffersize, EnumForceOption "
                         "force, char *logFile, bool slotIDFlag)");
  Ret ret(0);
  ReplayLog log;
  if (!log.open(logFile)) {
    ReplayLog::reportUnopenable();
    ret.returnCode = Ret::kResourceFailure;
    return ret;
  }
  // Reports a failure to the error log and the replay log.
  auto report = [&](const char* format, const char* message) {
    StorErrorPrintf(kestlibType_, kReplayFacadeSource, __LINE__, "%s", message);
    log.write(replayLine(format, message));
  };
  try {
    if (text == nullptr || *text == nullptr || length < 0) {
      report("%s   %s.\n", "NULL Input XML file");
      ret.returnCode = Ret::kParameterCheck;
      ret.signedReturnValue = 0;
      StorErrorPrintf(kestlibType_, kReplayFacadeSource, __LINE__,
                      "*** Bad Parameter: %s, paramValue=%d ***", "pXmlIN==NULL", 0);
      return ret;
    }
    // The reader cuts the text it walks: it works on a copy, so that the
    // caller's text stays as it was.
    std::string saved(*text, static_cast<size_t>(length));
    SimpleXmlParser parser(saved.data(), saved.size());
    SystemPtr parsed;
    SystemPtr discovered;
    try {
      parsed.reset(newSystem());
      discovered.reset(newSystem());
    } catch (...) {
      parsed.reset();
      discovered.reset();
    }
    if (!parsed || !discovered) {
      report("%s   %s. \n", "Exception in creating newSystem()");
      ret.returnCode = Ret::kException;
      StorErrorPrintf(kestlibType_, kReplayFacadeSource, __LINE__, "*** Exception Caught ***");
      return ret;
    }
    if (!completeDocument(saved, parsed->serializedName())) {
      throw std::runtime_error("saved configuration ends early");
    }
    parsed->buildChildren(parser);
    discovered->buildChildren(this, ret, static_cast<EnumGetSystemConfigType>(kConfigEverything));
    parsed_ = std::move(parsed);
    current_ = std::move(discovered);
    if (!parsed_) {
      report("%s   %s. \n", "NULL newParsedSystem");
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kReplayFacadeSource, __LINE__, "*** Resource Error: %s ***",
                      "NULL newParsedSystem");
      return ret;
    }
    auto* live = dynamic_cast<VelkSystem*>(current_.get());
    if (live == nullptr) {
      // Only the back end's tree knows how to apply a configuration.
      report("%s   %s. \n", "Configuration replay is not supported by this library");
      return Ret(Ret::kNotSupported);
    }
    log.close();
    ret = live->compareConfig(this, *parsed_, *current_, logFile, force, slotIDFlag);
  } catch (...) {
    report("%s   %s. \n", "Exception Captured");
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kReplayFacadeSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

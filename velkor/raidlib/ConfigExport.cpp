// The configuration handed out as XML or JSON text.
#include <algorithm>
#include <cstring>
#include <memory>

#include "velkor/model/JSONWriter.h"
#include "velkor/model/RaidObject.h"
#include "velkor/model/System.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/raidlib/Kestlib.h"
#include "velkor/support/Addr.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr const char* kExportSource = "RaidLib/Kestlib";
constexpr uint64_t kExportTrace = 0x20;

void badSlot(int type, Ret& ret, const char* what) {
  ret.returnCode = Ret::kParameterCheck;
  ret.signedReturnValue = 0;
  StorErrorPrintf(type, kExportSource, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", what,
                  0);
}

enum class Step { kStop, kWriterFailed, kHanded };

// What every export shares: the trace, the check of the caller's slot, the
// error record of a writer that produced nothing, and the exception guard.
// The body fills ret itself when it stops early.
template <class Body>
Ret exportFrame(int type, const char* trace, const char* slotName, const char* writerText,
                char** out, Body body) {
  StorDebugTracer tracer(type, kExportTrace, trace);
  Ret ret(0);
  if (out == nullptr) {
    badSlot(type, ret, slotName);
    return ret;
  }
  try {
    if (body(ret) == Step::kWriterFailed) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(type, kExportSource, __LINE__, "*** Resource Error: %s ***", writerText);
    }
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(type, kExportSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

constexpr const char* kXmlWriterText = "XMLWriter configWriter(&pBuffer);";
constexpr const char* kJsonWriterText = "JSONWriter configWriter(&pBuffer)";

}  // namespace

bool Kestlib::discoverAll(Ret& ret) {
  SystemPtr fresh(newSystem());
  if (!fresh) {
    ret.returnCode = Ret::kResourceFailure;
    StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                    "pNewSystem = newSystem()");
    return false;
  }
  fresh->buildChildren(this, ret, static_cast<EnumGetSystemConfigType>(kConfigEverything));
  current_ = std::move(fresh);
  return true;
}

bool Kestlib::hand(const RaidObject* object, Form form, char** out, bool configLog) {
  // The writer's text lives as long as the writer: copy it before it goes.
  auto render = [&](auto& writer, char* const& text) -> std::unique_ptr<char[]> {
    if (object != nullptr) {
      if (form == Form::kXml || form == Form::kJson) {
        writer.writeTree(object);
      } else {
        writer.writeUserConfigTree(object);
      }
    }
    size_t size = writer.getBuffSize();
    if (text == nullptr || text[0] == '\0' || size == 0) return nullptr;
    auto copy = std::make_unique<char[]>(size);  // zero-filled
    std::memcpy(copy.get(), text, std::min(size, std::strlen(text) + 1));
    return copy;
  };
  char* text = nullptr;
  std::unique_ptr<char[]> copy;
  if (form == Form::kXml || form == Form::kXmlSaved) {
    XMLWriter writer(&text);
    copy = render(writer, text);
  } else {
    JSONWriter writer(&text);
    copy = render(writer, text);
  }
  if (!copy) return false;
  if (configLog) StorConfigPrintf(kestlibType_, copy.get());
  delete[] * out;
  *out = copy.release();
  return true;
}

Ret Kestlib::getSystemConfig(char** out) {
  return exportFrame(kestlibType_, "Kestlib::getSystemConfig(char** pXmlOUT)", "pXmlOUT==NULL",
                     kXmlWriterText, out, [&](Ret& ret) {
                       if (!discoverAll(ret)) return Step::kStop;
                       return hand(current_.get(), Form::kXml, out, true) ? Step::kHanded
                                                                         : Step::kWriterFailed;
                     });
}

Ret Kestlib::getXmlConfig(char** out) {
  return exportFrame(kestlibType_, "Kestlib::getXmlConfig(char** pXmlOUT)", "pXmlOUT==NULL",
                     kXmlWriterText, out, [&](Ret&) {
                       return hand(current_.get(), Form::kXml, out, true) ? Step::kHanded
                                                                         : Step::kWriterFailed;
                     });
}

Ret Kestlib::getCachedSystemConfig(char** out) {
  return exportFrame(
      kestlibType_, "Kestlib::getCachedSystemConfig(char** pXmlOUT)", "pXmlOUT==NULL",
      kXmlWriterText, out, [&](Ret& ret) {
        if (!current_ || current_->getChildren().empty()) {
          if (!discoverAll(ret)) return Step::kStop;
        }
        if (!current_) {
          // A failure never hands out a buffer.
          ret.returnCode = Ret::kResourceFailure;
          StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                          "curSystem == NULL");
          return Step::kStop;
        }
        return hand(current_.get(), Form::kXml, out, false) ? Step::kHanded
                                                           : Step::kWriterFailed;
      });
}

Ret Kestlib::getConfigJson(const Addr& addr, char** out, bool whole) {
  return exportFrame(
      kestlibType_, "Kestlib::getConfigJson(const Addr & addrIN,, char** pJsonOUT)",
      "pJsonOUT==NULL", kJsonWriterText, out, [&](Ret& ret) {
        const RaidObject* object = nullptr;
        if (whole) {
          Ret discovery(0);  // the discovery's own record, not the caller's
          if (!discoverAll(discovery)) {
            ret.returnCode = discovery.returnCode;
            return Step::kStop;
          }
          object = current_.get();
        } else {
          object = current_ ? current_->getChild(addr, true) : nullptr;
          if (object == nullptr) {
            badSlot(kestlibType_, ret, "addr==NULL");
            return Step::kStop;
          }
        }
        return hand(object, Form::kJson, out, false) ? Step::kHanded : Step::kWriterFailed;
      });
}

Ret Kestlib::getUserConfig(char** out) {
  return exportFrame(kestlibType_, "Kestlib::getUserConfig(char** pXmlOUT)", "pXmlOUT==NULL",
                     kXmlWriterText, out, [&](Ret& ret) {
                       if (!discoverAll(ret)) return Step::kStop;
                       return hand(current_.get(), Form::kXmlSaved, out, true)
                                  ? Step::kHanded
                                  : Step::kWriterFailed;
                     });
}

Ret Kestlib::getUserConfigJson(char** out) {
  return exportFrame(kestlibType_, "Kestlib::getUserConfigJson(char** pJsonOUT)",
                     "pJsonOUT==NULL", kJsonWriterText, out, [&](Ret& ret) {
                       if (!discoverAll(ret)) return Step::kStop;
                       return hand(current_.get(), Form::kJsonSaved, out, true)
                                  ? Step::kHanded
                                  : Step::kWriterFailed;
                     });
}

// The configuration handed out as XML or JSON text.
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
  char* local = nullptr;
  std::unique_ptr<char[]> copy;
  size_t size = 0;
  if (form == Form::kXml || form == Form::kXmlSaved) {
    XMLWriter writer(&local);
    if (object != nullptr) {
      if (form == Form::kXml) {
        writer.writeTree(object);
      } else {
        writer.writeUserConfigTree(object);
      }
    }
    size = writer.getBuffSize();
    if (local == nullptr || local[0] == '\0' || size == 0) return false;
    copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), local, std::strlen(local) + 1);
  } else {
    JSONWriter writer(&local);
    if (object != nullptr) {
      if (form == Form::kJson) {
        writer.writeTree(object);
      } else {
        writer.writeUserConfigTree(object);
      }
    }
    size = writer.getBuffSize();
    if (local == nullptr || local[0] == '\0' || size == 0) return false;
    copy = std::make_unique<char[]>(size);
    std::memset(copy.get(), 0, size);
    std::memcpy(copy.get(), local, std::strlen(local) + 1);
  }
  if (configLog) StorConfigPrintf(kestlibType_, copy.get());
  delete[] * out;
  *out = copy.release();
  return true;
}

Ret Kestlib::getSystemConfig(char** out) {
  StorDebugTracer tracer(kestlibType_, kExportTrace, "Kestlib::getSystemConfig(char** pXmlOUT)");
  Ret ret(0);
  if (out == nullptr) {
    badSlot(kestlibType_, ret, "pXmlOUT==NULL");
    return ret;
  }
  try {
    if (!discoverAll(ret)) return ret;
    if (!hand(current_.get(), Form::kXml, out, true)) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                      "XMLWriter configWriter(&pBuffer);");
    }
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::getXmlConfig(char** out) {
  StorDebugTracer tracer(kestlibType_, kExportTrace, "Kestlib::getXmlConfig(char** pXmlOUT)");
  Ret ret(0);
  if (out == nullptr) {
    badSlot(kestlibType_, ret, "pXmlOUT==NULL");
    return ret;
  }
  try {
    if (!hand(current_.get(), Form::kXml, out, true)) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                      "XMLWriter configWriter(&pBuffer);");
    }
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::getCachedSystemConfig(char** out) {
  StorDebugTracer tracer(kestlibType_, kExportTrace,
                         "Kestlib::getCachedSystemConfig(char** pXmlOUT)");
  Ret ret(0);
  if (out == nullptr) {
    badSlot(kestlibType_, ret, "pXmlOUT==NULL");
    return ret;
  }
  try {
    if (!current_ || current_->getChildren().empty()) {
      if (!discoverAll(ret)) return ret;
    }
    if (!current_) {
      // A failure never hands out a buffer.
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                      "curSystem == NULL");
      return ret;
    }
    if (!hand(current_.get(), Form::kXml, out, false)) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                      "XMLWriter configWriter(&pBuffer);");
    }
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::getConfigJson(const Addr& addr, char** out, bool whole) {
  StorDebugTracer tracer(kestlibType_, kExportTrace,
                         "Kestlib::getConfigJson(const Addr & addrIN,, char** pJsonOUT)");
  Ret ret(0);
  if (out == nullptr) {
    badSlot(kestlibType_, ret, "pJsonOUT==NULL");
    return ret;
  }
  try {
    const RaidObject* object = nullptr;
    if (whole) {
      Ret discovery(0);  // the discovery's own record, not the caller's
      if (!discoverAll(discovery)) {
        ret.returnCode = discovery.returnCode;
        return ret;
      }
      object = current_.get();
    } else {
      object = current_ ? current_->getChild(addr, true) : nullptr;
      if (object == nullptr) {
        badSlot(kestlibType_, ret, "addr==NULL");
        return ret;
      }
    }
    if (!hand(object, Form::kJson, out, false)) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                      "JSONWriter configWriter(&pBuffer)");
    }
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::getUserConfig(char** out) {
  StorDebugTracer tracer(kestlibType_, kExportTrace, "Kestlib::getUserConfig(char** pXmlOUT)");
  Ret ret(0);
  if (out == nullptr) {
    badSlot(kestlibType_, ret, "pXmlOUT==NULL");
    return ret;
  }
  try {
    if (!discoverAll(ret)) return ret;
    if (!hand(current_.get(), Form::kXmlSaved, out, true)) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                      "XMLWriter configWriter(&pBuffer);");
    }
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::getUserConfigJson(char** out) {
  StorDebugTracer tracer(kestlibType_, kExportTrace, "Kestlib::getUserConfigJson(char** pJsonOUT)");
  Ret ret(0);
  if (out == nullptr) {
    badSlot(kestlibType_, ret, "pJsonOUT==NULL");
    return ret;
  }
  try {
    if (!discoverAll(ret)) return ret;
    if (!hand(current_.get(), Form::kJsonSaved, out, true)) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Resource Error: %s ***",
                      "JSONWriter configWriter(&pBuffer)");
    }
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kExportSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

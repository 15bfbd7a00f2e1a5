// Addressed operations that hand texts and logs to the caller.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/Progress.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr unsigned long kOneBufferSize = 0x200200;
constexpr unsigned long kTwoBufferSize = 0x300200;
constexpr int kAllHardware = 255;
constexpr const char* kBufferSource = "RaidLib/KestlibMethods";

// A zeroed buffer of the size, or null when it cannot be had.
std::unique_ptr<char[]> zeroed(unsigned long size) {
  std::unique_ptr<char[]> b(new (std::nothrow) char[size]);
  if (b) std::memset(b.get(), 0, size);
  return b;
}

}  // namespace

Ret KestlibPlugin::getControllerLog(const Addr& addr, EnumLogTypeRequest type, char** buffer,
                                    unsigned long* length, bool localTime) {
  const char* trace =
      "Kestlib::getControllerLog(char **, EnumLogTypeRequest logTypeIN, char **pBufferOUT, ULONG "
      "*buffSizeOUT, bool bGetLocalTime)";
  if (buffer == nullptr || *buffer == nullptr || length == nullptr) {
    FrameTrace scope(getKestlibType(), trace);
    Ret ret(0);
    badParameter(ret, length == nullptr && buffer != nullptr && *buffer != nullptr
                          ? "buffSizeOUT==NULL"
                          : "pBufferOUT==NULL");
    return ret;
  }
  return addressed(addr, trace, {"Adapter"}, [&](RaidObject* o, size_t) {
    std::unique_ptr<char[]> own = zeroed(kOneBufferSize);
    if (!own) {
      Ret r(Ret::kResourceFailure);
      StorErrorPrintf(getKestlibType(), kBufferSource, __LINE__, "*** Resource Error: %s ***",
                      "pBuffer = new char[buffSize]");
      return r;
    }
    unsigned long got = kOneBufferSize;
    Ret r = static_cast<Adapter*>(o)->getControllerLog(type, own.get(), got, localTime, 0,
                                                       static_cast<EnumHardwareType>(kAllHardware));
    if (r.GetReturnCode() != 0) {
      *length = 0;
      return r;
    }
    // The caller's buffer holds *length bytes: never write past them.
    unsigned long capacity = *length;
    unsigned long copy = std::min({got, capacity, kOneBufferSize});
    std::memset(*buffer, 0, capacity);
    std::memcpy(*buffer, own.get(), copy);
    *length = copy;
    return r;
  });
}

Ret KestlibPlugin::getControllerLog(const Addr& addr, EnumLogTypeRequest type, char** xml,
                                    unsigned long* xmlLength, char** csv, unsigned long* csvLength,
                                    bool localTime) {
  const char* trace = "Kestlib::getControllerLog(char **, ULONG*, char**, ULONG *)";
  bool wantXml = xml != nullptr && xmlLength != nullptr;
  bool wantCsv = csv != nullptr && csvLength != nullptr;
  if (wantXml && wantCsv && xml == csv) {
    FrameTrace scope(getKestlibType(), trace);
    Ret ret(0);
    badParameter(ret, "pXMLBuffer == pCSVBuffer");
    return ret;
  }
  return addressed(addr, trace, {"Adapter"}, [&](RaidObject* o, size_t) {
    std::unique_ptr<char[]> x, c;
    if (wantXml && !(x = zeroed(kTwoBufferSize))) {
      StorErrorPrintf(getKestlibType(), kBufferSource, __LINE__, "*** Resource Error: %s ***",
                      "pXMLBuffer = new char[buffSize]");
      return Ret(Ret::kResourceFailure);
    }
    if (wantCsv && !(c = zeroed(kTwoBufferSize))) {
      StorErrorPrintf(getKestlibType(), kBufferSource, __LINE__, "*** Resource Error: %s ***",
                      "pCSVBuffer = new char[buffSize]");
      return Ret(Ret::kResourceFailure);
    }
    unsigned long xl = kTwoBufferSize, cl = kTwoBufferSize;
    Ret r = static_cast<Adapter*>(o)->getControllerLog(type, x.get(), xl, c.get(), cl, localTime,
                                                       static_cast<EnumHardwareType>(kAllHardware));
    auto handOver = [&r](char** slot, unsigned long* len, std::unique_ptr<char[]>& buf,
                         unsigned long got) {
      delete[] * slot;
      if (r.GetReturnCode() != 0) {
        *slot = nullptr;
        *len = 0;
      } else {
        *slot = buf.release();
        *len = std::min(got, kTwoBufferSize);
      }
    };
    if (wantXml) handOver(xml, xmlLength, x, xl);
    if (wantCsv) handOver(csv, csvLength, c, cl);
    return r;
  });
}

Ret KestlibPlugin::getEvents(const Addr& addr, unsigned long first, char** xml) {
  return addressed(addr, "Kestlib::getEvents(char**)", {"Adapter"}, [&](RaidObject* o, size_t) {
    if (xml == nullptr) {
      Ret ret(0);
      badParameter(ret, "xmlINOUT == NULL");
      return ret;
    }
    std::string events;
    Ret r = static_cast<Adapter*>(o)->getEvents(first, events);
    if (r.GetReturnCode() != 0) return r;
    std::unique_ptr<char[]> text(new (std::nothrow) char[events.size() + 4]);
    if (!text) {
      StorErrorPrintf(getKestlibType(), kBufferSource, __LINE__, "*** Resource Error: %s ***",
                      "pBuffer = new char[xmlEvents.size()+4]");
      return Ret(Ret::kResourceFailure);
    }
    std::memcpy(text.get(), events.c_str(), events.size() + 1);
    delete[] * xml;
    *xml = text.release();
    return r;
  });
}

Ret KestlibPlugin::getTasks(const Addr& addr, char** xml) {
  FrameTrace scope(getKestlibType(), "Kestlib::getTasks(char**)");
  Ret ret(0);
  try {
    ProgressCollection tasks;
    ret = getTasks(addr, tasks);
    std::string text = "<ProgressCollection>\n";
    if (ret.GetReturnCode() == 0 && tasks.getProgressCount() > 0) text += tasks.toXML();
    text += "\n</ProgressCollection>";
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    delete[] * xml;
    *xml = copy.release();
    Notify(0, static_cast<EnumCodeCovered>(kMarkerEnd));
  } catch (...) {
    exceptionCaught(ret);
  }
  return ret;
}

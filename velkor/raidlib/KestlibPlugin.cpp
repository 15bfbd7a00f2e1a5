#include "velkor/raidlib/KestlibPlugin.h"

#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/System.h"
#include "velkor/support/StorDebug.h"

namespace {
constexpr const char* kMethodsSource = "RaidLib/KestlibMethods";
constexpr uint64_t kPluginTraceMask = 0x4020;
constexpr uint64_t kFrameTraceMask = 0x20;
}  // namespace

FrameTrace::FrameTrace(int type, const char* text)
    : tracer_(new StorDebugTracer(type, kFrameTraceMask, text)) {}

FrameTrace::~FrameTrace() { delete static_cast<StorDebugTracer*>(tracer_); }

KestlibPlugin::KestlibPlugin(EnumKestlibType type) : Kestlib(type) {
  StorDebugTracer tracer(type, kPluginTraceMask, "KestlibPlugin::KestlibPlugin()");
}

KestlibPlugin::~KestlibPlugin() {
  StorDebugTracer tracer(getKestlibType(), kPluginTraceMask, "KestlibPlugin::~KestlibPlugin()");
}

Ret KestlibPlugin::getSystemConfigWithProxy(System* proxy, Kestlib* library) {
  StorDebugTracer tracer(getKestlibType(), 0x20, "KestlibPlugin::getSystemConfigWithProxy()");
  Ret ret(0);
  SystemPtr fresh;
  try {
    fresh.reset(newSystem());
  } catch (...) {
    fresh.reset();
  }
  if (!fresh) {
    ret.returnCode = Ret::kResourceFailure;
    StorErrorPrintf(getKestlibType(), "RaidLib/KestlibPlugin", __LINE__,
                    "*** Resource Error: %s ***", "pNewSystem = newSystem()");
    return ret;
  }
  try {
    fresh->setProxySystem(proxy);
    fresh->buildChildren(library, ret, static_cast<EnumGetSystemConfigType>(kConfigEverything));
    setCurrentSystem(fresh.release());
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(getKestlibType(), "RaidLib/KestlibPlugin", __LINE__,
                    "*** Exception Caught ***");
  }
  return ret;
}

bool KestlibPlugin::enterFrame(Ret& ret) {
  if (getCurrentSystem() == nullptr) {
    ret.returnCode = Ret::kParameterCheck;
    ret.signedReturnValue = 0;
    StorErrorPrintf(getKestlibType(), kMethodsSource, __LINE__,
                    "*** Bad Parameter: curSystem==NULL ***");
    return false;
  }
  Notify(0, static_cast<EnumCodeCovered>(kMarkerStart));
  return true;
}

RaidObject* KestlibPlugin::findObject(const Addr& addr, Ret& ret) {
  RaidObject* object = getCurrentSystem()->getChild(addr, true);
  if (object == nullptr) {
    ret.returnCode = Ret::kObjectNotFound;
    StorErrorPrintf(
        getKestlibType(), kMethodsSource, __LINE__,
        "*** Object Not Found (adapterID=0x%08x, channelID=0x%08x, deviceID=0x%08x, "
        "logicalDriveID=0x%08x, arrayID=0x%08x) ***",
        static_cast<unsigned>(addr.getAdapterID()), static_cast<unsigned>(addr.getChannelID()),
        static_cast<unsigned>(addr.getDeviceID()), static_cast<unsigned>(addr.getLogicalDriveID()),
        static_cast<unsigned>(addr.getArrayID()));
  }
  return object;
}

void KestlibPlugin::badParameter(Ret& ret, const char* reason) {
  ret.returnCode = Ret::kParameterCheck;
  ret.signedReturnValue = 0;
  StorErrorPrintf(getKestlibType(), kMethodsSource, __LINE__,
                  "*** Bad Parameter: %s, paramValue=%d ***", reason, 0);
}

void KestlibPlugin::wrongClass(Ret& ret) {
  badParameter(ret, "addrIN identified invalid object type");
}

void KestlibPlugin::exceptionCaught(Ret& ret) {
  ret.returnCode = Ret::kException;
  StorErrorPrintf(getKestlibType(), kMethodsSource, __LINE__, "*** Exception Caught ***");
}

Ret KestlibPlugin::setLogicalDriveName(const Addr& addr, const char* name) {
  return addressed(
      addr, "Kestlib::setLogicalDriveName()", {"LogicalDrive"},
      [name](RaidObject* o, size_t) { return static_cast<LogicalDrive*>(o)->setName(name); });
}

Ret KestlibPlugin::setITNexusLossTime(const Addr& addr, unsigned short time) {
  return addressed(addr, "Kestlib::setITNexusLossTime()", {"PhysicalDevice", "Adapter"},
                   [time](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<PhysicalDevice*>(o)->setITNexusLossTime(time);
                     Ret result(0);
                     auto* adapter = static_cast<Adapter*>(o);
                     for (size_t i = 0; RaidObject* d = adapter->getPhysicalDevice(i); ++i) {
                       Ret r = static_cast<PhysicalDevice*>(d)->setITNexusLossTime(time);
                       if (r != Ret(0)) result = r;
                     }
                     return result;
                   });
}

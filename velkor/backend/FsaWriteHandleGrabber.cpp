#include "velkor/backend/FsaWriteHandleGrabber.h"

#include "velkor/backend/VelkAdapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/support/StorDebug.h"

namespace {

Adapter* controllerOf(const RaidObject* o) {
  if (o == nullptr) return nullptr;
  if (o->isInstanceOf("Adapter")) return const_cast<Adapter*>(static_cast<const Adapter*>(o));
  if (o->isInstanceOf("Array")) return static_cast<const Array*>(o)->getAdapter();
  if (o->isInstanceOf("Channel")) return static_cast<const Channel*>(o)->getAdapter();
  if (o->isInstanceOf("LogicalDrive")) return static_cast<const LogicalDrive*>(o)->getAdapter();
  if (o->isInstanceOf("PhysicalDevice")) {
    const Channel* channel = static_cast<const PhysicalDevice*>(o)->getChannel();
    return channel != nullptr ? channel->getAdapter() : nullptr;
  }
  return nullptr;
}

}  // namespace

FsaWriteHandleGrabber::FsaWriteHandleGrabber(const RaidObject* object, Ret* ret) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20,
                        "FsaWriteHandleGrabber::FsaWriteHandleGrabber(const RaidObject * "
                        "pRaidObject, Ret *pRetOUT)");
  Adapter* adapter = controllerOf(object);
  if (adapter == nullptr || !adapter->isInstanceOf("VelkAdapter")) return;
  auto* velk = static_cast<VelkAdapter*>(adapter);
  if (velk->line() == nullptr) return;
  handle_ = velk->line()->openWriteHandle(*velk, ret);
  if (handle_ != nullptr) line_ = velk->line();
}

FsaWriteHandleGrabber::~FsaWriteHandleGrabber() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "FsaWriteHandleGrabber::~FsaWriteHandleGrabber()");
  if (handle_ != nullptr && line_ != nullptr) line_->closeWriteHandle(handle_);
}

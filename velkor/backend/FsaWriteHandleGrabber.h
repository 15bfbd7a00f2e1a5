// A read-write handle of the first-family controller that owns a model
// object, held for one back-end operation and closed when the scope ends.
#pragma once

class AdapterLine;
class RaidObject;
class Ret;

class FsaWriteHandleGrabber {
 public:
  // Callers test handle() before use; a null handle means the controller
  // could not be opened for writing, which they answer as busy (-6). The
  // controller is the object itself (an Adapter), the controller of an
  // Array, Channel or LogicalDrive, or that of a PhysicalDevice's channel.
  explicit FsaWriteHandleGrabber(const RaidObject* object, Ret* ret = nullptr);
  FsaWriteHandleGrabber(const FsaWriteHandleGrabber&) = delete;
  FsaWriteHandleGrabber& operator=(const FsaWriteHandleGrabber&) = delete;
  ~FsaWriteHandleGrabber();

  void* handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
  AdapterLine* line_ = nullptr;
};

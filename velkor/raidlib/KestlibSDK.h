// A handle for programs that use the storage library on their own: it owns
// one library object for its lifetime.
#pragma once

#include <memory>

#include "velkor/raidlib/VelkLib.h"

namespace velkSDK {

class KestlibSDK {
 public:
  KestlibSDK() : lib_(std::make_unique<VelkLib>()) {}
  KestlibPlugin* getLibHandle() const { return lib_.get(); }

 private:
  std::unique_ptr<VelkLib> lib_;
};

}  // namespace velkSDK

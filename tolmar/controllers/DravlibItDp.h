// The data provider that carries requests to the HBA controller library, one
// per library variant (IT for type 15, IR3 for type 16).
#pragma once

#include <cstdint>
#include <string>

#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"

namespace tolmar {

// A library variant's command entry.
using DravlibEntry = uint32_t (*)(DravlibRequest* request);

// The library variants present in this program; none until one registers
// (the library itself, or the emulated machine's stand-in).
void setDravlibEntries(DravlibEntry it, DravlibEntry ir3);
DravlibEntry dravlibEntryIT();
DravlibEntry dravlibEntryIR3();

class DravlibItDp : public DataProvider {
 public:
  // The provider of the variant for the controller type (15 IT, 16 IR3),
  // initialising the library on first use; nullptr when the HBA library is
  // switched off, cannot be initialised, or for any other type.
  static DravlibItDp* getInstance(uint32_t type);
  // Forgets both providers (program end, tests).
  static void releaseInstances();
  // As a fresh process: no provider, no variant initialised, the variants
  // present in this program.
  static void resetState();

  explicit DravlibItDp(const std::string& libraryName);

  int32_t process(DpParams* params) override;
  bool supportsKind(uint32_t kind) override { return kind == kParamDravlib; }
  uint32_t processLibCommand(DravlibRequest* request);
  bool isInitialized() const { return initialized_; }
  void setEnclCtrlId(uint32_t id) { enclCtrlId_ = id; }

 private:
  DravlibEntry entry_ = nullptr;
  uint32_t enclCtrlId_ = 0;
  bool initialized_ = true;
};

}  // namespace tolmar

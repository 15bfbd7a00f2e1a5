#include "tolmar/controllers/DravlibItDp.h"

#include <memory>

#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/Log.h"

// The emulated machine's stand-in for the library, when it is linked in.
extern "C" uint32_t emulatedHbaLibraryIT(void* request) __attribute__((weak));
extern "C" uint32_t emulatedHbaLibraryIR3(void* request) __attribute__((weak));

namespace tolmar {

namespace {
uint32_t standInIT(DravlibRequest* r) { return emulatedHbaLibraryIT(r->raw); }
uint32_t standInIR3(DravlibRequest* r) { return emulatedHbaLibraryIR3(r->raw); }

struct DravlibState {
  DravlibEntry it = emulatedHbaLibraryIT != nullptr ? &standInIT : nullptr;
  DravlibEntry ir3 = emulatedHbaLibraryIR3 != nullptr ? &standInIR3 : nullptr;
  std::unique_ptr<DravlibItDp> itProvider;
  std::unique_ptr<DravlibItDp> ir3Provider;
  bool itInitialized = false;
  bool ir3Initialized = false;
};
DravlibState& dravlibState() {
  static DravlibState s;
  return s;
}
}  // namespace

void setDravlibEntries(DravlibEntry it, DravlibEntry ir3) {
  dravlibState().it = it;
  dravlibState().ir3 = ir3;
}
DravlibEntry dravlibEntryIT() { return dravlibState().it; }
DravlibEntry dravlibEntryIR3() { return dravlibState().ir3; }

DravlibItDp* DravlibItDp::getInstance(uint32_t type) {
  if (hbaLibraryOff) return nullptr;
  DravlibState& s = dravlibState();
  if (type == kCtrlTypeHbaIr3) {
    if (!s.ir3Provider) {
      s.ir3Provider = std::make_unique<DravlibItDp>("dravlibir-3");
      if (!s.ir3Initialized) s.ir3Provider.reset();
    }
    return s.ir3Provider.get();
  }
  if (type == kCtrlTypeHbaIt) {
    if (!s.itProvider) {
      s.itProvider = std::make_unique<DravlibItDp>("dravlibit");
      if (!s.itInitialized) s.itProvider.reset();
    }
    return s.itProvider.get();
  }
  return nullptr;
}

void DravlibItDp::releaseInstances() {
  dravlibState().itProvider.reset();
  dravlibState().ir3Provider.reset();
}

void DravlibItDp::resetState() { dravlibState() = DravlibState{}; }

DravlibItDp::DravlibItDp(const std::string& libraryName) {
  if (libraryName == "dravlibir-3") entry_ = dravlibState().ir3;
  if (libraryName == "dravlibit") entry_ = dravlibState().it;
  uint8_t data[260] = {};
  DravlibRequest init;
  init.setCmdType(DV_SYSTEM_CMD_TYPE);
  init.setCmd(DV_SYS_INIT);
  init.setByte2(1);
  init.setData(data, sizeof data);
  if (processLibCommand(&init) != 0) {
    initialized_ = false;
  } else if (libraryName == "dravlibit") {
    dravlibState().itInitialized = true;
  } else if (libraryName == "dravlibir-3") {
    dravlibState().ir3Initialized = true;
  }
}

int32_t DravlibItDp::process(DpParams* params) {
  if (entry_ == nullptr || !initialized_ || params == nullptr) return -1;
  if (params->getKind() != kParamDravlib) return -1;
  DravlibRequest* req = static_cast<DravlibItDpParams*>(params)->getRequest();
  if (req == nullptr) return -1;
  if (req->cmdType() == 11) req->setCtrlId(enclCtrlId_);
  return static_cast<int32_t>(processLibCommand(req));
}

uint32_t DravlibItDp::processLibCommand(DravlibRequest* request) {
  if (entry_ == nullptr) return 1;
  ctlLog(1, "DravlibItDp::processLibCommand DV request sent");
  uint32_t rc = entry_(request);
  ctlLog(1, "DravlibItDp::processLibCommand DV responded with retcode=%d", static_cast<int>(rc));
  return rc;
}

}  // namespace tolmar

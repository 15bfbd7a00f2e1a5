// The system build and the controller count: the first family's adapters
// enumerated, numbered after the second line's controllers and made into
// controller objects.
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/system/VelkSystem.h"
#include "velkor/fsa/adapter/AdapterEnum.h"
#include "velkor/support/StorDebug.h"

namespace {

// Adapters whose model text contains one of these are controllers of the
// second line seen through the first family's driver: that line lists them.
const char* const kSkippedFsaModelNames[] = {
    "Brund 3100", "Brund 3200", "Brund 3300", "Melro 2100", "Melro 2200",
};

constexpr int kFsaFound = 1;
constexpr int kFsaNoAdapter = 3;
constexpr EnumGetSystemConfigType kReadWithChildren = static_cast<EnumGetSystemConfigType>(5);
constexpr int kControllerInaccessible = 5;
constexpr int kMarkerBeforeEnumeration = 7;
constexpr int kMarkerAfterEnumeration = 8;

std::string modelText(const _tagFSA_ADAPTER_ENUM_INFO& record) {
  std::string text;
  for (size_t i = 0; i < 21 && record.adapterTypeText[i] != 0; ++i) {
    const auto c = static_cast<uint32_t>(record.adapterTypeText[i]);
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return text;
}

bool isSkippedModel(const _tagFSA_ADAPTER_ENUM_INFO& record) {
  const std::string model = modelText(record);
  for (const char* name : kSkippedFsaModelNames) {
    if (model.find(name) != std::string::npos) return true;
  }
  return false;
}

void fsaApiError(Ret& ret, const char* call, int status, int line) {
  ret.returnCode = Ret::kApiFailure;
  ret.apiReturnCode = status;
  VelkErrorPrintf(__FILE__, line, "*** FSA API Error: %s fsaStatus=%d ***", call, status);
}

}  // namespace

bool VelkSystem::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "VelkSystem") == 0) return true;
  return System::isInstanceOf(className);
}

void VelkSystem::descendantAdded(RaidObject* descendant) {
  System::descendantAdded(descendant);
  if (descendant != nullptr && descendant->isInstanceOf("VelkAdapter")) {
    velkAdapters_.push_back(static_cast<VelkAdapter*>(descendant));
  }
}

VelkAdapter* VelkSystem::getVelkAdapter(uint64_t position) const {
  return position < velkAdapters_.size() ? velkAdapters_[position] : nullptr;
}

int VelkSystem::fsaCountAdapterCallback(int status, _tagFSA_ADAPTER_ENUM_INFO*, void* context) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::fsaCountAdapterCallback()");
  if (status == kFsaFound && context != nullptr) ++*static_cast<uint64_t*>(context);
  return 1;
}

int VelkSystem::fsaEnumAdapterCallback(int status, _tagFSA_ADAPTER_ENUM_INFO* record, void* context) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::fsaEnumAdapterCallback()");
  if (status == kFsaFound && record != nullptr && context != nullptr) {
    static_cast<std::vector<_tagFSA_ADAPTER_ENUM_INFO>*>(context)->push_back(*record);
  }
  return 1;
}

int VelkSystem::getControllerCount(Kestlib*, Ret& ret, bool performDiscoverArrayControllers) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::getControllerCount()");
  try {
    ret.returnCode = Ret::kSuccess;
    Ret library(0);
    const uint64_t libraryCount = getVantleControllerCount(library, performDiscoverArrayControllers);
    uint64_t fsaCount = 0;
    const int status = FsaEnumAdaptersA(nullptr, "", &fsaCount,
                                        &fsaCountAdapterCallback);
    Ret fsa(0);
    if (status == kFsaFound || status == kFsaAllAdaptersIterated || status == kFsaBrundController) {
    } else if (status == kFsaNoAdapter) {
      if (libraryCount == 0) fsaApiError(fsa, "FsaEnumAdapters()", status, __LINE__);
    } else {
      fsaApiError(fsa, "FsaEnumAdapters()", status, __LINE__);
    }
    if (fsa.returnCode != Ret::kSuccess) {
      ret.returnCode = Ret::kPartialFailure;
      ret.apiReturnCode = fsa.apiReturnCode;
    }
    return static_cast<int>(libraryCount + fsaCount);
  } catch (const std::exception&) {
    ret.returnCode = Ret::kException;
    VelkErrorPrintf(__FILE__, __LINE__, "*** Exception Caught ***");
    return 0;
  }
}

void VelkSystem::buildChildren(Kestlib* library, Ret& ret, EnumGetSystemConfigType type) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::buildChildren(Ret & retOUT)");
  if (library != nullptr) kestlibObject_ = library;
  buildBothLines(ret, type, nullptr);
}

void VelkSystem::buildChildrenForSingleAdapter(Kestlib* library, unsigned long index, Ret& ret,
                                               EnumGetSystemConfigType type) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20,
                        "VelkSystem::buildChildrenForSingleAdapter(Kestlib *pKestlibIN, ULONG indexIN, Ret & "
                        "retOUT, EnumGetSystemConfigType getSystemConfigTypeIN)");
  if (library != nullptr) kestlibObject_ = library;
  buildBothLines(ret, type, &index);
}

void VelkSystem::buildBothLines(Ret& ret, EnumGetSystemConfigType type, const unsigned long* single) {
  try {
    // The second line's controllers come first and take the numbers from 0.
    unsigned long libraryCount = 0;
    const Ret library = vantleArrayBuild(libraryCount, single != nullptr, single != nullptr ? *single : 0, type);
    if (library.returnCode != Ret::kSuccess)
      VelkErrorPrintf(__FILE__, __LINE__, "vantleArrayBuild not successful %d %d", library.returnCode,
                      library.apiReturnCode);
    buildFsaAdapters(ret, type, libraryCount, single);
  } catch (const std::exception&) {
    ret.returnCode = Ret::kException;
    VelkErrorPrintf(__FILE__, __LINE__, "*** Exception Caught ***");
  }
}

void VelkSystem::buildFsaAdapters(Ret& ret, EnumGetSystemConfigType type, uint64_t libraryCount,
                                  const unsigned long* single) {
  std::vector<_tagFSA_ADAPTER_ENUM_INFO> records;
  notify(0, kMarkerBeforeEnumeration);
  const int status = FsaEnumAdaptersA(nullptr, "", &records,
                                      &fsaEnumAdapterCallback);
  if (status == kFsaNoAdapter || status == kFsaBrundController) {
    if (libraryCount == 0) fsaApiError(ret, "FsaEnumAdapters", status, __LINE__);
  } else if (status != kFsaFound && status != kFsaAllAdaptersIterated) {
    // A failed enumeration is a failure even though the adapters it
    // reported are still built.
    fsaApiError(ret, "FsaEnumAdapters", status, __LINE__);
  }

  notify(0, kMarkerAfterEnumeration);

  uint64_t number = libraryCount;
  // The single build of a library controller's number is done already.
  bool builtOne = single != nullptr && *single < libraryCount;
  for (const _tagFSA_ADAPTER_ENUM_INFO& record : records) {
    // A skipped model takes no number, in the single build as in the full
    // one, so that both give a controller the same number.
    if (isSkippedModel(record)) continue;
    if (single != nullptr && number != *single) {
      ++number;
      continue;
    }
    bool built = false;
    if (!buildFsaAdapter(record, number, libraryCount, type, ret, built)) return;
    ++number;
    if (single != nullptr && built) {
      builtOne = true;
      break;
    }
  }
  // A number that no adapter takes is refused, also when the count admitted
  // it (it counts adapters of skipped models and inaccessible ones).
  if (single != nullptr && !builtOne) {
    ret.returnCode = Ret::kParameterCheck;
    ret.signedReturnValue = static_cast<int32_t>(*single);
    VelkErrorPrintf(__FILE__, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                    "buildChildrenForSingleAdapter(Kestlib *pKestlibIN, ULONG indexIN, Ret & retOUT) - invalid "
                    "indexIN specified",
                    static_cast<int>(*single));
  }
}

bool VelkSystem::buildFsaAdapter(const _tagFSA_ADAPTER_ENUM_INFO& record, uint64_t number, uint64_t libraryCount,
                                 EnumGetSystemConfigType type, Ret& ret, bool& built) {
  // Handing an open handle over from the previous system's controller needs
  // that system, which the storage library does not pass to the build yet:
  // every adapter is opened afresh.
  VelkTracePrintf("Did not find cached adapter object to reuse for serial number:0x%x 0x%x 0x%x",
                  record.serialNumber[0], record.serialNumber[1], record.manufacturingWord);
  std::unique_ptr<VelkAdapter> adapter;
  // The open reports into its own result first: an adapter that is then
  // left out must not leave its failure in the build's result.
  Ret opened = ret;
  try {
    FsaOpenSettings settings;
    settings.libraryPresent = kestlibObject_ != nullptr;
    settings.eventThreadDisabled = fsaEventThreadDisabled_;
    adapter = FsaAdapterLine::create(record, this, number, nullptr, settings, &opened);
  } catch (const std::exception&) {
    adapter.reset();
  }
  if (!adapter) {
    ret.returnCode = Ret::kResourceFailure;
    VelkErrorPrintf(__FILE__, __LINE__, "*** Resource Error: %s ***",
                    "new VelkAdapter(&(*it), this, iAdapter, &retOUT)");
    return false;
  }
  try {
    // An inaccessible adapter is left out when the second line found
    // controllers; its number stays used.
    if (static_cast<int>(adapter->getAdapterStatus()) == kControllerInaccessible && libraryCount != 0) return true;
    ret = opened;
    adapter->setProgressSink(progress_);
    VelkAdapter* added = adapter.release();
    addChild(added);
    built = true;
    if (type == kReadWithChildren) added->buildChildren(ret);
  } catch (const std::exception&) {
    // The build goes on with the next adapter.
  }
  return true;
}

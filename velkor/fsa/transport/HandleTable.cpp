#include "velkor/fsa/transport/HandleTable.h"

#include <mutex>
#include <new>
#include <vector>

#include "velkor/fsa/transport/Trace.h"

namespace {

struct HandleEntry {
  uint64_t handle;
  std::unique_ptr<FSAAPI_CONTEXT> context;
};

struct HandleTableState {
  std::mutex utilAccessMutex;
  std::vector<HandleEntry> pHandleTable;  // entries in use
  uint64_t nextHandleToUse = kFsaFirstHandle;
};

HandleTableState& table() {
  static HandleTableState t;
  return t;
}

}  // namespace

FsaHandle UtilCreateHandle(std::unique_ptr<FSAAPI_CONTEXT> context) {
  if (!context) return nullptr;
  HandleTableState& t = table();
  std::lock_guard<std::mutex> g(t.utilAccessMutex);
  try {
    if (t.pHandleTable.size() == t.pHandleTable.capacity()) {
      t.pHandleTable.reserve(t.pHandleTable.size() + 10);
    }
    const uint64_t value = t.nextHandleToUse;
    context->handle = fsaHandleFromValue(value);
    t.pHandleTable.push_back(HandleEntry{value, std::move(context)});
    ++t.nextHandleToUse;
    return fsaHandleFromValue(value);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

FSAAPI_CONTEXT* UtilGetContextFromHandle(FsaHandle handle) {
  HandleTableState& t = table();
  std::lock_guard<std::mutex> g(t.utilAccessMutex);
  const uint64_t value = fsaHandleValue(handle);
  FSAAPI_CONTEXT* found = nullptr;
  for (const HandleEntry& e : t.pHandleTable) {
    if (e.handle == value) found = e.context.get();  // the last one would win
  }
  return found;
}

void UtilDeleteHandle(FsaHandle handle) {
  std::unique_ptr<FSAAPI_CONTEXT> doomed;
  {
    HandleTableState& t = table();
    std::lock_guard<std::mutex> g(t.utilAccessMutex);
    const uint64_t value = fsaHandleValue(handle);
    for (size_t i = 0; i < t.pHandleTable.size(); ++i) {
      if (t.pHandleTable[i].handle != value) continue;
      doomed = std::move(t.pHandleTable[i].context);
      // The last entry takes the freed slot.
      if (i + 1 != t.pHandleTable.size()) t.pHandleTable[i] = std::move(t.pHandleTable.back());
      t.pHandleTable.pop_back();
      break;
    }
  }
  // The context goes outside the table's lock.
}

int UtilFreeHandleResources() {
  std::vector<HandleEntry> doomed;
  {
    HandleTableState& t = table();
    std::lock_guard<std::mutex> g(t.utilAccessMutex);
    doomed.swap(t.pHandleTable);
    t.nextHandleToUse = kFsaFirstHandle;
  }
  return 1;
}

FSA_STATUS FsaGetHandleFromIndex(FsaHandle handle, unsigned index, FsaHandle* out) {
  FsaApiEntryExit trace("FsaGetHandleFromIndex");
  FSAAPI_CONTEXT* ctx = UtilGetContextFromHandle(handle);
  if (ctx == nullptr) return fsa_status::kInvalidHandle;
  if (index >= ctx->adapterListCount || index >= ctx->adapterList.size()) {
    if (out != nullptr) *out = nullptr;
    return fsa_status::kNoSuchController;
  }
  if (out != nullptr) *out = ctx->adapterList[index].handle;
  return 1;
}

FSA_STATUS FsaGetHandleFromSerial(FsaHandle handle, int serial, FsaHandle* out) {
  FsaApiEntryExit trace("FsaGetHandleFromSerial");
  FSAAPI_CONTEXT* ctx = UtilGetContextFromHandle(handle);
  if (ctx == nullptr) return fsa_status::kInvalidHandle;
  for (uint32_t i = 0; i < ctx->adapterListCount && i < ctx->adapterList.size(); ++i) {
    if (ctx->adapterList[i].serial0 == static_cast<uint32_t>(serial)) {
      if (out != nullptr) *out = ctx->adapterList[i].handle;
      return 1;
    }
  }
  if (out != nullptr) *out = nullptr;
  return fsa_status::kNoSuchController;
}

FSA_STATUS FsaGetIndexFromSerial(FsaHandle handle, int serial, int* out) {
  FsaApiEntryExit trace("FsaGetIndexFromSerial");
  FSAAPI_CONTEXT* ctx = UtilGetContextFromHandle(handle);
  if (ctx == nullptr) return fsa_status::kInvalidHandle;
  for (uint32_t i = 0; i < ctx->adapterListCount && i < ctx->adapterList.size(); ++i) {
    if (ctx->adapterList[i].serial0 == static_cast<uint32_t>(serial)) {
      if (out != nullptr) *out = static_cast<int>(i);
      return 1;
    }
  }
  if (out != nullptr) *out = 0;
  return fsa_status::kNoSuchController;
}

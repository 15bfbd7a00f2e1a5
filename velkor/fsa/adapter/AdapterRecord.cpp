#include "velkor/fsa/adapter/AdapterRecord.h"

#include <cstring>

#include "velkor/fsa/adapter/VelkIoConfig.h"
#include "velkor/fsa/containers/ConfigCache.h"

FsaAdapterRecord::FsaAdapterRecord() {
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  std::memset(static_cast<void*>(&raid6Options), 0, sizeof raid6Options);
}

FsaAdapterRecord::~FsaAdapterRecord() = default;

FsaAdapterRecord* findAdapterRecord(FSAAPI_CONTEXT& context) {
  return dynamic_cast<FsaAdapterRecord*>(context.adapterState.get());
}

FsaAdapterRecord& fsaAdapterRecord(FSAAPI_CONTEXT& context) {
  if (FsaAdapterRecord* record = findAdapterRecord(context)) return *record;
  context.adapterState = std::make_unique<FsaAdapterRecord>();
  return *findAdapterRecord(context);
}

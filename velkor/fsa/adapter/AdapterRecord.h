// What the adapter layer keeps per open context: the general-information
// record and the RAID-6 options, beside the transport's own members.
#pragma once

#include <memory>

#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/adapter/RaidLevels.h"
#include "velkor/fsa/transport/Context.h"

class FsaVelkIoAdapterConfig;
class ConfigCacheView;

class FsaAdapterRecord : public FsaAdapterState {
 public:
  FsaAdapterRecord();
  ~FsaAdapterRecord() override;

  FSA_GENERAL_INFO2 info;
  FSA_RAID6_OPTIONS raid6Options;
  // Whether a dynamic-properties reply was ever read (the context keeps the bytes).
  bool dynamicPropertiesRead = false;
  // The VelkIo configuration cache, made on first use.
  std::unique_ptr<FsaVelkIoAdapterConfig> velkIoConfig;
  // The container and device layers' view of that cache, lent to the
  // context's container state after every read of the cache.
  std::unique_ptr<ConfigCacheView> cacheView;
};

// The context's record, made when missing.
FsaAdapterRecord& fsaAdapterRecord(FSAAPI_CONTEXT& context);
// The record of a context that has one, else null.
FsaAdapterRecord* findAdapterRecord(FSAAPI_CONTEXT& context);

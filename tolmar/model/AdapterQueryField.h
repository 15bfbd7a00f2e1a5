// One field of a cached controller record, as the query list describes it.
#pragma once

#include <cstdint>

#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

enum class QueryRecord : uint8_t { Info, Prop, PropExt, Mfc, Bios };

enum QueryKind : uint8_t {
  kQPlain,
  kQInvert,      // a set bit reads 0, and 0 sets it
  kQNonZero,     // 1 when the field is not 0
  kQZeroIs16,    // 0 reads as 16
  kQWithProp,    // the properties record is loaded as well
  kQNoLoad,      // the cached record only; 0 when none is cached
  kQFresh,       // the cached record is dropped and read again
  kQFailStatus,  // a failed load answers the load's status
};

struct QueryLog {
  bool enter;
  uint8_t exit;  // 0 none, 1 "Exiting AdapterDataKfx::<name>", 2 the format with the answer
  const char* format;
};

struct AdapterDataKfx::QueryField {
  const char* name;
  QueryRecord record;
  uint16_t offset;
  uint8_t width;  // bytes: 1, 2 or 8
  uint8_t shift;
  uint32_t mask;  // 0: the whole width
  QueryKind kind;
  uint32_t fail;  // the answer of a result-returning query when the load fails
  QueryLog log;
};

#define QLOG_IO (QueryLog{true, 1, nullptr})
#define QLOG_IN (QueryLog{true, 0, nullptr})
#define QLOG_NO (QueryLog{false, 0, nullptr})
#define QLOG_VAL(fmt) (QueryLog{true, 2, fmt})

}  // namespace tolmar

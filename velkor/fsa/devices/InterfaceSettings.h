// Low-level interface settings: the DFE values of a SAS PHY or PCI lane
// (FIB 914), the PCI SerDes settings (FIB 919) and the OBSI out-of-band
// interface configuration (FIB 916). The caller's record is written only
// when the reply's status and echoes pass.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint16_t kFibDfe = 914;
inline constexpr uint16_t kFibObsi = 916;
inline constexpr uint16_t kFibSerdes = 919;

struct _DFE_RESP_STRUCT {
  uint8_t version = 0;
  uint8_t number = 0;
  uint32_t word = 0;
  std::array<uint8_t, 101> values{};
};
struct _SERDES_REQ_RESP_STRUCT {
  uint8_t version = 0;
  uint8_t lane = 0;
  uint32_t callerWord = 0;
  uint32_t selector = 0;
  uint64_t value = 0;
};
struct _OBSI_REQ_RESP_STRUCT {
  uint32_t selector = 0;
  std::array<uint8_t, 2> value{};
};

FSA_STATUS FsaGetPhySASDfeInfo(FsaHandle handle, uint32_t phy, _DFE_RESP_STRUCT* out);
FSA_STATUS FsaGetPhyPCIDfeInfo(FsaHandle handle, uint32_t lane, _DFE_RESP_STRUCT* out);
FSA_STATUS FsaGetPCISerdesInfo(FsaHandle handle, _SERDES_REQ_RESP_STRUCT* record);
FSA_STATUS FsaSetPCISerdesInfo(FsaHandle handle, _SERDES_REQ_RESP_STRUCT* record);
FSA_STATUS FsaGetObsiConfiguration(FsaHandle handle, _OBSI_REQ_RESP_STRUCT* record);
FSA_STATUS FsaSetObsiConfiguration(FsaHandle handle, _OBSI_REQ_RESP_STRUCT* record);

#include "velkor/fsa/devices/InterfaceSettings.h"

#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint16_t kInterfaceSize = 480;
constexpr uint32_t kInterfaceSasPhy = 1;
constexpr uint32_t kInterfacePciLane = 2;
constexpr uint32_t kSerdesGet = 1;
constexpr uint32_t kSerdesSet = 2;

FSA_STATUS dfe(FSAAPI_CONTEXT& c, uint32_t number, uint32_t interface, _DFE_RESP_STRUCT* out) {
  if (out == nullptr) return fsa_status::kBadParameter;
  Fib fib = Fib::request(kFibDfe, kInterfaceSize);
  fib.setDataU8(1, static_cast<uint8_t>(number));
  fib.setDataU32(4, interface);
  fib.setDataU32(8, 1);
  FsaInternalSendReceiveFib(&c, fib, 1);
  const uint32_t status = fib.dataU32(12);
  if (status == 3) return fsa_status::kBadParameter;
  if (status != 0) return 6;
  if (fib.dataU8(0) != 1) return 725;
  out->version = 1;
  out->number = fib.dataU8(1);
  out->word = fib.dataU32(8);
  fib.copyOut(kFibHeaderSize + 16, out->values.data(), out->values.size());
  return 1;
}

FSA_STATUS serdes(FSAAPI_CONTEXT& c, _SERDES_REQ_RESP_STRUCT* r, bool set) {
  if (r == nullptr) return fsa_status::kBadParameter;
  Fib fib = Fib::request(kFibSerdes, kInterfaceSize);
  fib.setDataU8(0, set ? r->version : 0);
  fib.setDataU8(1, r->lane);
  fib.setDataU32(4, set ? kSerdesSet : kSerdesGet);
  fib.setDataU32(8, r->selector);
  if (set) fib.setU64(kFibHeaderSize + 16, r->value);
  FsaInternalSendReceiveFib(&c, fib, 1);
  const uint32_t status = fib.dataU32(12);
  if (status == 3) return fsa_status::kBadParameter;
  if (status == 5) return 726;
  if (status != 0) return 6;
  if (fib.dataU32(8) != r->selector) return 728;
  if (fib.dataU8(1) != r->lane) return 729;
  if (set) return 1;
  if (fib.dataU8(0) != 1) return 727;
  r->version = 1;
  r->value = fib.u64(kFibHeaderSize + 16);
  return 1;
}

FSA_STATUS obsi(FSAAPI_CONTEXT& c, _OBSI_REQ_RESP_STRUCT* r, bool set) {
  if (r == nullptr) return fsa_status::kBadParameter;
  Fib fib = Fib::request(kFibObsi, kInterfaceSize);
  fib.setDataU32(0, r->selector);
  if (set) {
    fib.setDataU8(4, r->value[0]);
    fib.setDataU8(5, r->value[1]);
  }
  FsaInternalSendReceiveFib(&c, fib, 1);
  const uint32_t status = fib.dataU32(0);
  if (status == 2) return 732;
  if (status == 3) return 731;
  if (status != 0) return 6;
  if (!set) r->value = {fib.dataU8(4), fib.dataU8(5)};
  return 1;
}

}  // namespace

FSA_STATUS FsaGetPhySASDfeInfo(FsaHandle handle, uint32_t phy, _DFE_RESP_STRUCT* out) {
  return FsaRunPublic("FsaGetPhySASDfeInfo", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT& c) { return dfe(c, phy, kInterfaceSasPhy, out); });
}

FSA_STATUS FsaGetPhyPCIDfeInfo(FsaHandle handle, uint32_t lane, _DFE_RESP_STRUCT* out) {
  return FsaRunPublic("FsaGetPhyPCIDfeInfo", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT& c) { return dfe(c, lane, kInterfacePciLane, out); });
}

FSA_STATUS FsaGetPCISerdesInfo(FsaHandle handle, _SERDES_REQ_RESP_STRUCT* record) {
  return FsaRunPublic("FsaGetPCISerdesInfo", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT& c) { return serdes(c, record, false); });
}

FSA_STATUS FsaSetPCISerdesInfo(FsaHandle handle, _SERDES_REQ_RESP_STRUCT* record) {
  return FsaRunPublic("FsaSetPCISerdesInfo", handle, kFsaWriteAccess,
                      [&](FSAAPI_CONTEXT& c) { return serdes(c, record, true); });
}

FSA_STATUS FsaGetObsiConfiguration(FsaHandle handle, _OBSI_REQ_RESP_STRUCT* record) {
  return FsaRunPublic("FsaGetObsiConfig", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT& c) { return obsi(c, record, false); });
}

FSA_STATUS FsaSetObsiConfiguration(FsaHandle handle, _OBSI_REQ_RESP_STRUCT* record) {
  return FsaRunPublic("FsaSetObsiConfiguration", handle, kFsaWriteAccess,
                      [&](FSAAPI_CONTEXT& c) { return obsi(c, record, true); });
}

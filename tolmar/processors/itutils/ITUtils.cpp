#include "tolmar/processors/itutils/ITUtils.h"

#include <cstddef>
#include <cstring>

#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/infra/DebugLog.h"

namespace tolmar {

namespace {

constexpr uint32_t kCtrlInfoBytes = 2488;

const char* const kAsymNames[] = {"TPM_ALG_RSASSA_2048",         "TPM_ALG_RSAPSS_2048",
                                  "TPM_ALG_RSASSA_3072",         "TPM_ALG_RSAPSS_3072",
                                  "TPM_ALG_ECDSA_ECC_NIST_P256", "TPM_ALG_RSASSA_4096",
                                  "TPM_ALG_RSAPSS_4096",         "TPM_ALG_ECDSA_ECC_NIST_P384",
                                  "TPM_ALG_ECDSA_ECC_NIST_P521", "Unknown"};
const char* const kHashNames[] = {"TPM_ALG_SHA_256",  "TPM_ALG_SHA_384",  "TPM_ALG_SHA_512",
                                  "TPM_ALG_SHA3_256", "TPM_ALG_SHA3_384", "TPM_ALG_SHA3_512",
                                  "Unknown",          "Unknown"};
const char* const kSigningNames[] = {"TPM_ALG_RSASSA_2048", "TPM_ALG_SHA_256",  "TPM_ALG_SHA_384",
                                     "TPM_ALG_SHA_512",     "TPM_ALG_SHA3_256", "TPM_ALG_SHA3_384",
                                     "TPM_ALG_SHA3_512",    "Unknown"};

template <size_t N>
std::string namesOf(uint32_t mask, const char* const (&names)[N]) {
  std::string out;
  for (size_t bit = 0; bit < N; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    if (!out.empty()) out += ", ";
    out += names[bit];
  }
  return out;
}

}  // namespace

int32_t ITUtils::getDvCtrlInfo(uint32_t type, uint32_t libCtrlId, uint8_t* buffer) {
  logDebugMessage(3, "Entering ITUtils::getDvCtrlInfo");
  DravlibItDp* provider = DravlibItDp::getInstance(type);
  if (provider == nullptr) return -1;
  std::memset(buffer, 0, kCtrlInfoBytes);
  DravlibRequest request;
  request.setCmdType(DV_CTRL_CMD_TYPE);
  request.setCmd(DV_GET_CTRL_INFO);
  request.setCtrlId(libCtrlId);
  request.setData(buffer, kCtrlInfoBytes);
  const auto code = static_cast<int32_t>(provider->processLibCommand(&request));
  logDebugMessage(3, "Exiting ITUtils::getDvCtrlInfo");
  return code;
}

std::string ITUtils::getAsymAlgoString(uint32_t mask) { return namesOf(mask, kAsymNames); }
std::string ITUtils::getHashAlgoString(uint32_t mask) { return namesOf(mask, kHashNames); }
std::string ITUtils::getSigningAlgoString(uint8_t mask) { return namesOf(mask, kSigningNames); }

}  // namespace tolmar

#include "velkor/tavor/common/TeeOutputStream.h"

namespace Common {

void TeeOutputStream::ConsoleContentsAvailableCallbackFunction(void* context, const char* data,
                                                               uint64_t length) {
  auto* tee = static_cast<TeeOutputStream*>(context);
  if (tee == nullptr || data == nullptr) return;
  // The console stream writes straight to the descriptor: nothing stays
  // buffered.
  if (tee->console_) OutputStreamToConsole().Accept(data, length);
  for (auto it = tee->streams_.begin(); it != tee->streams_.end(); ++it)
    if (*it) (*it)->Accept(data, length);
}

}  // namespace Common

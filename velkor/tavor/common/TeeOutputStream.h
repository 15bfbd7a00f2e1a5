// Console output handed on: copied to standard output when the console flag
// is set, then to every stream of the tee's list, in list order.
#pragma once

#include <cstdint>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/common/SharedPtr.h"

namespace Common {

class TeeOutputStream {
 public:
  explicit TeeOutputStream(bool console = false) : console_(console) {}

  void setConsole(bool console) { console_ = console; }
  bool console() const { return console_; }
  void add(const shared_ptr<OutputStream>& stream) { streams_.push_back(stream); }

  // The callback a console source calls with its tee (the untyped context
  // it was given), the data and its length in bytes.
  static void ConsoleContentsAvailableCallbackFunction(void* tee, const char* data,
                                                       uint64_t length);

 private:
  bool console_;
  list<shared_ptr<OutputStream>> streams_;
};

}  // namespace Common

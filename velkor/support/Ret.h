// The result record of every operation of the storage library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class Ret {
 public:
  // Library return codes.
  static constexpr int32_t kSuccess = 0;
  static constexpr int32_t kNotSupported = -1;
  static constexpr int32_t kParameterCheck = -2;
  static constexpr int32_t kResourceFailure = -3;
  static constexpr int32_t kIoctlFailure = -4;
  static constexpr int32_t kApiFailure = -5;
  static constexpr int32_t kBusy = -6;
  static constexpr int32_t kTimedOut = -7;
  static constexpr int32_t kParameterLimit = -8;
  static constexpr int32_t kGeneralFailure = -9;
  static constexpr int32_t kMoreInfo = -10;
  static constexpr int32_t kUninitialized = -11;
  static constexpr int32_t kObjectNotFound = -12;
  static constexpr int32_t kException = -13;
  static constexpr int32_t kOutputOverflow = -14;
  static constexpr int32_t kDebugOverflow = -15;
  static constexpr int32_t kInvalidCommand = -16;
  static constexpr int32_t kErrorTunable = -23;
  static constexpr int32_t kArrayModification = -24;
  static constexpr int32_t kMultipleFailures = -26;
  static constexpr int32_t kParseError = -100;
  static constexpr int32_t kPartialFailure = -300;

  // The size of the buffer that callers of getErrorMessage provide.
  static constexpr size_t kMessageBufferSize = 1024;

  Ret() = default;
  Ret(int32_t code) : returnCode(code) {}  // NOLINT: implicit, as callers return codes
  Ret(const Ret&) = default;
  Ret& operator=(const Ret&) = default;
  ~Ret() = default;

  void clear();
  bool operator==(const Ret& other) const;
  bool operator!=(const Ret& other) const { return !(*this == other); }

  int32_t GetReturnCode() const { return returnCode; }
  int32_t GetAPIReturnCode() const { return apiReturnCode; }
  int32_t GetIOCTLReturnCode() const { return ioctlReturnCode; }
  int32_t GetRetryNumber() const { return retryNumber; }
  uint32_t GetUnsignedReturnValue() const { return unsignedReturnValue; }
  int32_t GetSignedReturnValue() const { return signedReturnValue; }
  int32_t getSenseDataError() const { return senseDataError; }
  int32_t getSenseKey() const { return senseKey; }
  int32_t getSenseCode() const { return senseCode; }
  int32_t getSenseCodeQualifier() const { return senseCodeQualifier; }

  // Prints the record to the stream; returns what the last write returns.
  int debug(FILE* out) const;

  // Writes the message text of the record into buffer (at most size bytes,
  // always NUL-terminated) and returns buffer.
  char* getErrorMessage(char* buffer, size_t size = kMessageBufferSize) const;

  int32_t returnCode = 0;
  int32_t apiReturnCode = 0;
  int32_t ioctlReturnCode = 0;
  int32_t retryNumber = 0;
  uint32_t unsignedReturnValue = 0;
  int32_t signedReturnValue = 0;
  int32_t senseDataError = 0;
  int32_t senseKey = 0;
  int32_t senseCode = 0;
  int32_t senseCodeQualifier = 0;
  int32_t detailValue1 = 0;
  int32_t detailValue2 = 0;
  int32_t detailValue3 = 0;
  std::vector<int32_t> itemCodes;
};

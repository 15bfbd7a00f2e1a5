// The receiver of the storage library's reports of where it is and how long
// that stretch of work may take; a watchdog thread reads the two values.
#pragma once

#include <cstdint>

#include "velkor/support/Enums.h"

class IObserver {
 public:
  virtual ~IObserver() = default;
  virtual void Update(int value, EnumCodeCovered marker) = 0;
};

class TimeOutObserver : public IObserver {
 public:
  TimeOutObserver(int value, EnumCodeCovered marker) : timeOutValue(value), codeCovered(marker) {}
  void Update(int value, EnumCodeCovered marker) override {
    timeOutValue = value;
    codeCovered = marker;
  }

  // Each field is read by another thread as one aligned 32-bit value.
  volatile int32_t timeOutValue;
  volatile EnumCodeCovered codeCovered;
};

// The local time of a tree-delta event, as text "YYYY:MM:DD:hh:mm:ss".
#pragma once

#include <ctime>
#include <string>

#include "velkor/tavor/common/Convertible.h"

namespace Common {

class time : public Convertible {
 public:
  // Now, on the machine's clock; all broken-down fields zero when the
  // local time cannot be had.
  time();
  explicit time(time_t seconds);
  std::string toString() const override;

 private:
  time_t seconds_;
  struct tm local_;
};

}  // namespace Common

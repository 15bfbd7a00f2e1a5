// One SAS expander seen through an SES enclosure, as the back end finds it.
#pragma once

#include <cstdint>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

struct _Expander_Info {
  uint32_t expanderIndex = 0;  // running number among the enclosure's expanders
  uint32_t channelID = 0x7FFFFFFF;
  uint32_t connectorID = 0x7FFFFFFF;
  uint32_t deviceID = 0x7FFFFFFF;
  char WWID[17] = {};  // the SAS address, 16 hexadecimal digits
  char vendor[9] = {};
  char product[17] = {};
  char revision[5] = {};
  uint32_t deviceNumber = 0x7FFFFFFF;
  Common::shared_ptr<Core::Device> device;
};

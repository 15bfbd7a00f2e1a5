#include "velkor/cli/base/Banner.h"

namespace velkor::cli {

const char* programBanner() {
  return "Velkor Storage Configuration Utility\n"
         "Version 1.0.0 (Build 1)\n"
         "Copyright (c) the Velkor developers\n"
         "All rights reserved.";
}

}  // namespace velkor::cli

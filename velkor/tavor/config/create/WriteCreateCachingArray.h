// Creates a caching array: an array creation whose caching-array flag is set.
#pragma once

#include "velkor/tavor/config/create/WriteCreateArray.h"

namespace Operations {

class WriteCreateCachingArray : public WriteCreateArray {
 public:
  WriteCreateCachingArray() { m_cachingArray = true; }

 protected:
  std::string nameImpl() const override;
};

}  // namespace Operations

// A small but complete configuration: two controllers (one of each line),
// SAS and SATA channels, drives with phys, an array holding two logical
// drives with their chunks, a dedicated spare, a connector with lanes.
#pragma once

#include <memory>

#include "ModelTestSupport.h"

namespace modeltest {

std::unique_ptr<TestSystem> buildFixtureTree();

}  // namespace modeltest

// The velkor tests' name for the one fake Os (tests/support/FakeOs.h): paths
// below /var/log/ and /tmp/ kept in a private directory, the virtual clock.
#pragma once

#include <string>
#include <utility>

#include "tests/support/FakeOs.h"

namespace testsupport {

class TestOs : public FakeOs {
 public:
  explicit TestOs(std::string root) : FakeOs(Options{.root = std::move(root)}) {}
};

// Installs a TestOs rooted at a directory and puts the previous Os back.
class ScopedTestOs : public ScopedFakeOs {
 public:
  explicit ScopedTestOs(const std::string& root) : ScopedFakeOs(std::make_unique<TestOs>(root)) {}
  TestOs& os() { return static_cast<TestOs&>(ScopedFakeOs::os()); }
};

}  // namespace testsupport

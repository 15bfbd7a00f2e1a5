// What the command catalogue reads of the discovered controllers: which
// controllers exist, their feature flags by name, and two settings. It is a
// view over the library's current tree, so that the visibility rules and the
// choice of usage text can be decided (and tested) without a library.
#pragma once

#include <string_view>
#include <vector>

namespace velkor::cli {

class ControllerFacts {
 public:
  virtual ~ControllerFacts() = default;
  // 0-based numbers of every controller of the tree.
  virtual std::vector<long> controllers() const = 0;
  virtual bool exists(long index) const = 0;
  // The value of a feature flag by its attribute name; 0 for a missing
  // controller or an unknown name.
  virtual int feature(long index, std::string_view name) const = 0;
  // The controller's connectors support one connector mode only.
  virtual bool connectorHasOneMode(long index) const = 0;
  // Online firmware activation is enabled on the controller.
  virtual bool ofaEnabled(long index) const = 0;
};

}  // namespace velkor::cli

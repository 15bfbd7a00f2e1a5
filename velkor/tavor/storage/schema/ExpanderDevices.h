// The expander and the external array controller below an array controller:
// BMIC commands go up to the controller, SCSI commands to their own node;
// both are known by their handle and numbered by their BMIC index.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class Expander;
using VisitorExpander = VisitorOf<Expander>;

class Expander : public Frame<Expander>,
                 public BMICForwardDevice,
                 public ConcreteSCSIDevice,
                 public Core::DeviceOperationRegistry<Expander> {
 public:
  using Visitor = VisitorExpander;
  explicit Expander(const std::string& handle);
  uint16_t bmicIndex() const;
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override;
};

class ExternalArrayController;
using VisitorExternalArrayController = VisitorOf<ExternalArrayController>;

class ExternalArrayController : public Frame<ExternalArrayController>,
                                public BMICForwardDevice,
                                public ConcreteSCSIDevice,
                                public Core::DeviceOperationRegistry<ExternalArrayController> {
 public:
  using Visitor = VisitorExternalArrayController;
  explicit ExternalArrayController(const std::string& handle);
  uint16_t bmicIndex() const;
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override;
};

}  // namespace Schema

// The base of association operations: finds the candidate devices of one
// type below the root, asks a predicate for each (device, candidate) pair
// and records the accepted pairs in the associations of one or both sides.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Device.h"

namespace Core {

class DeviceAssociationPublisher {
 public:
  virtual ~DeviceAssociationPublisher() = default;
};

class DeviceAssociationOperation : public DeviceOperation, public DeviceAssociationPublisher {
 public:
  class AssociationPredicate {
   public:
    // Bit 2: the device lists the candidate; bit 1: the candidate lists the
    // device.
    enum : int { CANDIDATE_LISTS_DEVICE = 1, DEVICE_LISTS_CANDIDATE = 2 };
    AssociationPredicate(const std::string& name, int directions)
        : name(name), directions(directions) {}
    virtual ~AssociationPredicate() = default;
    virtual bool operator()(Common::shared_ptr<Device> device,
                            Common::shared_ptr<Device> candidate) const = 0;

    std::string name;
    int directions;
  };
  using Predicates = List<const AssociationPredicate*>;

  explicit DeviceAssociationOperation(const std::string& candidateType)
      : DeviceOperation(7), candidateType_(candidateType) {}

  int buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate* predicate,
                       const std::string& type, Common::shared_ptr<Device> root);
  int buildAssociation(Common::shared_ptr<Device> device, const AssociationPredicate* predicate,
                       Common::shared_ptr<Device> root);
  int buildAssociations(Common::shared_ptr<Device> device, const Predicates& predicates,
                        Common::shared_ptr<Device> root);
  int DoBuild(Common::shared_ptr<Device> device, const AssociationPredicate* predicate,
              const std::string& type, Common::shared_ptr<Device> root);
  // Records the member in the owner's association of that name, once.
  static void AddAssociationFor(const std::string& name, Common::shared_ptr<Device> owner,
                                Common::shared_ptr<Device> member);

 protected:
  int eTypeImpl() const override { return ASSOCIATION; }

 private:
  static Common::shared_ptr<Device> findRoot(Common::shared_ptr<Device> device);
  // Asks the predicate for each candidate, in order, and records the links.
  static int applyPredicate(const Common::shared_ptr<Device>& device, const AssociationPredicate* predicate,
                            const DeviceList& candidates);

  std::string candidateType_;
};

}  // namespace Core

// The link rules of the association operations that need no firmware data:
// an array's data, spare and transient drives, a redundancy group's drives,
// a controller's unassigned drives and a remote volume's external
// controller. Each answers whether (source, candidate) are linked.
#pragma once

#include "velkor/tavor/core/DeviceAssociationOperation.h"

using AssociationPredicateBase = Core::DeviceAssociationOperation::AssociationPredicate;

// The drive's number is set in one of the array's drive maps.
class DataDrivePredicate : public AssociationPredicateBase {
 public:
  DataDrivePredicate() : AssociationPredicateBase("ASSOCIATION_DATA_DRIVE", 3) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};
class SpareDrivePredicate : public AssociationPredicateBase {
 public:
  SpareDrivePredicate() : AssociationPredicateBase("ASSOCIATION_SPARE_DRIVE", 3) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};
class TransientDataDrivePredicate : public AssociationPredicateBase {
 public:
  TransientDataDrivePredicate() : AssociationPredicateBase("ASSOCIATION_TRANSIENT_DATA_DRIVE", 3) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};

// The drive's number is in the group's member list; only the group lists.
class DataDriveParityGroupPredicate : public AssociationPredicateBase {
 public:
  DataDriveParityGroupPredicate() : AssociationPredicateBase("ASSOCIATION_DATA_DRIVE", 2) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};
class DataDriveMirrorGroupPredicate : public AssociationPredicateBase {
 public:
  DataDriveMirrorGroupPredicate() : AssociationPredicateBase("ASSOCIATION_DATA_DRIVE", 2) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};

// A drive of type unassigned; only the controller lists.
class ArrayControllerUnassignedDrivePredicate : public AssociationPredicateBase {
 public:
  ArrayControllerUnassignedDrivePredicate() : AssociationPredicateBase("ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE", 2) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};

// The same remote-enclosure box index text on both sides.
class RemoteVolumeExternalControllerPredicate : public AssociationPredicateBase {
 public:
  RemoteVolumeExternalControllerPredicate()
      : AssociationPredicateBase("ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER", 3) {}
  bool operator()(Common::shared_ptr<Core::Device> source, Common::shared_ptr<Core::Device> candidate) const override;
};

// Things around the controllers: the operating system's volumes, the server,
// remote volumes, and the redundancy groups of a logical drive.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class StorageVolume;
using VisitorStorageVolume = VisitorOf<StorageVolume>;

class StorageVolume : public Frame<StorageVolume>,
                      public ConcreteSCSIDevice,
                      public Core::DeviceOperationRegistry<StorageVolume> {
 public:
  using Visitor = VisitorStorageVolume;
  // An empty identifier falls back to "VSN_" and the trimmed serial number,
  // else "CHK_" and the CRC-32 of the handle.
  StorageVolume(const std::string& handle, const std::string& uniqueId, const std::string& model,
                const std::string& serial, const std::string& accessName);
  const std::string& uniqueIdentifier() const { return m_uniqueId; }
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override;

 private:
  std::string m_uniqueId, m_model, m_serial, m_accessName;
};

class Server;
using VisitorServer = VisitorOf<Server>;

class Server : public Frame<Server>, public Core::DeviceOperationRegistry<Server> {
 public:
  using Visitor = VisitorServer;
  Server();
  std::string UniqueID() const { return m_uniqueId; }
  void SetUniqueID(std::string id) { m_uniqueId = std::move(id); }
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override { return "SERVER:" + m_uniqueId; }

 private:
  std::string m_uniqueId;
};

class RemoteVolume;
using VisitorRemoteVolume = VisitorOf<RemoteVolume>;

class RemoteVolume : public Frame<RemoteVolume>, public Core::DeviceOperationRegistry<RemoteVolume> {
 public:
  using Visitor = VisitorRemoteVolume;
  RemoteVolume();
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override;
};

// The two redundancy groups differ only in type, number attribute and tag.
template <class X>
class GroupDevice : public Frame<X> {
 public:
  const Common::list<unsigned short>& groupList() const { return m_drives; }
  bool operator==(const Core::Device& other) const override;
  void UpdateWith(Common::shared_ptr<Core::Device> discovered) override;

 protected:
  GroupDevice(const char* type, const char* numberName, const char* tag, const unsigned char& number,
              const Common::list<unsigned short>& drives);
  std::string toStringImpl() const override;

 private:
  const char* m_type;
  const char* m_numberName;
  const char* m_tag;
  Common::list<unsigned short> m_drives;
};

class ParityGroup;
using VisitorParityGroup = VisitorOf<ParityGroup>;
class ParityGroup : public GroupDevice<ParityGroup>, public Core::DeviceOperationRegistry<ParityGroup> {
 public:
  using Visitor = VisitorParityGroup;
  ParityGroup(const unsigned char& number, const Common::list<unsigned short>& drives);
};

class MirrorGroup;
using VisitorMirrorGroup = VisitorOf<MirrorGroup>;
class MirrorGroup : public GroupDevice<MirrorGroup>, public Core::DeviceOperationRegistry<MirrorGroup> {
 public:
  using Visitor = VisitorMirrorGroup;
  MirrorGroup(const unsigned char& number, const Common::list<unsigned short>& drives);
};

}  // namespace Schema

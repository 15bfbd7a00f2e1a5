#include "velkor/tavor/storage/schema/VolumeDevices.h"

#include <zlib.h>

#include <cstdio>

#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace S = Interface::StorageMod;
using Interface::TAVORMod::Device::ATTR_NAME_TYPE;

namespace {

std::string volumeTrimmed(const std::string& text) {
  auto blank = [](char c) { return c == '\0' || c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string groupDecimal(unsigned long v) {
  char text[24];
  std::snprintf(text, sizeof text, "%lu", v);
  return text;
}

}  // namespace

StorageVolume::StorageVolume(const std::string& handle, const std::string& uniqueId, const std::string& model,
                             const std::string& serial, const std::string& accessName)
    : ConcreteSCSIDevice(handle), m_uniqueId(uniqueId), m_model(model), m_serial(serial), m_accessName(accessName) {
  namespace SV = S::StorageVolume;
  publishType(SV::ATTR_VALUE_TYPE_STORAGE_VOLUME);
  publish(SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, uniqueId);
  publish(SV::ATTR_NAME_VOLUME_MODEL, model);
  publish(SV::ATTR_NAME_VOLUME_SERIAL_NUMBER, serial);
  publish(SV::ATTR_NAME_DRIVE_ACCESS_NAME, accessName);
  if (m_uniqueId.empty()) {
    if (!serial.empty())
      m_uniqueId = "VSN_" + volumeTrimmed(serial);
    else
      m_uniqueId = "CHK_" + groupDecimal(static_cast<uint32_t>(
                                crc32(0, reinterpret_cast<const Bytef*>(handle.data()), static_cast<uInt>(handle.size()))));
  }
}

bool StorageVolume::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const StorageVolume*>(&other);
  return o != nullptr && o->m_uniqueId == m_uniqueId && volumeTrimmed(o->m_accessName) == volumeTrimmed(m_accessName);
}

std::string StorageVolume::toStringImpl() const {
  std::string prefix;
  if (hasParent()) {
    Common::shared_ptr<Core::Device> c = storageSystemFinder(pParent());
    if (c.get() != nullptr) prefix = c->toString();
  }
  return prefix + ",SV:" + m_uniqueId;
}

Server::Server() { publishType(S::Server::ATTR_VALUE_TYPE_SERVER); }

bool Server::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Server*>(&other);
  return o != nullptr && o->m_uniqueId == m_uniqueId;
}

RemoteVolume::RemoteVolume() { publishType(S::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME); }

bool RemoteVolume::operator==(const Core::Device& other) const {
  if (dynamic_cast<const RemoteVolume*>(&other) == nullptr) return false;
  const std::string theirs = other.toString();
  return theirs == toString();
}

std::string RemoteVolume::toStringImpl() const {
  namespace RV = S::RemoteVolume;
  std::string id = "RV:";
  if (hasAttribute(RV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER)) id += getValueFor(RV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
  if (hasAttribute(RV::ATTR_NAME_VOLUME_NUMBER)) id += ",V:" + getValueFor(RV::ATTR_NAME_VOLUME_NUMBER);
  return id;
}

template <class X>
GroupDevice<X>::GroupDevice(const char* type, const char* numberName, const char* tag,
                            const unsigned char& number, const Common::list<unsigned short>& drives)
    : m_type(type), m_numberName(numberName), m_tag(tag), m_drives(drives) {
  this->publishType(type);
  this->publish(numberName, groupDecimal(number));
}

template <class X>
bool GroupDevice<X>::operator==(const Core::Device& other) const {
  return other.getValueFor(ATTR_NAME_TYPE) == m_type && this->hasAttribute(m_numberName) &&
         other.hasAttribute(m_numberName) && other.getValueFor(m_numberName) == this->getValueFor(m_numberName);
}

template <class X>
void GroupDevice<X>::UpdateWith(Common::shared_ptr<Core::Device> discovered) {
  const auto* o = dynamic_cast<const X*>(discovered.get());
  if (o == nullptr || o == this) return;
  m_drives = o->groupList();
}

template <class X>
std::string GroupDevice<X>::toStringImpl() const {
  const std::string parent = this->hasParent() ? this->pParent()->toString() : std::string();
  return parent + m_tag + this->getValueFor(m_numberName);
}

ParityGroup::ParityGroup(const unsigned char& number, const Common::list<unsigned short>& drives)
    : GroupDevice<ParityGroup>(S::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP,
                               S::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER, ",PG:", number, drives) {}

MirrorGroup::MirrorGroup(const unsigned char& number, const Common::list<unsigned short>& drives)
    : GroupDevice<MirrorGroup>(S::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP,
                               S::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER, ",MG:", number, drives) {}

template class GroupDevice<ParityGroup>;
template class GroupDevice<MirrorGroup>;

}  // namespace Schema

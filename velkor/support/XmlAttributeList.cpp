#include "velkor/support/XmlAttributeList.h"

#include <cstdlib>

namespace {

constexpr const char* kEmptyText = "";

long toLong(const char* v) { return v == nullptr ? 0 : strtol(v, nullptr, 10); }
int64_t toI64(const char* v) { return v == nullptr ? 0 : strtoll(v, nullptr, 10); }
unsigned long toULong(const char* v) { return v == nullptr ? 0 : strtoul(v, nullptr, 10); }
// Decimal, exact over the whole 64-bit range.
uint64_t toU64(const char* v) { return v == nullptr ? 0 : strtoull(v, nullptr, 10); }
bool toBool(const char* v) { return v != nullptr && (v[0] == 'T' || v[0] == 't' || v[0] == '1'); }

}  // namespace

XmlAttributeList_C::XmlAttributeList_C(size_t initial, size_t step) {
  list_.setStep(step);
  list_.AllocTo(initial);
}

void XmlAttributeList_C::setInitElements(size_t initial, size_t step) {
  list_.setStep(step);
  list_.AllocTo(initial);
}

void XmlAttributeList_C::setInitElements(size_t initial) {
  list_.AllocTo(initial);
  list_.setStep(1);
}

void XmlAttributeList_C::Append(const char* name, const char* value) {
  if (name == nullptr) return;
  list_.Append(SimpleXmlAttribute_S{name, value == nullptr ? kEmptyText : value});
}

const char* XmlAttributeList_C::find(const char* name) const {
  if (name == nullptr) return nullptr;
  for (size_t i = 0; i < list_.Count(); ++i) {
    if (strcmp(list_[i].name, name) == 0) return list_[i].value;
  }
  return nullptr;
}

bool XmlAttributeList_C::Exists(const char* name) const { return find(name) != nullptr; }

const char* XmlAttributeList_C::GetName(size_t index) const {
  return index < list_.Count() ? list_[index].name : nullptr;
}

const char* XmlAttributeList_C::GetValue(size_t index) const {
  return index < list_.Count() ? list_[index].value : kEmptyText;
}

const char* XmlAttributeList_C::GetValue(const char* name) const {
  const char* v = find(name);
  return v == nullptr ? kEmptyText : v;
}

long XmlAttributeList_C::GetLong(const char* name) const { return toLong(find(name)); }
long XmlAttributeList_C::GetLong(size_t index) const { return toLong(GetValue(index)); }
int64_t XmlAttributeList_C::GetI64(const char* name) const { return toI64(find(name)); }
int64_t XmlAttributeList_C::GetI64(size_t index) const { return toI64(GetValue(index)); }
unsigned long XmlAttributeList_C::GetULong(const char* name) const { return toULong(find(name)); }
unsigned long XmlAttributeList_C::GetULong(size_t index) const { return toULong(GetValue(index)); }
uint64_t XmlAttributeList_C::GetU64(const char* name) const { return toU64(find(name)); }
uint64_t XmlAttributeList_C::GetU64(size_t index) const { return toU64(GetValue(index)); }
bool XmlAttributeList_C::GetBool(const char* name) const { return toBool(find(name)); }
bool XmlAttributeList_C::GetBool(size_t index) const { return toBool(GetValue(index)); }

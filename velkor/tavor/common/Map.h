// The library's map: a list of pairs kept in ascending key order, searched
// from the first entry, behind a one-entry cache of the last key looked up
// (a key found missing is cached too). Inserting a key that is present
// replaces its value.
#pragma once

#include <cstddef>

#include "velkor/tavor/common/Convertible.h"
#include "velkor/tavor/common/List.h"

namespace Common {

// The order of keys: for text, bytes over the shorter length, then the
// shorter first; for numbers, <.
template <class T>
struct less {
  bool operator()(const T& a, const T& b) const { return a < b; }
};

template <class K, class V, class Compare = less<K>>
class map : public Convertible {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = pair<K, V>;
  using iterator = typename list<value_type>::iterator;
  using const_iterator = typename list<value_type>::const_iterator;
  using size_type = std::size_t;

  map() = default;
  map(const map& other) : Convertible(other), entries_(other.entries_) {}
  map& operator=(const map& other) {
    if (this != &other) {
      entries_ = other.entries_;
      cacheValid_ = false;
    }
    return *this;
  }
  ~map() override = default;

  // The entry of the key, or end(); the answer is cached, also a miss.
  iterator find(const K& key) { return iterator(findNode(key)); }
  const_iterator find(const K& key) const { return const_iterator(findNode(key)); }

  // A new key is linked at its place in the order and becomes the cached one:
  // (new entry, true). A present key gets the pair's value: (entry, false),
  // and the cache stays as it was.
  pair<iterator, bool> insert(const value_type& entry) {
    Node* found = lookup(entry.first);
    if (found != entries_.initialize()) {
      found->value.second = entry.second;
      return pair<iterator, bool>(iterator(found), false);
    }
    iterator position = entries_.insert(insertionPoint(entry.first), entry);
    remember(entry.first, position.node());
    return pair<iterator, bool>(position, true);
  }

  // The value of the key; a missing key is first inserted with a default value.
  V& operator[](const K& key) {
    Node* found = lookup(key);
    if (found != entries_.initialize()) return found->value.second;
    return insert(value_type(key, V())).first->second;
  }

  // Removes the key's entry; the key is then cached as missing. Returns the
  // number of entries removed.
  size_type erase(const K& key) {
    Node* found = lookup(key);
    Node* sentinel = entries_.initialize();
    if (found == sentinel) return 0;
    remember(key, sentinel);
    entries_.erase(iterator(found));
    return 1;
  }
  // Removes the entry at the position.
  iterator erase(iterator position) {
    if (cacheValid_ && cachedNode_ == position.node()) cacheValid_ = false;
    return entries_.erase(position);
  }

  void clear() {
    entries_.clear();
    cacheValid_ = false;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_type size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  using Node = ListNode<value_type>;

  // The entry of the key or the sentinel: the cached answer when the key is
  // the cached one, else a scan from the first entry.
  Node* lookup(const K& key) const {
    Node* sentinel = entries_.initialize();
    if (cacheValid_ && cachedKey_ == key) return cachedNode_;
    Node* node = sentinel->next;
    while (node != sentinel && !(node->value.first == key)) node = node->next;
    return node;
  }
  Node* findNode(const K& key) const {
    Node* node = lookup(key);
    remember(key, node);
    return node;
  }
  void remember(const K& key, Node* node) const {
    cachedKey_ = key;
    cachedNode_ = node;
    cacheValid_ = true;
  }
  // The first entry whose key is not less than the key.
  iterator insertionPoint(const K& key) {
    Compare less;
    iterator it = entries_.begin();
    while (it != entries_.end() && less(it->first, key)) ++it;
    return it;
  }

  list<value_type> entries_;
  mutable bool cacheValid_ = false;
  mutable K cachedKey_{};
  mutable Node* cachedNode_ = nullptr;
};

}  // namespace Common

// Doubly linked list with head and tail sentinels and a 32-bit count.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace tolmar {

template <typename T>
class LinkedList {
  struct Node {
    Node* next = nullptr;
    Node* prev = nullptr;
    T value{};
  };

 public:
  class iterator {
   public:
    iterator() = default;
    explicit iterator(Node* node) : node_(node) {}
    // At the end when the node has no successor (the tail sentinel) or there is no node.
    bool isEnd() const { return node_ == nullptr || node_->next == nullptr; }
    iterator& operator++() {
      if (!isEnd()) node_ = node_->next;
      return *this;
    }
    // At the end: a reference to a default value shared per element type.
    T& operator*() const {
      if (isEnd()) {
        static T fallback{};
        fallback = T{};
        return fallback;
      }
      return node_->value;
    }
    T* operator->() const { return &**this; }
    bool operator==(const iterator& other) const { return node_ == other.node_; }
    bool operator!=(const iterator& other) const { return node_ != other.node_; }

   private:
    friend class LinkedList;
    Node* node_ = nullptr;
  };

  LinkedList() : head_(new Node), tail_(new Node) {
    head_->next = tail_;
    tail_->prev = head_;
  }
  LinkedList(const LinkedList& other) : LinkedList() { *this = other; }
  ~LinkedList() {
    clear();
    delete head_;
    delete tail_;
  }

  LinkedList& operator=(const LinkedList& other) {
    if (this == &other) return *this;
    clear();
    for (Node* n = other.head_->next; n != other.tail_; n = n->next) pushBack(n->value);
    return *this;
  }

  void pushBack(const T& value) { linkBetween(tail_->prev, tail_, value); }
  void pushFront(const T& value) { linkBetween(head_, head_->next, value); }

  // Inserts after the position (at the head sentinel: in front of all
  // elements; at the tail sentinel: at the back) and returns an iterator at
  // the node just inserted; nothing is inserted without a position.
  iterator insertAfter(const T& value, iterator position) {
    Node* at = position.node_;
    if (at == nullptr) {
      found_ = false;
      return end();
    }
    Node* inserted =
        at == tail_ ? linkBetween(tail_->prev, tail_, value) : linkBetween(at, at->next, value);
    found_ = true;
    return iterator(inserted);
  }

  iterator find(const T& value) {
    for (Node* n = head_->next; n != tail_; n = n->next) {
      if (n->value == value) {
        found_ = true;
        return iterator(n);
      }
    }
    found_ = false;
    return end();
  }

  // Removes the first element equal to the value, if any.
  void erase(const T& value) {
    iterator it = find(value);
    if (found_) unlink(it.node_);
  }

  // Removes the element at the iterator (not a sentinel).
  void eraseAt(iterator position) {
    Node* n = position.node_;
    if (n == nullptr || n == head_ || n == tail_) return;
    unlink(n);
  }

  T popFront() {
    if (isEmpty()) throw std::out_of_range("popFront on an empty list");
    T value = std::move(head_->next->value);
    unlink(head_->next);
    return value;
  }

  void clear() {
    while (!isEmpty()) unlink(head_->next);
  }

  bool isEmpty() const { return head_->next == tail_; }
  uint32_t getCount() const { return count_; }
  bool wasFound() const { return found_; }

  iterator begin() const { return iterator(head_->next); }
  iterator beforeBegin() const { return iterator(head_); }
  iterator end() const { return iterator(tail_); }

  // Bounds-checked access; reading never extends the list.
  T& at(int32_t position) {
    Node* n = nodeAt(position);
    if (n == nullptr) throw std::out_of_range("list position out of range");
    return n->value;
  }
  const T& at(int32_t position) const {
    Node* n = nodeAt(position);
    if (n == nullptr) throw std::out_of_range("list position out of range");
    return n->value;
  }

 private:
  Node* nodeAt(int32_t position) const {
    if (position < 0 || static_cast<uint32_t>(position) >= count_) return nullptr;
    Node* n = head_->next;
    for (int32_t i = 0; i < position; ++i) n = n->next;
    return n;
  }

  Node* linkBetween(Node* before, Node* after, const T& value) {
    Node* n = new Node;
    n->value = value;
    n->prev = before;
    n->next = after;
    before->next = n;
    after->prev = n;
    ++count_;
    return n;
  }

  void unlink(Node* n) {
    n->prev->next = n->next;
    n->next->prev = n->prev;
    delete n;
    --count_;
  }

  bool found_ = false;
  uint32_t count_ = 0;
  Node* head_;
  Node* tail_;
};

}  // namespace tolmar

// The library's list: a circular doubly linked list around a sentinel node.
// The sentinel is made the first time any operation touches the list (const
// operations included), so a list that was never used owns no memory. The
// sentinel holds a default value, which is what reading through end() gives.
#pragma once

#include <cstddef>
#include <iterator>

namespace Common {

template <class T>
struct ListNode {
  ListNode* next = nullptr;
  ListNode* prev = nullptr;
  T value{};
};

// One position in a list; Ref and Ptr make it a mutable or a const iterator.
template <class T, class Ref = T&, class Ptr = T*>
class ListIterator {
 public:
  using Node = ListNode<T>;
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = Ptr;
  using reference = Ref;

  ListIterator() = default;
  explicit ListIterator(Node* node) : node_(node) {}
  // A mutable position converts to a const one.
  operator ListIterator<T, const T&, const T*>() const {
    return ListIterator<T, const T&, const T*>(node_);
  }

  Ref operator*() const { return node_->value; }
  Ptr operator->() const { return &node_->value; }
  ListIterator& operator++() {
    node_ = node_->next;
    return *this;
  }
  ListIterator operator++(int) {
    ListIterator before = *this;
    node_ = node_->next;
    return before;
  }
  ListIterator& operator--() {
    node_ = node_->prev;
    return *this;
  }
  ListIterator operator--(int) {
    ListIterator before = *this;
    node_ = node_->prev;
    return before;
  }
  template <class R, class P>
  bool operator==(const ListIterator<T, R, P>& other) const {
    return node_ == other.node();
  }
  template <class R, class P>
  bool operator!=(const ListIterator<T, R, P>& other) const {
    return node_ != other.node();
  }

  Node* node() const { return node_; }

 private:
  Node* node_ = nullptr;
};

template <class T>
class list {
 public:
  using value_type = T;
  using Node = ListNode<T>;
  using iterator = ListIterator<T, T&, T*>;
  using const_iterator = ListIterator<T, const T&, const T*>;
  using size_type = std::size_t;

  list() = default;
  list(const list& other) {
    for (const_iterator it = other.begin(); it != other.end(); ++it) push_back(*it);
  }
  list& operator=(const list& other) {
    if (this == &other) return *this;
    clear();
    for (const_iterator it = other.begin(); it != other.end(); ++it) push_back(*it);
    return *this;
  }
  ~list() {
    if (head_ == nullptr) return;
    clear();
    putNode(head_);
  }

  iterator begin() { return iterator(initialize()->next); }
  iterator end() { return iterator(initialize()); }
  const_iterator begin() const { return const_iterator(initialize()->next); }
  const_iterator end() const { return const_iterator(initialize()); }

  // Counts the nodes.
  size_type size() const {
    if (head_ == nullptr) return 0;
    size_type n = 0;
    for (const Node* node = head_->next; node != head_; node = node->next) ++n;
    return n;
  }
  bool empty() const { return head_ == nullptr || head_->next == head_; }

  T& front() { return initialize()->next->value; }
  const T& front() const { return initialize()->next->value; }
  T& back() { return initialize()->prev->value; }
  const T& back() const { return initialize()->prev->value; }

  void push_back(const T& value) { insert(end(), value); }
  void push_front(const T& value) { insert(begin(), value); }
  // Links a copy of the value before the position.
  iterator insert(iterator position, const T& value) {
    initialize();
    Node* node = getNode();
    node->value = value;
    Node* after = position.node();
    node->next = after;
    node->prev = after->prev;
    after->prev->next = node;
    after->prev = node;
    return iterator(node);
  }
  // Unlinks and frees the node at the position (never the sentinel); returns
  // the position after it.
  iterator erase(iterator position) {
    Node* node = position.node();
    if (head_ == nullptr || node == head_) return end();
    Node* after = node->next;
    node->prev->next = after;
    after->prev = node->prev;
    putNode(node);
    return iterator(after);
  }
  void pop_back() {
    if (!empty()) erase(iterator(head_->prev));
  }
  void pop_front() {
    if (!empty()) erase(iterator(head_->next));
  }
  // Frees every node but the sentinel.
  void clear() {
    if (head_ == nullptr) return;
    Node* node = head_->next;
    while (node != head_) {
      Node* next = node->next;
      putNode(node);
      node = next;
    }
    head_->next = head_;
    head_->prev = head_;
  }

  // The sentinel, made on first use.
  Node* initialize() const {
    if (head_ == nullptr) {
      head_ = getNode();
      head_->next = head_;
      head_->prev = head_;
    }
    return head_;
  }

 private:
  static Node* getNode() { return new Node(); }
  static void putNode(Node* node) { delete node; }

  mutable Node* head_ = nullptr;
};

}  // namespace Common

// The last frames one emulated machine's firmware received, oldest first, so
// that tests can check what a program sent byte for byte. Bounded: past
// `capacity` frames the oldest goes.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace emulator::core {

template <class Frame>
class FrameLog {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;

  explicit FrameLog(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  void record(Frame frame) {
    if (capacity_ == 0) return;
    if (frames_.size() == capacity_) frames_.pop_front();
    frames_.push_back(std::move(frame));
  }
  void clear() { frames_.clear(); }

  std::size_t capacity() const { return capacity_; }
  std::size_t size() const { return frames_.size(); }
  bool empty() const { return frames_.empty(); }
  const Frame& operator[](std::size_t i) const { return frames_[i]; }
  const Frame& front() const { return frames_.front(); }
  const Frame& back() const { return frames_.back(); }
  auto begin() const { return frames_.begin(); }
  auto end() const { return frames_.end(); }

 private:
  std::size_t capacity_;
  std::deque<Frame> frames_;
};

}  // namespace emulator::core

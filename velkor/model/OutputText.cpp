#include "velkor/model/OutputText.h"

#include <cstdlib>
#include <cstring>
#include <new>

OutputText::OutputText(char** published, bool freeCallerBuffer)
    : published_(published), freeCallerBuffer_(freeCallerBuffer) {}

OutputText::~OutputText() {
  std::free(text_);
  // The published pointer is invalid from here on; the caller copied the text.
}

void OutputText::publish() {
  if (published_) *published_ = text_;
}

void OutputText::ensureAllocated(size_t minimum) {
  if (capacity_ != 0) return;
  if (freeCallerBuffer_ && published_ && *published_) {
    delete[] * published_;
    *published_ = nullptr;
  }
  size_t size = minimum < 512 ? 512 : minimum;
  char* p = static_cast<char*>(std::malloc(size));
  if (!p) throw std::bad_alloc();
  p[0] = '\0';
  text_ = p;
  capacity_ = size;
  size_ = 0;
  publish();
}

void OutputText::append(std::string_view piece) {
  size_t need = size_ + piece.size() + 2;
  if (capacity_ == 0) ensureAllocated(need);
  if (need >= capacity_) {
    size_t grown = capacity_;
    while (grown < need) grown = grown <= 65535 ? grown * 2 : grown + 65536;
    // realloc keeps the old buffer when it fails, so the text is never lost.
    char* p = static_cast<char*>(std::realloc(text_, grown));
    if (!p) throw std::bad_alloc();
    text_ = p;
    capacity_ = grown;
    publish();
  }
  if (!piece.empty()) std::memcpy(text_ + size_, piece.data(), piece.size());
  size_ += piece.size();
  text_[size_] = '\0';
}

void OutputText::replaceBack(size_t fromEnd, char c) {
  if (fromEnd < size_) text_[size_ - 1 - fromEnd] = c;
}

// A text whose comparisons and searches ignore case. The characters are kept
// as given; only comparing and searching fold them with tolower.
#pragma once

#include <cstddef>
#include <string>

namespace Common {

class istring {
 public:
  static constexpr std::size_t npos = std::string::npos;

  istring() = default;
  istring(const istring& other) = default;
  explicit istring(char c) : text_(1, c) {}
  // The characters up to the first NUL.
  istring(const std::string& s) : text_(s.c_str()) {}
  istring(const char* s) : text_(s == nullptr ? "" : s) {}
  // The first n characters of the array.
  istring(const char* s, std::size_t n) : text_(s, n) {}
  // The substring of the array's text at the position.
  istring(const char* s, std::size_t position, std::size_t count)
      : text_(std::string(s).substr(position, count)) {}

  istring& operator=(const istring& other) = default;
  istring& operator=(const std::string& s) {
    text_ = s.c_str();
    return *this;
  }
  istring& operator=(const char* s) {
    text_ = s == nullptr ? "" : s;
    return *this;
  }
  istring& operator=(char c) {
    text_.assign(1, c);
    return *this;
  }
  istring& operator+=(const istring& s) {
    text_ += s.text_;
    return *this;
  }
  istring& operator+=(const std::string& s) {
    text_ += s;
    return *this;
  }
  istring& operator+=(const char* s) {
    text_ += s;
    return *this;
  }
  istring& replace(std::size_t position, std::size_t count, const istring& s) {
    text_.replace(position, count, s.text_);
    return *this;
  }
  istring& replace(std::size_t position, std::size_t count, const std::string& s) {
    text_.replace(position, count, s);
    return *this;
  }
  istring& replace(std::size_t position, std::size_t count, const char* s) {
    text_.replace(position, count, s);
    return *this;
  }

  char& operator[](std::size_t i) { return text_[i]; }
  const char& operator[](std::size_t i) const { return text_[i]; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  const char* c_str() const { return text_.c_str(); }
  void clear() { text_.clear(); }
  istring substr(std::size_t position = 0, std::size_t count = npos) const {
    return istring(text_.substr(position, count));
  }
  operator std::string() const { return text_; }
  const std::string& str() const { return text_; }

  bool operator==(const istring& o) const { return equals(o.text_.data(), o.text_.size()); }
  bool operator==(const std::string& o) const { return equals(o.data(), o.size()); }
  bool operator==(const char* o) const;
  bool operator!=(const istring& o) const { return !(*this == o); }
  bool operator!=(const std::string& o) const { return !(*this == o); }
  bool operator!=(const char* o) const { return !(*this == o); }
  bool operator<(const istring& o) const;
  bool operator<(const std::string& o) const;
  bool operator<(const char* o) const;

  // The first position p, start <= p <= size - count, where the count
  // characters at p equal the text ignoring case; npos when none.
  std::size_t find(const char* text, std::size_t start, std::size_t count) const;
  std::size_t find(const istring& s, std::size_t start = 0) const {
    return find(s.text_.c_str(), start, s.size());
  }
  std::size_t find(const std::string& s, std::size_t start = 0) const {
    return find(s.c_str(), start, s.size());
  }
  std::size_t find(const char* s, std::size_t start = 0) const;
  std::size_t find(char c, std::size_t start = 0) const { return find(&c, start, 1); }
  // The last such position p with p <= start (npos or beyond: from the end).
  std::size_t rfind(const char* text, std::size_t start, std::size_t count) const;
  std::size_t rfind(const istring& s, std::size_t start = npos) const {
    return rfind(s.text_.c_str(), start, s.size());
  }
  std::size_t rfind(const std::string& s, std::size_t start = npos) const {
    return rfind(s.c_str(), start, s.size());
  }
  std::size_t rfind(const char* s, std::size_t start = npos) const;
  std::size_t rfind(char c, std::size_t start = npos) const { return rfind(&c, start, 1); }

 private:
  bool equals(const char* data, std::size_t size) const;

  std::string text_;
};

istring operator+(const istring& a, const istring& b);
istring operator+(const istring& a, const std::string& b);
istring operator+(const std::string& a, const istring& b);
istring operator+(const istring& a, const char* b);
istring operator+(const char* a, const istring& b);

}  // namespace Common

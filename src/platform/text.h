// A short text of fixed capacity, for building screen texts without heap allocation.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zanthe {

// Keeps its bytes inline; length_ alone marks the end, with no terminating NUL.
template <int Capacity>
class Text {
 public:
  Text() = default;
  Text(std::string_view s) { Add(s); }  // NOLINT(google-explicit-constructor)

  Text& Add(std::string_view s) {
    for (char c : s) AddChar(static_cast<uint8_t>(c));
    return *this;
  }
  template <int Other>
  Text& Add(const Text<Other>& t) {
    return Add(t.view());
  }
  Text& AddChar(uint8_t c) {
    // A full text silently drops further bytes: Text<4> given "abcdef" keeps "abcd".
    if (length_ < Capacity) data_[length_++] = static_cast<char>(c);
    return *this;
  }
  Text& AddRepeated(uint8_t c, int count) {
    for (int i = 0; i < count; ++i) AddChar(c);
    return *this;
  }
  void Clear() { length_ = 0; }
  void Truncate(int n) {
    // Only shortens: 9 on a text of length 5 changes nothing, a negative n empties it.
    if (n < length_) length_ = n < 0 ? 0 : n;
  }
  int size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](int i) const { return data_[i]; }
  // Points into this object, so it must not outlive it.
  std::string_view view() const { return std::string_view(data_, static_cast<size_t>(length_)); }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  bool operator==(std::string_view s) const { return view() == s; }

 private:
  // C++ has no zero-length arrays, so Text<0> still gets one byte, which AddChar never fills.
  char data_[static_cast<size_t>(Capacity > 0 ? Capacity : 1)] = {};
  int length_ = 0;
};

}  // namespace zanthe

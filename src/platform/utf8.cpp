#include "platform/utf8.h"

namespace zanthe {
namespace {

constexpr uint8_t kContinuationMask = 0xC0;
constexpr uint8_t kContinuation = 0x80;
constexpr int kContinuationBits = 6;
constexpr uint8_t kContinuationPayload = 0x3F;

}  // namespace

int Utf8Length(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

Utf8Char DecodeUtf8(const uint8_t* bytes, size_t size) {
  Utf8Char out;
  const uint8_t lead = bytes[0];
  if (lead < kContinuation) {
    out.codePoint = lead;
    out.valid = true;
    return out;
  }
  const int length = Utf8Length(lead);
  if (length == 1) return out;
  // The lead's payload: the bits below its length marker.
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (static_cast<size_t>(i) >= size || (bytes[i] & kContinuationMask) != kContinuation) {
      out.length = i;
      return out;
    }
    value = (value << kContinuationBits) | (bytes[i] & kContinuationPayload);
  }
  out.codePoint = value;
  out.length = length;
  out.valid = true;
  return out;
}

}  // namespace zanthe

#include "platform/utf8.h"

namespace zanthe {
namespace {

// A lead byte announces its length by its top bits: 110xxxxx two bytes, 1110xxxx three,
// 11110xxx four; each continuation byte is 10xxxxxx and carries six bits.
constexpr uint8_t kTwoByteMask = 0xE0;
constexpr uint8_t kTwoByteLead = 0xC0;
constexpr uint8_t kThreeByteMask = 0xF0;
constexpr uint8_t kThreeByteLead = 0xE0;
constexpr uint8_t kFourByteMask = 0xF8;
constexpr uint8_t kFourByteLead = 0xF0;
constexpr uint8_t kContinuation = 0x80;
constexpr int kContinuationBits = 6;
constexpr uint8_t kContinuationPayload = 0x3F;
// The bits of a lead byte below its top bit; its length marker takes `length` more of them.
constexpr uint8_t kLeadBits = 0x7F;
// The characters that one and two bytes hold.
constexpr char32_t kOneByteLimit = 0x80;
constexpr char32_t kTwoByteLimit = 0x800;

}  // namespace

int Utf8Length(uint8_t lead) {
  if ((lead & kTwoByteMask) == kTwoByteLead) return 2;
  if ((lead & kThreeByteMask) == kThreeByteLead) return 3;
  if ((lead & kFourByteMask) == kFourByteLead) return 4;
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
  char32_t value = lead & (kLeadBits >> length);
  for (int i = 1; i < length; ++i) {
    if (static_cast<size_t>(i) >= size || !IsUtf8Continuation(bytes[i])) {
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

int EncodeUtf8(char32_t c, char* out) {
  const auto continuation = [](char32_t bits) {
    return static_cast<char>(kContinuation | (bits & kContinuationPayload));
  };
  if (c < kOneByteLimit) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < kTwoByteLimit) {
    out[0] = static_cast<char>(kTwoByteLead | (c >> kContinuationBits));
    out[1] = continuation(c);
    return 2;
  }
  out[0] = static_cast<char>(kThreeByteLead | (c >> (2 * kContinuationBits)));
  out[1] = continuation(c >> kContinuationBits);
  out[2] = continuation(c);
  return 3;
}

}  // namespace zanthe

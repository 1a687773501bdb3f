#include "platform/pixel_files/png_file.h"

#include <zlib.h>

#include <cstdio>
#include <iterator>
#include <vector>

namespace zanthe {
namespace {

// What every PNG file starts with.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The image header's fields after the size: 8 bits a sample, RGB (colour type 2), deflate, no
// filter, no interlace.
constexpr uint8_t kRgb8Header[5] = {8, 2, 0, 0, 0};
constexpr int kBestCompression = Z_BEST_COMPRESSION;

// A 32-bit number, most significant byte first.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int byte = 3; byte >= 0; --byte) out.push_back(static_cast<uint8_t>(value >> (8 * byte)));
}

// A chunk: length, type, data, and the CRC of type and data.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, &out[start], static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch) {
  if (width <= 0 || height <= 0) return false;
  // Each row: filter type 0, then R, G, B per pixel.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      raw.push_back(static_cast<uint8_t>(row[x] >> 16));
      raw.push_back(static_cast<uint8_t>(row[x] >> 8));
      raw.push_back(static_cast<uint8_t>(row[x]));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                kBestCompression) != Z_OK) {
    return false;
  }
  packed.resize(packedSize);

  std::vector<uint8_t> file(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), std::begin(kRgb8Header), std::end(kRgb8Header));
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace zanthe

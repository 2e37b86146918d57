// The 32-bit BMP encoding whose pixel array NSImageToImage hands out.
#pragma once

#include <cstdint>
#include <vector>

namespace videosource {

// BITMAPV4HEADER with bit-field masks (alpha kept); rows bottom-up, each
// pixel B, G, R, A. argb holds width x height words 0xAARRGGBB, rows top-down.
std::vector<uint8_t> EncodeBmp(const uint32_t* argb, int width, int height);

}  // namespace videosource

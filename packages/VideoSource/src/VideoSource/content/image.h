// A picture handed to the application: sizes, the producer's row length and
// the pixel bytes. Empty data means there is no picture.
#pragma once

#include <cstdint>
#include <vector>

namespace videosource {

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  std::vector<uint8_t> data;
};

}  // namespace videosource

// The main display's size in physical pixels.
#pragma once

#include <utility>

namespace kvs::utils {

// (width, height): the main display's size in points times its pixels per
// point; (0, 0) when there is no main display.
std::pair<unsigned short, unsigned short> GetResolution();

}  // namespace kvs::utils

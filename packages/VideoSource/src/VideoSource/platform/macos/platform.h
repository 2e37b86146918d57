// Small platform helpers of the video source: the system version check, the
// global rectangles of a screen content, and the conversion of a platform
// picture (an application's icon bitmap) into an Image.
#pragma once

#include <string>

#include "VideoSource/content/image.h"
#include "VideoSource/pixmap/pixmap_utils.h"

namespace platform {
struct IconBitmap;
}

namespace videosource {

class ScreenContent;

// 1 when the running system is newer than the dotted version, -1 when older,
// 0 when equal; only the first three components count.
int Compare(const std::string& version);
// The running system is at least the version.
bool Available(const std::string& version);

// A maximum picture size in pixels.
struct ImageSize {
  double width = 0;
  double height = 0;
};

// Shrinks the picture (keeping its aspect) to fit the maximum, encodes it as
// a 32-bit BMP and puts that BMP's pixel array (rows bottom-up, bytes B, G, R,
// A) into the target. The target stays untouched when there is no picture.
void NSImageToImage(const platform::IconBitmap* picture, Image& target, ImageSize max_size);

namespace frame {
// The screen's frame in points, origin at the lower-left corner of the main
// display, y upwards; zeros when no display matches.
video_common::Rect GetScreenContentFrame(ScreenContent* content);
// The screen's bounds in points, origin at the upper-left corner of the main
// display, y downwards; zeros when no display matches.
video_common::Rect GetScreenContentBounds(ScreenContent* content);
}  // namespace frame

}  // namespace videosource

#include "VideoSource/platform/macos/platform.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

#include "VideoSource/content/screen_content.h"
#include "VideoSource/platform/macos/bmp.h"
#include "kvlog/log_fmt.h"
#include "platform/display_list.h"
#include "platform/system_version.h"
#include "platform/window_list.h"

namespace videosource {

int Compare(const std::string& version) {
  platform::SystemVersion system = platform::SystemVersion::Current();
  static std::once_flag logged;
  std::call_once(logged, [&system]() {
    KVLOGI("VIDEO_SOURCE", "system_version = {}.{}.{}", system.major, system.minor, system.patch);
  });
  const int64_t parts[3] = {system.major, system.minor, system.patch};
  size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    int64_t value = 0;
    while (pos < version.size() && version[pos] != '.') {
      // Characters are not checked; the value is only kept from overflowing.
      value = value * 10 + (version[pos] - '0');
      value = std::clamp<int64_t>(value, -(int64_t{1} << 40), int64_t{1} << 40);
      ++pos;
    }
    if (parts[k] > value) return 1;
    if (parts[k] < value) return -1;
    if (pos < version.size()) ++pos;  // the '.'
  }
  return 0;
}

bool Available(const std::string& version) { return Compare(version) >= 0; }

namespace {

void PutLe16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const uint32_t* argb, int width, int height) {
  constexpr size_t kFileHeader = 14;
  constexpr size_t kInfoHeader = 108;
  const size_t offset = kFileHeader + kInfoHeader;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<uint8_t> bmp(offset + pixels, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLe32(bmp, 2, static_cast<uint32_t>(bmp.size()));
  PutLe32(bmp, 10, static_cast<uint32_t>(offset));
  PutLe32(bmp, 14, kInfoHeader);
  PutLe32(bmp, 18, static_cast<uint32_t>(width));
  PutLe32(bmp, 22, static_cast<uint32_t>(height));  // positive: bottom-up
  PutLe16(bmp, 26, 1);
  PutLe16(bmp, 28, 32);
  PutLe32(bmp, 30, 3);  // BI_BITFIELDS
  PutLe32(bmp, 34, static_cast<uint32_t>(pixels));
  PutLe32(bmp, 38, 2835);  // 72 dpi
  PutLe32(bmp, 42, 2835);
  PutLe32(bmp, 54, 0x00ff0000);  // red mask
  PutLe32(bmp, 58, 0x0000ff00);
  PutLe32(bmp, 62, 0x000000ff);
  PutLe32(bmp, 66, 0xff000000);  // alpha mask
  PutLe32(bmp, 70, 0x73524742);  // 'sRGB'
  uint8_t* out = bmp.data() + offset;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = argb + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x];
      *out++ = static_cast<uint8_t>(p);
      *out++ = static_cast<uint8_t>(p >> 8);
      *out++ = static_cast<uint8_t>(p >> 16);
      *out++ = static_cast<uint8_t>(p >> 24);
    }
  }
  return bmp;
}

namespace {

// Box-filtered rescale in premultiplied alpha, so transparent pixels do not
// bleed their colour into the result.
std::vector<uint32_t> Rescale(const platform::IconBitmap& picture, int w, int h) {
  std::vector<uint32_t> premultiplied(picture.argb.size());
  std::vector<uint32_t> scaled(static_cast<size_t>(w) * static_cast<size_t>(h));
  const int src_stride = picture.width * 4;
  libyuv::ARGBAttenuate(reinterpret_cast<const uint8_t*>(picture.argb.data()), src_stride,
                        reinterpret_cast<uint8_t*>(premultiplied.data()), src_stride, picture.width, picture.height);
  libyuv::ARGBScale(reinterpret_cast<const uint8_t*>(premultiplied.data()), src_stride, picture.width,
                    picture.height, reinterpret_cast<uint8_t*>(scaled.data()), w * 4, w, h, libyuv::kFilterBox);
  libyuv::ARGBUnattenuate(reinterpret_cast<const uint8_t*>(scaled.data()), w * 4,
                          reinterpret_cast<uint8_t*>(scaled.data()), w * 4, w, h);
  return scaled;
}

}  // namespace

void NSImageToImage(const platform::IconBitmap* picture, Image& target, ImageSize max_size) {
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->argb.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height)) {
    return;
  }
  const double max_w = std::trunc(max_size.width);
  const double max_h = std::trunc(max_size.height);
  int w = picture->width;
  int h = picture->height;
  if (w > max_w || h > max_h) {
    double r = std::min(max_h / h, max_w / w);
    w = static_cast<int>(std::trunc(w * r));
    h = static_cast<int>(std::trunc(h * r));
  }
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> bmp;
  if (w == picture->width && h == picture->height) {
    bmp = EncodeBmp(picture->argb.data(), w, h);
  } else {
    std::vector<uint32_t> scaled = Rescale(*picture, w, h);
    bmp = EncodeBmp(scaled.data(), w, h);
  }
  if (bmp.size() < 14) return;
  uint32_t offset = static_cast<uint32_t>(bmp[10]) | static_cast<uint32_t>(bmp[11]) << 8 |
                    static_cast<uint32_t>(bmp[12]) << 16 | static_cast<uint32_t>(bmp[13]) << 24;
  if (offset > bmp.size()) return;
  target.data.assign(bmp.begin() + offset, bmp.end());
  target.width = w;
  target.height = h;
  target.stride = 4 * w;
}

namespace frame {

namespace {
std::optional<platform::DisplayInfo> FindDisplay(const std::vector<platform::DisplayInfo>& displays, uint64_t id) {
  for (const auto& d : displays) {
    if (d.id == id) return d;
  }
  return std::nullopt;
}
}  // namespace

video_common::Rect GetScreenContentFrame(ScreenContent* content) {
  if (!content) return {};
  auto list = platform::DisplayList::Get();
  auto displays = list->Displays();
  auto display = FindDisplay(displays, content->GetId());
  auto main = FindDisplay(displays, list->MainDisplayId());
  if (!display || !main) return {};
  // Flip y around the main display's bottom edge.
  int32_t y = (main->y + main->height) - (display->y + display->height);
  return {display->x, y, display->width, display->height};
}

video_common::Rect GetScreenContentBounds(ScreenContent* content) {
  if (!content) return {};
  auto displays = platform::DisplayList::Get()->Displays();
  auto display = FindDisplay(displays, content->GetId());
  if (!display) return {};
  return {display->x, display->y, display->width, display->height};
}

}  // namespace frame

}  // namespace videosource

#include "VideoSource/processor/libyuv_processor.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate_argb.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

#include <cstring>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "kvlog/log_fmt.h"

namespace videosource {

using video_common::FourCC;
using video_common::kFourCCBGRA;
using video_common::kFourCCI444;
using video_common::kFourCCNV12;
using video_common::kFourCCYUY2;
using video_common::Resolution;

namespace {

// Every pixel of the stored size lies inside the pixmap's planes, so libyuv
// reads and writes nothing past them.
bool HoldsFrame(const HostPixmap& pixmap) {
  const Resolution size = pixmap.GetResolution();
  const uint32_t w = size.width;
  const uint32_t h = size.height;
  if (w == 0 || h == 0) return false;
  // A vector holds what its layout says (the layout's total is 32-bit).
  if (const auto* vector = dynamic_cast<const VectorPixmap*>(&pixmap)) {
    const PlaneLengths lengths =
        CalcPlaneLengths(pixmap.GetLinesize(), static_cast<uint16_t>(h), pixmap.GetPixelFormat());
    if (vector->GetVector().size() < lengths[0] + lengths[1] + lengths[2] + lengths[3]) return false;
  }
  const ConstPlaneDatas planes = pixmap.GetPlaneDatas();
  const Linesizes sizes = pixmap.GetLinesizes();
  const Linecounts counts = pixmap.GetLinecounts();
  auto plane_holds = [&](size_t i, uint32_t row_bytes, uint32_t rows) {
    return planes[i] != nullptr && sizes[i] >= row_bytes && counts[i] >= rows;
  };
  switch (pixmap.GetPixelFormat().value) {
    case kFourCCBGRA.value:
      return plane_holds(0, 4 * w, h);
    case kFourCCNV12.value:
      return plane_holds(0, w, h) && plane_holds(1, (w + 1) / 2 * 2, (h + 1) / 2);
    case kFourCCYUY2.value:
      return plane_holds(0, (w + 1) / 2 * 4, h);
    case kFourCCI444.value:
      return plane_holds(0, w, h) && plane_holds(1, w, h) && plane_holds(2, w, h);
    default:
      return false;
  }
}

}  // namespace

Resolution OutputSizeFor(Resolution stored, const IPixmap& input) {
  if (stored != Resolution{0, 0}) return stored;
  // The displayed size: a turned frame comes out upright.
  return {input.GetWidth(), input.GetHeight()};
}

bool LibyuvProcessor::Init(std::shared_ptr<MacosResource> resource, FourCC, FourCC output, Resolution resolution) {
  KVLOGI("VIDEO_SOURCE", "init libyuv prcessor");
  resource_ = std::move(resource);
  output_ = output;
  resolution_ = resolution;
  return true;
}

std::vector<PixelFormatPair> LibyuvProcessor::GetSupportedIOPixelFormats() const {
  return {{kFourCCBGRA, kFourCCBGRA}, {kFourCCBGRA, kFourCCNV12}, {kFourCCBGRA, kFourCCYUY2},
          {kFourCCBGRA, kFourCCI444}, {kFourCCNV12, kFourCCNV12}, {kFourCCNV12, kFourCCBGRA}};
}

std::shared_ptr<IPixmap> LibyuvProcessor::Convert(const IPixmap& input, MemoryType) {
  const Resolution size = OutputSizeFor(resolution_, input);
  auto output = std::make_shared<VectorPixmap>(resource_, static_cast<uint16_t>(size.width),
                                               static_cast<uint16_t>(size.height), output_, 1);
  return Convert(input, std::move(output));
}

std::shared_ptr<IPixmap> LibyuvProcessor::Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) {
  const auto* in = dynamic_cast<const HostPixmap*>(&input);
  auto* out = dynamic_cast<HostPixmap*>(output.get());
  if (in == nullptr || out == nullptr) {
    KVLOGE("VIDEO_SOURCE", "libyuv converts host pixmaps only");
    return nullptr;
  }
  return Convert(*in, *out) ? output : nullptr;
}

bool LibyuvProcessor::Convert(const HostPixmap& in, HostPixmap& out) {
  const FourCC from = in.GetPixelFormat();
  const FourCC to = out.GetPixelFormat();
  if (!HoldsFrame(in) || !HoldsFrame(out) || out.GetRotation() != Rotation0) {
    KVLOGE("VIDEO_SOURCE", "Unsupported frame: {} {}x{} into {} {}x{}", video_common::ToString(from),
           in.GetResolution().width, in.GetResolution().height, video_common::ToString(to), out.GetResolution().width,
           out.GetResolution().height);
    return false;
  }
  const ConstPlaneDatas src = in.GetPlaneDatas();
  const Linesizes src_sizes = in.GetLinesizes();
  const PlaneDatas dst = out.GetPlaneDatas();
  const Linesizes dst_sizes = out.GetLinesizes();
  const Resolution in_size = in.GetResolution();
  const int width = out.GetWidth();
  const int height = out.GetHeight();

  if (in.GetRotation() != Rotation0) {
    if (from != kFourCCBGRA) {
      KVLOGC("VIDEO_SOURCE", "not support");
      return false;
    }
    VectorPixmap turned(resource_, in.GetWidth(), in.GetHeight(), from, 1);
    if (libyuv::ARGBRotate(src[0], src_sizes[0], turned.GetContiguousData(), turned.GetLinesize(),
                           static_cast<int>(in_size.width), static_cast<int>(in_size.height),
                           static_cast<libyuv::RotationMode>(in.GetRotation() * 90)) != 0) {
      return false;
    }
    return Convert(turned, out);
  }

  if (in_size != out.GetResolution()) {
    if (from == kFourCCNV12 && to == kFourCCNV12) {
      return libyuv::NV12Scale(src[0], src_sizes[0], src[1], src_sizes[1], static_cast<int>(in_size.width),
                               static_cast<int>(in_size.height), dst[0], dst_sizes[0], dst[1], dst_sizes[1], width,
                               height, libyuv::kFilterBox) == 0;
    }
    if (from == kFourCCNV12 && to == kFourCCBGRA) {
      VectorPixmap rgb(resource_, static_cast<uint16_t>(in_size.width), static_cast<uint16_t>(in_size.height),
                       kFourCCBGRA, 1);
      if (libyuv::NV12ToARGB(src[0], src_sizes[0], src[1], src_sizes[1], rgb.GetContiguousData(), rgb.GetLinesize(),
                             static_cast<int>(in_size.width), static_cast<int>(in_size.height)) != 0) {
        return false;
      }
      return Convert(rgb, out);
    }
    if (from != kFourCCBGRA) {
      KVLOGC("VIDEO_SOURCE", "not support");
      return false;
    }
    VectorPixmap scaled(resource_, static_cast<uint16_t>(width), static_cast<uint16_t>(height), from, 1);
    if (libyuv::ARGBScale(src[0], src_sizes[0], in.GetWidth(), in.GetHeight(), scaled.GetContiguousData(),
                          scaled.GetLinesize(), width, height, libyuv::kFilterBox) != 0) {
      return false;
    }
    return Convert(scaled, out);
  }

  if (from == kFourCCBGRA && to == kFourCCBGRA) {
    if (src_sizes[0] == dst_sizes[0]) {
      std::memcpy(dst[0], src[0], in.GetTotalLength());
    } else {
      // Only the pixels of each row: neither row is overrun.
      const size_t row_bytes = static_cast<size_t>(in.GetWidth()) * 4;
      for (int r = 0; r < in.GetHeight(); ++r) {
        std::memcpy(dst[0] + static_cast<size_t>(r) * dst_sizes[0], src[0] + static_cast<size_t>(r) * src_sizes[0],
                    row_bytes);
      }
    }
    return true;
  }
  if (from == kFourCCBGRA && to == kFourCCNV12) {
    return libyuv::ARGBToNV12(src[0], src_sizes[0], dst[0], dst_sizes[0], dst[1], dst_sizes[1], width, height) == 0;
  }
  if (from == kFourCCBGRA && to == kFourCCYUY2) {
    return libyuv::ARGBToYUY2(src[0], src_sizes[0], dst[0], dst_sizes[0], width, height) == 0;
  }
  if (from == kFourCCBGRA && to == kFourCCI444) {
    return libyuv::ARGBToI444(src[0], src_sizes[0], dst[0], dst_sizes[0], dst[1], dst_sizes[1], dst[2], dst_sizes[2],
                              out.GetWidth(), out.GetHeight()) == 0;
  }
  if (from == kFourCCNV12 && to == kFourCCNV12) {
    return libyuv::NV12Copy(src[0], src_sizes[0], src[1], src_sizes[1], dst[0], dst_sizes[0], dst[1], dst_sizes[1],
                            width, height) == 0;
  }
  if (from == kFourCCNV12 && to == kFourCCBGRA) {
    return libyuv::NV12ToARGB(src[0], src_sizes[0], src[1], src_sizes[1], dst[0], dst_sizes[0], width, height) == 0;
  }
  KVLOGC("VIDEO_SOURCE", "not support");
  return false;
}

bool SoftwareProcessor::Init(std::shared_ptr<MacosResource> resource, FourCC input, FourCC output,
                             Resolution resolution) {
  resource_ = resource;
  return libyuv_.Init(std::move(resource), input, output, resolution);
}

std::shared_ptr<IPixmap> SoftwareProcessor::Convert(const IPixmap& input, MemoryType kind) {
  const Resolution size = OutputSizeFor(GetOutputResolution(), input);
  const auto width = static_cast<uint16_t>(size.width);
  const auto height = static_cast<uint16_t>(size.height);
  std::shared_ptr<IPixmap> output;
  if (kind == CVPixel) {
    output = std::make_shared<CVPixelPixmap>(resource_, width, height, GetOutputPixelFormat());
  } else {
    output = std::make_shared<VectorPixmap>(resource_, width, height, GetOutputPixelFormat(), 16);
  }
  return Convert(input, std::move(output));
}

std::shared_ptr<IPixmap> SoftwareProcessor::Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) {
  if (!output) return nullptr;
  if (input.GetMemoryType() == CVPixel) {
    const auto* buffer = dynamic_cast<const CVPixelPixmap*>(&input);
    if (buffer == nullptr) return nullptr;
    // The view keeps the buffer locked until the conversion is done.
    auto view = static_cast<std::shared_ptr<SimplePixmap>>(*buffer);
    if (!view) {
      KVLOGE("VIDEO_SOURCE", "No pixel buffer to convert");
      return nullptr;
    }
    return Convert(*view, std::move(output));
  }
  if (output->GetMemoryType() == CVPixel) {
    auto* target = dynamic_cast<CVPixelPixmap*>(output.get());
    if (target == nullptr || target->GetCVImage() == nullptr) {
      KVLOGE("VIDEO_SOURCE", "No pixel buffer to convert into");
      return nullptr;
    }
    auto converted = Convert(input, Host);
    const auto* host = dynamic_cast<const HostPixmap*>(converted.get());
    if (host == nullptr) return nullptr;
    if (host->GetPixelFormat() != target->GetPixelFormat() || host->GetResolution() != target->GetResolution()) {
      KVLOGE("VIDEO_SOURCE", "Pixel buffer {} {}x{} does not take a {} {}x{} frame",
             video_common::ToString(target->GetPixelFormat()), target->GetResolution().width,
             target->GetResolution().height, video_common::ToString(host->GetPixelFormat()),
             host->GetResolution().width, host->GetResolution().height);
      return nullptr;
    }
    target->Update(*host);
    return output;
  }
  return libyuv_.Convert(input, std::move(output));
}

}  // namespace videosource

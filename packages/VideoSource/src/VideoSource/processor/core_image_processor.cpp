#include "VideoSource/processor/core_image_processor.h"

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/processor/libyuv_processor.h"
#include "kvlog/log_fmt.h"
#include "platform/video/image_context.h"
#include "platform/video/pixel_buffer.h"

namespace videosource {

using video_common::FourCC;
using video_common::Resolution;

struct CoreImageProcessorImpl {
  std::shared_ptr<MacosResource> resource;
  std::unique_ptr<platform::ImageContext> context;
  FourCC output;
  Resolution resolution;
};

CoreImageProcessor::CoreImageProcessor() : impl_(std::make_unique<CoreImageProcessorImpl>()) {}
CoreImageProcessor::~CoreImageProcessor() = default;

bool CoreImageProcessor::Init(std::shared_ptr<MacosResource> resource, FourCC, FourCC output, Resolution resolution) {
  impl_->resource = std::move(resource);
  impl_->output = output;
  impl_->resolution = resolution;
  impl_->context = platform::ImageContext::Create();
  return true;
}

std::vector<PixelFormatPair> CoreImageProcessor::GetSupportedIOPixelFormats() const {
  return {{video_common::kFourCCBGRA, video_common::kFourCCBGRA},
          {video_common::kFourCCBGRA, video_common::kFourCCNV12}};
}

FourCC CoreImageProcessor::GetOutputPixelFormat() const { return impl_->output; }
Resolution CoreImageProcessor::GetOutputResolution() const { return impl_->resolution; }

std::shared_ptr<IPixmap> CoreImageProcessor::Convert(const IPixmap& input, MemoryType kind) {
  const Resolution size = OutputSizeFor(impl_->resolution, input);
  const auto width = static_cast<uint16_t>(size.width);
  const auto height = static_cast<uint16_t>(size.height);
  std::shared_ptr<IPixmap> output;
  if (kind == CVPixel) {
    output = std::make_shared<CVPixelPixmap>(impl_->resource, width, height, impl_->output);
  } else {
    output = std::make_shared<VectorPixmap>(impl_->resource, width, height, impl_->output, 1);
  }
  return Convert(input, std::move(output));
}

std::shared_ptr<IPixmap> CoreImageProcessor::Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) {
  if (!output || !impl_->context) return nullptr;
  if (input.GetMemoryType() != CVPixel) {
    const auto* host = dynamic_cast<const HostPixmap*>(&input);
    // The render neither turns nor reads other formats than the buffers'.
    if (host == nullptr || host->GetRotation() != Rotation0) {
      KVLOGE("VIDEO_SOURCE", "CoreImage takes upright frames only");
      return nullptr;
    }
    CVPixelPixmap copy(impl_->resource, *host);
    if (copy.GetCVImage() == nullptr) return nullptr;
    return Convert(copy, std::move(output));
  }
  const auto* source = dynamic_cast<const CVPixelPixmap*>(&input);
  if (source == nullptr || source->GetCVImage() == nullptr) return nullptr;

  if (output->GetMemoryType() == CVPixel) {
    auto* target = dynamic_cast<CVPixelPixmap*>(output.get());
    if (target == nullptr || target->GetCVImage() == nullptr) return nullptr;
    const int32_t status = impl_->context->Render(*source->GetCVImage(), *target->GetCVImage());
    if (status != platform::kPixelBufferSuccess) {
      KVLOGE("VIDEO_SOURCE", "Error({}) when render", status);
      return nullptr;
    }
    return output;
  }

  auto* target = dynamic_cast<HostPixmap*>(output.get());
  if (target == nullptr) return nullptr;
  auto rendered = std::dynamic_pointer_cast<CVPixelPixmap>(Convert(input, CVPixel));
  if (!rendered) return nullptr;
  auto view = static_cast<std::shared_ptr<SimplePixmap>>(*rendered);
  if (!view || view->GetPixelFormat() != target->GetPixelFormat()) return nullptr;
  target->CopyFrom(*view);
  return output;
}

}  // namespace videosource

#include "VideoSource/processor/processor.h"

#include <cstdlib>
#include <stdexcept>
#include <type_traits>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/pixmap/host_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/pixmap/x264_pixmap.h"
#include "VideoSource/processor/core_image_processor.h"
#include "VideoSource/processor/libyuv_processor.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/profiler.h"

namespace videosource {

using video_common::FourCC;
using video_common::Resolution;

namespace {

bool IsSet(const char* name) { return std::getenv(name) != nullptr; }

}  // namespace

std::shared_ptr<IPixmap> PlatformProcessorProxy::Convert(const IPixmap& input, MemoryType kind) {
  TRACYPLUS_ZONE("Convert");
  return processor_->Convert(input, kind);
}

std::shared_ptr<IPixmap> PlatformProcessorProxy::Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) {
  TRACYPLUS_ZONE("Convert");
  return processor_->Convert(input, std::move(output));
}

std::unique_ptr<IPlatformProcessor> InitProcessors(PlatformProcessors candidates,
                                                   std::shared_ptr<MacosResource> resource, FourCC input, FourCC output,
                                                   Resolution resolution) {
  for (auto& candidate : candidates) {
    for (const auto& pair : candidate->GetSupportedIOPixelFormats()) {
      if (pair.first != input || pair.second != output) continue;
      if (candidate->Init(resource, input, output, resolution)) {
        KVLOGI("VIDEO_SOURCE", "Create {} processor, input pixfmt = {}, output pixfmt = {}, output resolution = {}x{}",
               candidate->GetName(), video_common::ToString(input), video_common::ToString(output), resolution.width,
               resolution.height);
        return std::move(candidate);
      }
      KVLOGW("VIDEO_SOURCE", "Fail to init {} processor", candidate->GetName());
    }
    KVLOGW("VIDEO_SOURCE", "{} processor not support convert from {} to {}", candidate->GetName(),
           video_common::ToString(input), video_common::ToString(output));
  }
  KVLOGE("VIDEO_SOURCE", "NO processor created");
  return nullptr;
}

template <class T>
Processor<T>::Processor(std::shared_ptr<MacosResource> resource, FourCC input, FourCC output, Resolution resolution)
    : resource_(std::move(resource)), input_(input), output_(output), resolution_(resolution) {
  CreatePlatfromProcessorIfNeeded(input, output);
}

template <class T>
Processor<T>::~Processor() = default;

template <class T>
MemoryType Processor<T>::Kind() {
  return std::is_same<T, CVPixelPixmap>::value ? CVPixel : Host;
}

template <class T>
PlatformProcessors Processor<T>::CollectPlatfromProcessors() {
  PlatformProcessors candidates;
  if (std::is_same<T, CVPixelPixmap>::value) {
    if (IsSet("VIDEO_SOURCE_USE_NONE_PROCESSOR")) return candidates;
    if (IsSet("VIDEO_SOURCE_USE_LIBYUV_PROCESSOR")) candidates.push_back(std::make_unique<SoftwareProcessor>());
    candidates.push_back(std::make_unique<CoreImageProcessor>());
    return candidates;
  }
  if (IsSet("VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR")) {
    candidates.push_back(std::make_unique<CoreImageProcessor>());
    candidates.push_back(std::make_unique<SoftwareProcessor>());
  } else {
    candidates.push_back(std::make_unique<SoftwareProcessor>());
    candidates.push_back(std::make_unique<CoreImageProcessor>());
  }
  return candidates;
}

template <class T>
std::unique_ptr<IPlatformProcessor> Processor<T>::CreatePlatfromProcessor(std::shared_ptr<MacosResource> resource,
                                                                          FourCC input, FourCC output,
                                                                          Resolution resolution) {
  return InitProcessors(CollectPlatfromProcessors(), std::move(resource), input, output, resolution);
}

template <class T>
bool Processor<T>::CreatePlatfromProcessorIfNeeded(FourCC input, FourCC output) {
  if (input != input_) {
    input_ = input;
    processor_.reset();
  }
  if (output != output_) {
    output_ = output;
    processor_.reset();
  }
  if (!processor_ && input_ != 0 && output_ != 0) {
    if (auto made = CreatePlatfromProcessor(resource_, input_, output_, resolution_)) {
      processor_ = std::make_unique<PlatformProcessorProxy>(std::move(made));
    }
  }
  return processor_ != nullptr;
}

template <class T>
std::shared_ptr<T> Processor<T>::AsT(std::shared_ptr<IPixmap> pixmap) {
  if (!pixmap) return nullptr;
  if (auto same = std::dynamic_pointer_cast<T>(pixmap)) return same;
  // Another host kind: copied into a T of the same layout.
  auto* host = dynamic_cast<HostPixmap*>(pixmap.get());
  if (host == nullptr) return nullptr;
  if constexpr (std::is_same<T, VectorPixmap>::value || std::is_same<T, X264Pixmap>::value) {
    std::shared_ptr<T> copy;
    if constexpr (std::is_same<T, VectorPixmap>::value) {
      copy = std::make_shared<VectorPixmap>(resource_, host->GetWidth(), host->GetHeight(), host->GetPixelFormat(), 1);
    } else {
      try {
        copy = std::make_shared<X264Pixmap>(resource_, host->GetResolution(), host->GetPixelFormat());
      } catch (const std::out_of_range&) {
        return nullptr;
      }
      if (copy->GetPicture() == nullptr) return nullptr;
    }
    copy->CopyFrom(*host);
    copy->SetTimestamp(host->GetTimestamp());
    return copy;
  } else {
    return nullptr;
  }
}

template <class T>
std::shared_ptr<T> Processor<T>::Convert(std::shared_ptr<IPixmap> input) {
  if (!input) return nullptr;
  if (input->GetMemoryType() == Kind() && input->GetPixelFormat() == output_ &&
      (resolution_ == Resolution{0, 0} || input->GetResolution() == resolution_) && input->GetRotation() == Rotation0) {
    return AsT(input);
  }
  if (!CreatePlatfromProcessorIfNeeded(input->GetPixelFormat(), output_)) return nullptr;
  return AsT(processor_->Convert(*input, Kind()));
}

template <class T>
std::shared_ptr<IPixmap> Processor<T>::Convert(const IPixmap& input, std::shared_ptr<IPixmap> output) {
  if (!output) return nullptr;
  if (!CreatePlatfromProcessorIfNeeded(input.GetPixelFormat(), output->GetPixelFormat())) return nullptr;
  return processor_->Convert(input, std::move(output));
}

template class Processor<HostPixmap>;
template class Processor<VectorPixmap>;
template class Processor<X264Pixmap>;
template class Processor<CVPixelPixmap>;

}  // namespace videosource

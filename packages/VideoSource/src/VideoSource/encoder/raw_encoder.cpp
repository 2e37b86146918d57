#include "VideoSource/encoder/raw_encoder.h"

#include <exception>

#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/processor/processor.h"
#include "VideoSource/sample/vector_sample.h"
#include "kvlog/log_fmt.h"

namespace videosource {

using video_common::Capability;

std::vector<Capability> RawEncoder::Builder::GetCapabilities() const {
  return {{video_common::kFourCCRAW0, video_common::kFourCCNV12, 1920, 1080, 30},
          {video_common::kFourCCRAW0, video_common::kFourCCBGRA, 1920, 1080, 30}};
}

std::unique_ptr<IVideoEncoder> RawEncoder::Builder::Build(std::shared_ptr<MacosResource> resource,
                                                          const Capability& capability, const EncodeOption& option) {
  auto encoder = std::make_unique<RawEncoder>(std::move(resource));
  encoder->Init(capability, option);
  return encoder;
}

RawEncoder::RawEncoder(std::shared_ptr<MacosResource> resource) : resource_(std::move(resource)) {}

RawEncoder::~RawEncoder() {
  processor_.reset();
  output_ = nullptr;
  resource_.reset();
}

bool RawEncoder::Init(const Capability& capability, const EncodeOption&) {
  capability_ = capability;
  processor_ = std::make_unique<Processor<VectorPixmap>>(resource_, video_common::FourCC(0), capability.pixfmt,
                                                         video_common::Resolution{0, 0});
  return true;
}

bool RawEncoder::Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) {
  // A frame too large to hold fails here, not in the encode director.
  try {
    return EncodeFrame(std::move(pixmap), key_frame);
  } catch (const std::exception& e) {
    KVLOGE("VIDEO_SOURCE", "Fail to encode a raw frame: {}", e.what());
    return false;
  }
}

bool RawEncoder::EncodeFrame(std::shared_ptr<IPixmap> pixmap, bool) {
  if (!pixmap || !processor_) return false;
  std::shared_ptr<VectorPixmap> converted = processor_->Convert(pixmap);
  if (!converted) return false;
  // The receiver knows only the size: rows padded for alignment are packed.
  const uint16_t packed = CalcLinesize(converted->GetWidth(), 1, converted->GetPixelFormat());
  if (converted->GetLinesize() != packed) {
    auto repacked = std::make_shared<VectorPixmap>(resource_, converted->GetWidth(), converted->GetHeight(),
                                                   converted->GetPixelFormat(), 1);
    repacked->CopyFrom(*converted);
    converted = std::move(repacked);
  }
  auto sample = std::make_shared<VectorSample>(resource_, converted->GetVector());
  sample->SetResolution(converted->GetResolution());
  // The converted picture is new and carries no time of its own.
  sample->SetTimestamp(pixmap->GetTimestamp());
  if (output_) output_(sample);
  return true;
}

}  // namespace videosource

#include "VideoSource/encoder/x264/x264_encoder.h"

#include <x264.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>

#include "VideoSource/pixmap/x264_pixmap.h"
#include "VideoSource/processor/processor.h"
#include "VideoSource/sample/vector_sample.h"
#include "kvlog/log_fmt.h"

namespace videosource {

using video_common::Capability;
using video_common::FourCC;

namespace {

struct ChromaFormat {
  FourCC picture;
  int csp;
};

const std::map<uint32_t, ChromaFormat> kChromaFormatMap = {
    {video_common::kFourCCNV12, {video_common::kFourCCNV12, X264_CSP_NV12}},
    {video_common::kFourCCYUY2, {video_common::kFourCCYUY2, X264_CSP_YUYV}},
    {video_common::kFourCCAYUV, {video_common::kFourCCI444, X264_CSP_I444}},
};

}  // namespace

int X264Encoder::Builder::GetPriority(const EncodeOption& option) const { return option.hardware_accelerate ? 60 : 80; }

std::vector<Capability> X264Encoder::Builder::GetCapabilities() const {
  if (std::getenv("VIDEO_SOURCE_FORCE_4K") != nullptr) {
    return {{video_common::kFourCCH264, video_common::kFourCCNV12, 3840, 2160, 30}};
  }
  return {{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 30}};
}

std::unique_ptr<IVideoEncoder> X264Encoder::Builder::Build(std::shared_ptr<MacosResource> resource,
                                                           const Capability& capability, const EncodeOption& option) {
  auto encoder = std::make_unique<X264Encoder>(std::move(resource));
  if (!encoder->Init(capability, option)) return nullptr;
  return encoder;
}

X264Encoder::X264Encoder(std::shared_ptr<MacosResource> resource) : resource_(std::move(resource)) {}

X264Encoder::~X264Encoder() {
  processor_.reset();
  picture_.reset();
  encoder_.reset();
  output_ = nullptr;
  resource_.reset();
}

bool X264Encoder::Init(const Capability& capability, const EncodeOption& option) {
  capability_ = capability;
  const auto format = kChromaFormatMap.find(capability.pixfmt);
  if (format == kChromaFormatMap.end()) return false;
  const ChromaFormat chroma = format->second;
  output_size_ = {static_cast<uint16_t>(option.max_resolution.width + 1) & 0xFFFEu,
                  static_cast<uint16_t>(option.max_resolution.height + 1) & 0xFFFEu};

  x264_param_t param;
  x264_param_default_preset(&param, "ultrafast", "zerolatency");

  uint32_t bitrate = option.bitrate;
  if (bitrate == 0) {
    const int32_t pixels = static_cast<int32_t>(option.max_resolution.width * option.max_resolution.height);
    bitrate = static_cast<uint32_t>(option.hd_mode ? pixels / 400 + 3600 : pixels / 432 + 3000);
  }
  const uint32_t max_bitrate = option.max_bitrate != 0 ? option.max_bitrate : 10000;
  bitrate_ = std::min(bitrate, max_bitrate);
  KVLOGI("VIDEO_SOURCE", "Bitrate = {}", bitrate_);

  param.i_width = static_cast<int>(output_size_.width);
  param.i_height = static_cast<int>(output_size_.height);
  param.i_fps_num = option.frame_rate;
  param.i_csp = chroma.csp;
  param.i_threads = 1;
  param.i_keyint_max = X264_KEYINT_MAX_INFINITE;
  param.i_log_level = X264_LOG_WARNING;
  param.rc.i_rc_method = X264_RC_CRF;
  param.rc.f_rf_constant = 18.0f;
  param.rc.b_filler = 0;
  param.rc.i_vbv_max_bitrate = static_cast<int>(bitrate_);
  param.rc.i_vbv_buffer_size = static_cast<int>(bitrate_ * 2);
  param.b_opencl = 0;

  x264_t* handle = x264_encoder_open(&param);
  if (handle == nullptr) {
    KVLOGE("VIDEO_SOURCE", "Fail to open x264_encoder");
    return false;
  }
  encoder_ = std::shared_ptr<x264_t>(handle, x264_encoder_close);

  picture_ = std::make_shared<X264Pixmap>(resource_, output_size_, chroma.picture);
  if (picture_->GetPicture() == nullptr) {
    KVLOGE("VIDEO_SOURCE", "No x264 picture for {}x{}", output_size_.width, output_size_.height);
    return false;
  }
  processor_ =
      std::make_unique<Processor<X264Pixmap>>(resource_, video_common::kFourCCBGRA, chroma.picture, output_size_);
  return processor_->GetPlatformProcessor() != nullptr;
}

bool X264Encoder::Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) {
  // A frame too large to hold fails here, not in the encode director.
  try {
    return EncodeFrame(std::move(pixmap), key_frame);
  } catch (const std::exception& e) {
    KVLOGE("VIDEO_SOURCE", "Fail to encode a frame: {}", e.what());
    return false;
  }
}

bool X264Encoder::EncodeFrame(std::shared_ptr<IPixmap> pixmap, bool key_frame) {
  if (!pixmap || !encoder_ || !picture_ || !processor_) return false;
  // The picture stays ours when the conversion fails.
  if (!processor_->Convert(*pixmap, picture_)) return false;
  picture_->SetFrameType(key_frame ? X264_TYPE_IDR : X264_TYPE_AUTO);

  x264_nal_t* nals = nullptr;
  int nal_count = 0;
  x264_picture_t picture_out;
  const int size = x264_encoder_encode(encoder_.get(), &nals, &nal_count, picture_->GetPicture(), &picture_out);
  if (size < 1) {
    KVLOGE("VIDEO_SOURCE", "Error({}) when x264_encoder_encode", size);
    return false;
  }
  // x264 lays the NAL units of a frame out one after another.
  auto sample = std::make_shared<VectorSample>(resource_, static_cast<size_t>(size), nals[0].p_payload);
  sample->SetResolution(output_size_);
  sample->SetTimestamp(pixmap->GetTimestamp());
  sample->SetIdr(key_frame);
  if (output_) output_(sample);
  return true;
}

}  // namespace videosource

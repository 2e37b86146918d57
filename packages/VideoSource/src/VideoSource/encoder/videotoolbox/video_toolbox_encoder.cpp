#include "VideoSource/encoder/videotoolbox/video_toolbox_encoder.h"

#include <atomic>
#include <map>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/platform/macos/platform.h"
#include "VideoSource/processor/processor.h"
#include "VideoSource/sample/coremedia/core_media_sample.h"
#include "kvlog/log_fmt.h"
#include "platform/video/compression_session.h"
#include "platform/video/display_stream_update.h"
#include "platform/video/sample_buffer.h"

namespace videosource {

using video_common::Capability;
using video_common::Resolution;

namespace {

const std::map<uint32_t, uint32_t> kCMVideoCodecTypeMap = {
    {video_common::kFourCCH264.value, platform::kVideoCodecTypeH264},
    {video_common::kFourCCH265.value, platform::kVideoCodecTypeHEVC},
};

constexpr int32_t kKeyFrameInterval = 9000;

// The last status the session reported, shared by every encoder.
std::atomic<int32_t>& LastCallbackStatus() {
  static std::atomic<int32_t> status{0};
  return status;
}

}  // namespace

std::vector<Capability> VideoToolboxEncoder::Builder::GetCapabilities() const {
  return {{video_common::kFourCCH264, video_common::kFourCCNV12, 3840, 2160, 60}};
}

std::unique_ptr<IVideoEncoder> VideoToolboxEncoder::Builder::Build(std::shared_ptr<MacosResource> resource,
                                                                   const Capability& capability,
                                                                   const EncodeOption& option) {
  auto encoder = std::make_unique<VideoToolboxEncoder>(std::move(resource));
  if (!encoder->Init(capability, option)) return nullptr;
  return encoder;
}

VideoToolboxEncoder::VideoToolboxEncoder(std::shared_ptr<MacosResource> resource) : resource_(std::move(resource)) {}

VideoToolboxEncoder::~VideoToolboxEncoder() {
  if (session_) {
    session_->CompleteFrames();
    session_->Invalidate();
    session_.reset();
  }
  processor_.reset();
  output_ = nullptr;
  resource_.reset();
}

Resolution VideoToolboxEncoder::SessionSize(Resolution resolution) {
  return {static_cast<uint16_t>((resolution.width + 8) & 0xFFF0),
          static_cast<uint16_t>((resolution.height + 2) & 0xFFFC)};
}

bool VideoToolboxEncoder::Init(const Capability& capability, const EncodeOption& option) {
  option_ = option;
  capability_ = capability;
  const Resolution size = SessionSize(option.max_resolution);
  option_.max_resolution = size;

  platform::EncoderSpecification encoder_spec;
  encoder_spec.enable_hardware_accelerated_encoder = true;

  processor_ = std::make_unique<Processor<CVPixelPixmap>>(resource_, video_common::kFourCCBGRA,
                                                          video_common::kFourCCNV12, Resolution{0, 0});
  KVLOGI("VIDEO_SOURCE", "encoder set source image fmt = nv12 videorange");
  platform::SourceImageAttributes attributes;
  attributes.pixel_format = platform::kPixelFormat420YpCbCr8BiPlanar;
  attributes.width = size.width;
  attributes.height = size.height;

  const bool since_12_1 = Available("12.1");
  if (since_12_1 && !Available("13.0")) {
    KVLOGI("VIDEO_SOURCE", "enable low latency");
    encoder_spec.enable_low_latency_rate_control = true;
  }

  const uint32_t codec = kCMVideoCodecTypeMap.at(capability.codec.value);
  int32_t status = platform::VideoCompressionSession::Create(size.width, size.height, codec, encoder_spec, &attributes,
                                                             &VTCompressionOutputCallback, this, &session_);
  if (status != platform::kCompressionSuccess || !session_) {
    KVLOGE("VIDEO_SOURCE", "Error when create compression session: code = {}", status);
    if (!since_12_1) return false;
    encoder_spec.enable_low_latency_rate_control.reset();
    status = platform::VideoCompressionSession::Create(size.width, size.height, codec, encoder_spec, &attributes,
                                                       &VTCompressionOutputCallback, this, &session_);
    if (status != platform::kCompressionSuccess || !session_) {
      KVLOGE("VIDEO_SOURCE", "Error when recreate compression session: code = {}", status);
      session_.reset();
      return false;
    }
  }

  session_->SetMaxKeyFrameInterval(kKeyFrameInterval);

  const int32_t pixels = static_cast<int32_t>(size.width) * static_cast<int32_t>(size.height);
  const int32_t divisor = option_.hd_mode ? 400 : 432;
  uint32_t average = option_.bitrate;
  if (Available("10.15")) {
    if (average == 0) average = static_cast<uint32_t>(pixels / divisor + (option_.hd_mode ? 700 : 100));
    if (option_.max_bitrate == 0) option_.max_bitrate = 5500;
  } else {
    if (average == 0) average = static_cast<uint32_t>(pixels / divisor + (option_.hd_mode ? 4200 : 3600));
    if (option_.max_bitrate == 0) option_.max_bitrate = 9000;
  }
  if (average > option_.max_bitrate) average = option_.max_bitrate;
  average_bitrate_ = average;

  const double limit_bytes = option_.max_bitrate * 0.125 * 1000 * 20;
  const double limit_seconds = 2.0;
  KVLOGI("VIDEO_SOURCE", "Avarage Bitrate = {}", average_bitrate_);
  KVLOGI("VIDEO_SOURCE", "Max Bitrate = {}", option_.max_bitrate);

  session_->SetAverageBitRate(average_bitrate_ * 1000u);
  session_->SetDataRateLimits(limit_bytes, limit_seconds);
  session_->SetExpectedFrameRate(option_.frame_rate);
  session_->SetAllowFrameReordering(false);
  session_->SetRealTime(true);
  if (option_.hd_mode) session_->SetMaxKeyFrameInterval(platform::kNoKeyFrameInterval);
  return true;
}

namespace {
// What the session carries for one frame: the pixmap kept alive, and its time.
struct PendingFrame {
  std::shared_ptr<IPixmap> pixmap;
  Timestamp timestamp;
};
}  // namespace

bool VideoToolboxEncoder::Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) {
  if (!session_ || !pixmap) return false;
  auto* input = dynamic_cast<CVPixelPixmap*>(pixmap.get());
  if (input == nullptr || input->GetCVImage() == nullptr) return false;

  platform::PixelBuffer* image = input->GetCVImage();
  const CVPixelPixmap* source = input;
  std::shared_ptr<CVPixelPixmap> converted;
  if (input->GetPixelFormat() != video_common::kFourCCNV12) {
    converted = processor_->Convert(pixmap);
    if (converted && converted->GetCVImage() != nullptr) {
      image = converted->GetCVImage();
      source = converted.get();
    }
  }

  platform::FrameOptions options;
  if (!option_.hd_mode && source->GetDisplayStreamUpdate() != nullptr) {
    const platform::DisplayStreamUpdate* update = source->GetDisplayStreamUpdate();
    options.dirty_rects = update->DirtyRects();
    for (const auto& rect : update->MovedRects()) {
      options.moved_rects.push_back({rect, update->MoveDx(), update->MoveDy()});
    }
  }
  options.force_key_frame = key_frame;

  if (first_timestamp_ == Timestamp{}) first_timestamp_ = pixmap->GetTimestamp();
  const int64_t pts_ms =
      std::chrono::duration_cast<std::chrono::nanoseconds>(pixmap->GetTimestamp() - first_timestamp_).count() / 1000000;

  // The time is taken now: the caller may stamp the pixmap again for a repeat
  // while this frame is still in the session.
  auto* frame_ref = new PendingFrame{pixmap, pixmap->GetTimestamp()};
  const int32_t status = session_->EncodeFrame(image, pts_ms, &options, frame_ref);
  if (status != platform::kCompressionSuccess) {
    // No callback follows a refused frame.
    delete frame_ref;
    KVLOGE("VIDEO_SOURCE", "Error({}) when VTCompressionSessionEncodeFrame", status);
    return false;
  }
  return true;
}

void VideoToolboxEncoder::VTCompressionOutputCallback(void* output_ref, void* frame_ref, int32_t status,
                                                      uint32_t /*info_flags*/, platform::SampleBuffer* sample) {
  auto* encoder = static_cast<VideoToolboxEncoder*>(output_ref);
  Timestamp timestamp{};
  if (frame_ref != nullptr) {
    auto* pending = static_cast<PendingFrame*>(frame_ref);
    timestamp = pending->timestamp;
    delete pending;
  }

  std::atomic<int32_t>& last = LastCallbackStatus();
  const int32_t previous = last.exchange(status, std::memory_order_acq_rel);
  if (status != 0) {
    if (status != previous) KVLOGE("VIDEO_SOURCE", "Error when VTCompressionOutputCallback, status = {}", status);
    return;
  }
  if (sample == nullptr || encoder == nullptr) return;
  bool ready = false;
  if (sample->DataIsReady(&ready) != platform::kSampleBufferSuccess || !ready) return;

  auto out = std::make_shared<CoreMediaSample>(*sample);
  out->SetResolution(encoder->option_.max_resolution);
  out->SetTimestamp(timestamp);
  if (encoder->output_) encoder->output_(out);
}

}  // namespace videosource

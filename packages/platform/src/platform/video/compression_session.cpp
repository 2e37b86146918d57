#include "platform/video/compression_session.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/video/avcodec_library.h"
#include "platform/video/sample_buffer.h"

namespace platform {

namespace {

constexpr int32_t kMaxSide = 16384;

struct CompressionHooks {
  std::mutex mutex;
  std::deque<int32_t> create_statuses;
  std::deque<int32_t> encode_statuses;
  std::deque<VideoCompressionSession::CallbackInjection> callbacks;
  std::vector<std::shared_ptr<const CompressionSessionRecord>> records;
};

CompressionHooks& CompressionTestHooks() {
  static CompressionHooks hooks;
  return hooks;
}

std::optional<int32_t> NextCreateStatus() {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (h.create_statuses.empty()) return std::nullopt;
  const int32_t status = h.create_statuses.front();
  h.create_statuses.pop_front();
  return status;
}

std::optional<int32_t> NextEncodeStatus() {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (h.encode_statuses.empty()) return std::nullopt;
  const int32_t status = h.encode_statuses.front();
  h.encode_statuses.pop_front();
  return status;
}

std::optional<VideoCompressionSession::CallbackInjection> NextCallbackInjection() {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (h.callbacks.empty()) return std::nullopt;
  const auto injection = h.callbacks.front();
  h.callbacks.pop_front();
  return injection;
}

// Splits an Annex B stream into NAL units (start codes of 3 or 4 bytes).
std::vector<std::pair<const uint8_t*, size_t>> SplitAnnexB(const uint8_t* data, size_t size) {
  std::vector<std::pair<const uint8_t*, size_t>> units;
  size_t i = 0;
  size_t start = SIZE_MAX;
  while (i + 3 <= size) {
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
      if (start != SIZE_MAX) {
        size_t end = i;
        while (end > start && data[end - 1] == 0) --end;  // trailing zeros belong to the next start code
        units.emplace_back(data + start, end - start);
      }
      i += 3;
      start = i;
    } else {
      ++i;
    }
  }
  if (start != SIZE_MAX && start < size) units.emplace_back(data + start, size - start);
  return units;
}

bool IsParameterSet(uint32_t codec, uint8_t header) {
  if (codec == kVideoCodecTypeH264) {
    const int type = header & 0x1F;
    return type == 7 || type == 8;
  }
  const int type = (header >> 1) & 0x3F;
  return type == 32 || type == 33 || type == 34;
}

AVPixelFormat CompressionToAv(PixelFormatType type) {
  switch (type) {
    case kPixelFormat32BGRA:
      return AV_PIX_FMT_BGRA;
    case kPixelFormat420YpCbCr8BiPlanar:
      return AV_PIX_FMT_NV12;
    default:
      return AV_PIX_FMT_NONE;
  }
}

struct CompressionFrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, CompressionFrameDeleter>;

}  // namespace

struct VideoCompressionSession::Impl {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t codec_type = 0;
  CompressionOutputCallback callback = nullptr;
  void* output_ref = nullptr;
  std::shared_ptr<CompressionSessionRecord> record;

  // Caller's thread.
  CompressionProperties properties;
  AVCodecContext* context = nullptr;  // owned by the output thread once opened
  SwsContext* sws = nullptr;
  bool invalid = false;
  int64_t next_pts = 0;
  // libx264 takes NV12 as it is; libx265 wants planar 4:2:0.
  AVPixelFormat frame_format = AV_PIX_FMT_NV12;
  VideoFormatDescription format;

  struct Job {
    FramePtr frame;  // null: flush
    void* frame_ref = nullptr;
  };
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Job> queue;
  size_t in_flight = 0;     // frames sent to the codec and not yet answered
  bool processing = false;  // the thread works on a job
  bool stopping = false;
  std::thread thread;

  ~Impl() {
    if (sws != nullptr) sws_freeContext(sws);
    if (context != nullptr) AvCodec().free_context(&context);
  }

  bool Open();
  FramePtr Convert(PixelBuffer& image);
  void Run();
  void Deliver(void* frame_ref, int32_t status, const AVPacket* packet);
};

bool VideoCompressionSession::Impl::Open() {
  const bool hevc = codec_type == kVideoCodecTypeHEVC;
  const AVCodec* codec = AvCodec().find_encoder_by_name(hevc ? "libx265" : "libx264");
  if (codec == nullptr) return false;
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
  });
  context = AvCodec().alloc_context3(codec);
  if (context == nullptr) return false;
  const uint32_t fps = properties.expected_frame_rate.value_or(0) > 0 ? *properties.expected_frame_rate : 30;
  context->width = width;
  context->height = height;
  context->pix_fmt = frame_format;
  context->time_base = AVRational{1, static_cast<int>(fps)};
  context->framerate = AVRational{static_cast<int>(fps), 1};
  context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  context->thread_count = 0;
  if (properties.average_bit_rate) context->bit_rate = *properties.average_bit_rate;
  if (properties.data_rate_limit_bytes && properties.data_rate_limit_seconds) {
    const double bytes = *properties.data_rate_limit_bytes;
    const double seconds = *properties.data_rate_limit_seconds;
    context->rc_max_rate = static_cast<int64_t>(bytes * 8 / seconds);
    context->rc_buffer_size = static_cast<int>(std::min(bytes * 8, 2147483647.0));
  }
  if (!properties.allow_frame_reordering.value_or(true)) context->max_b_frames = 0;
  const int32_t interval = properties.max_key_frame_interval.value_or(0);
  std::string codec_params;
  if (interval == kNoKeyFrameInterval) {
    codec_params = hevc ? "keyint=-1" : "keyint=infinite";
    context->gop_size = -1;
  } else if (interval > 0) {
    context->gop_size = interval;
  }

  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", hevc ? "ultrafast" : "superfast", 0);
  if (properties.real_time.value_or(false)) av_dict_set(&options, "tune", "zerolatency", 0);
  av_dict_set(&options, "forced-idr", "1", 0);
  if (hevc) {
    codec_params += codec_params.empty() ? "log-level=error" : ":log-level=error";
    av_dict_set(&options, "x265-params", codec_params.c_str(), 0);
  } else if (!codec_params.empty()) {
    av_dict_set(&options, "x264-params", codec_params.c_str(), 0);
  }
  const int result = AvCodec().open2(context, codec, &options);
  av_dict_free(&options);
  if (result < 0) {
    KVLOGE("PLATFORM", "Cannot open {} for {}x{}: {}", codec->name, width, height, result);
    AvCodec().free_context(&context);
    return false;
  }

  format.media_subtype = codec_type;
  format.nal_unit_header_length = 4;
  format.parameter_sets.clear();
  for (const auto& unit : SplitAnnexB(context->extradata, static_cast<size_t>(context->extradata_size))) {
    if (unit.second > 0 && IsParameterSet(codec_type, unit.first[0])) {
      format.parameter_sets.emplace_back(unit.first, unit.first + unit.second);
    }
  }
  thread = std::thread([this] { Run(); });
  return true;
}

FramePtr VideoCompressionSession::Impl::Convert(PixelBuffer& image) {
  const AVPixelFormat source = CompressionToAv(image.PixelFormat());
  if (source == AV_PIX_FMT_NONE || image.Width() == 0 || image.Height() == 0) return nullptr;
  FramePtr frame(av_frame_alloc());
  if (!frame) return nullptr;
  frame->format = frame_format;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;

  image.LockBaseAddress(1);
  const uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
  int strides[4] = {0, 0, 0, 0};
  if (image.PlaneCount() == 0) {
    planes[0] = image.BaseAddress();
    strides[0] = static_cast<int>(image.BytesPerRow());
  } else {
    for (size_t i = 0; i < image.PlaneCount() && i < 4; ++i) {
      planes[i] = image.BaseAddressOfPlane(i);
      strides[i] = static_cast<int>(image.BytesPerRowOfPlane(i));
    }
  }
  bool ok = true;
  if (source == AV_PIX_FMT_NV12 && frame_format == AV_PIX_FMT_NV12 && static_cast<int32_t>(image.Width()) == width &&
      static_cast<int32_t>(image.Height()) == height) {
    av_image_copy_plane(frame->data[0], frame->linesize[0], planes[0], strides[0], width, height);
    av_image_copy_plane(frame->data[1], frame->linesize[1], planes[1], strides[1], (width + 1) / 2 * 2,
                        (height + 1) / 2);
  } else {
    sws = sws_getCachedContext(sws, static_cast<int>(image.Width()), static_cast<int>(image.Height()), source, width,
                               height, frame_format, SWS_BILINEAR, nullptr, nullptr, nullptr);
    ok = sws != nullptr &&
         sws_scale(sws, planes, strides, 0, static_cast<int>(image.Height()), frame->data, frame->linesize) > 0;
  }
  image.UnlockBaseAddress(1);
  if (!ok) return nullptr;
  return frame;
}

void VideoCompressionSession::Impl::Deliver(void* frame_ref, int32_t status, const AVPacket* packet) {
  const auto injection = NextCallbackInjection();
  if (injection && (injection->drop || injection->status != kCompressionSuccess)) {
    callback(output_ref, frame_ref, injection->drop ? kCompressionSuccess : injection->status,
             injection->drop ? kEncodeInfoFrameDropped : 0, nullptr);
    return;
  }
  if (status != kCompressionSuccess || packet == nullptr) {
    callback(output_ref, frame_ref, status, 0, nullptr);
    return;
  }
  std::vector<uint8_t> data;
  data.reserve(static_cast<size_t>(packet->size) + 64);
  for (const auto& unit : SplitAnnexB(packet->data, static_cast<size_t>(packet->size))) {
    if (unit.second == 0) continue;
    // Parameter sets travel in the format description only.
    if (IsParameterSet(codec_type, unit.first[0])) continue;
    const uint32_t n = static_cast<uint32_t>(unit.second);
    const uint8_t prefix[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    data.insert(data.end(), prefix, prefix + 4);
    data.insert(data.end(), unit.first, unit.first + unit.second);
  }
  const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
  SampleBuffer sample(true, format, std::move(data), !key);
  callback(output_ref, frame_ref, kCompressionSuccess, 0, &sample);
}

void VideoCompressionSession::Impl::Run() {
  kvlog::v3::SetCurrentThreadName("CompressionSession");
  AVPacket* packet = AvCodec().packet_alloc();
  std::deque<void*> pending;  // frame references sent to the codec, in order
  bool failed = false;
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex);
      cv.wait(lock, [&] { return stopping || !queue.empty(); });
      if (queue.empty()) break;
      job = std::move(queue.front());
      queue.pop_front();
      processing = true;
    }
    const bool flush = !job.frame;
    if (!flush) pending.push_back(job.frame_ref);
    int result = failed ? AVERROR_EXTERNAL : AvCodec().send_frame(context, job.frame.get());
    while (result >= 0 && !pending.empty()) {
      result = AvCodec().receive_packet(context, packet);
      if (result < 0) break;
      void* ref = pending.front();
      pending.pop_front();
      Deliver(ref, kCompressionSuccess, packet);
      AvCodec().packet_unref(packet);
    }
    if (flush || (result < 0 && result != AVERROR(EAGAIN))) {
      // The codec is drained or broken: the frames it holds are not coming.
      if (!flush) failed = true;
      while (!pending.empty()) {
        Deliver(pending.front(), kCompressionEncoderMalfunctionErr, nullptr);
        pending.pop_front();
      }
      if (flush) AvCodec().flush_buffers(context);
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      in_flight = pending.size();
      processing = false;
    }
    cv.notify_all();
  }
  // Invalidated: whatever is still held is answered before the thread ends.
  while (!pending.empty()) {
    callback(output_ref, pending.front(), kCompressionInvalidSessionErr, 0, nullptr);
    pending.pop_front();
  }
  AvCodec().packet_free(&packet);
}

VideoCompressionSession::VideoCompressionSession() : impl_(std::make_unique<Impl>()) {}

VideoCompressionSession::~VideoCompressionSession() { Invalidate(); }

int32_t VideoCompressionSession::Create(int32_t width, int32_t height, uint32_t codec,
                                        const EncoderSpecification& encoder_spec,
                                        const SourceImageAttributes* source_attributes,
                                        CompressionOutputCallback callback, void* output_ref,
                                        std::unique_ptr<VideoCompressionSession>* out) {
  if (out == nullptr) return kCompressionParameterErr;
  out->reset();
  if (const auto injected = NextCreateStatus(); injected && *injected != kCompressionSuccess) return *injected;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return kCompressionParameterErr;
  }
  if (codec != kVideoCodecTypeH264 && codec != kVideoCodecTypeHEVC) return kCompressionCouldNotFindEncoderErr;
  const AvCodecLibrary* av = AvCodecLibrary::Get();
  if (av == nullptr || av->find_encoder_by_name(codec == kVideoCodecTypeHEVC ? "libx265" : "libx264") == nullptr) {
    return kCompressionCouldNotFindEncoderErr;
  }
  std::unique_ptr<VideoCompressionSession> session(new VideoCompressionSession());
  Impl& impl = *session->impl_;
  impl.width = width;
  impl.height = height;
  impl.codec_type = codec;
  impl.frame_format = codec == kVideoCodecTypeHEVC ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_NV12;
  impl.callback = callback;
  impl.output_ref = output_ref;
  impl.record = std::make_shared<CompressionSessionRecord>();
  impl.record->width = width;
  impl.record->height = height;
  impl.record->codec = codec;
  impl.record->encoder_spec = encoder_spec;
  if (source_attributes != nullptr) impl.record->source_attributes = *source_attributes;
  {
    CompressionHooks& h = CompressionTestHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.records.push_back(impl.record);
  }
  *out = std::move(session);
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::SetAverageBitRate(uint32_t bits_per_second) {
  impl_->properties.average_bit_rate = bits_per_second;
  impl_->record->properties.average_bit_rate = bits_per_second;
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::SetDataRateLimits(double bytes, double seconds) {
  if (!(bytes > 0) || !(seconds > 0)) return kCompressionParameterErr;
  impl_->properties.data_rate_limit_bytes = bytes;
  impl_->properties.data_rate_limit_seconds = seconds;
  impl_->record->properties.data_rate_limit_bytes = bytes;
  impl_->record->properties.data_rate_limit_seconds = seconds;
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::SetExpectedFrameRate(uint32_t frame_rate) {
  impl_->record->properties.expected_frame_rate = frame_rate;
  if (frame_rate == 0) return kCompressionParameterErr;
  impl_->properties.expected_frame_rate = frame_rate;
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::SetAllowFrameReordering(bool allow) {
  impl_->properties.allow_frame_reordering = allow;
  impl_->record->properties.allow_frame_reordering = allow;
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::SetRealTime(bool real_time) {
  impl_->properties.real_time = real_time;
  impl_->record->properties.real_time = real_time;
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::SetMaxKeyFrameInterval(int32_t interval) {
  impl_->record->properties.max_key_frame_interval = interval;
  if (interval <= 0) return kCompressionParameterErr;
  impl_->properties.max_key_frame_interval = interval;
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::PrepareToEncodeFrames() {
  Impl& impl = *impl_;
  if (impl.invalid) return kCompressionInvalidSessionErr;
  impl.record->prepared = true;
  if (impl.context == nullptr && !impl.Open()) return kCompressionEncoderMalfunctionErr;
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::EncodeFrame(PixelBuffer* image, int64_t pts_ms, const FrameOptions* options,
                                             void* frame_ref) {
  Impl& impl = *impl_;
  if (impl.invalid) return kCompressionInvalidSessionErr;
  if (image == nullptr || impl.callback == nullptr) return kCompressionParameterErr;
  if (const auto injected = NextEncodeStatus(); injected && *injected != kCompressionSuccess) return *injected;
  CompressionSessionRecord::Frame record{image, image->PixelFormat(), pts_ms, options ? *options : FrameOptions{}};
  impl.record->frames.push_back(std::move(record));
  if (impl.context == nullptr && !impl.Open()) return kCompressionEncoderMalfunctionErr;
  FramePtr frame = impl.Convert(*image);
  if (!frame) return kCompressionParameterErr;
  // Internal times count frames: the codec wants strictly rising times.
  frame->pts = impl.next_pts++;
  if (options != nullptr && options->force_key_frame) frame->pict_type = AV_PICTURE_TYPE_I;
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    impl.queue.push_back(Impl::Job{std::move(frame), frame_ref});
  }
  impl.cv.notify_all();
  return kCompressionSuccess;
}

int32_t VideoCompressionSession::CompleteFrames() {
  Impl& impl = *impl_;
  if (impl.invalid) return kCompressionInvalidSessionErr;
  impl.record->completed = true;
  if (!impl.thread.joinable()) return kCompressionSuccess;
  std::unique_lock<std::mutex> lock(impl.mutex);
  impl.cv.wait(lock, [&] { return impl.queue.empty() && !impl.processing; });
  if (impl.in_flight > 0) {
    // The codec still holds frames: drain it.
    impl.queue.push_back(Impl::Job{});
    impl.cv.notify_all();
  }
  impl.cv.wait(lock, [&] { return impl.queue.empty() && !impl.processing && impl.in_flight == 0; });
  return kCompressionSuccess;
}

void VideoCompressionSession::Invalidate() {
  Impl& impl = *impl_;
  if (impl.invalid) return;
  impl.invalid = true;
  impl.record->invalidated = true;
  std::deque<Impl::Job> dropped;
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    dropped.swap(impl.queue);
    impl.stopping = true;
  }
  impl.cv.notify_all();
  if (impl.thread.joinable()) impl.thread.join();
  for (auto& job : dropped) {
    if (job.frame) impl.callback(impl.output_ref, job.frame_ref, kCompressionInvalidSessionErr, 0, nullptr);
  }
}

void VideoCompressionSession::InjectCreateStatuses(std::vector<int32_t> statuses) {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.create_statuses.assign(statuses.begin(), statuses.end());
}

void VideoCompressionSession::InjectEncodeStatuses(std::vector<int32_t> statuses) {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.encode_statuses.assign(statuses.begin(), statuses.end());
}

void VideoCompressionSession::InjectCallbacks(std::vector<CallbackInjection> injections) {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.callbacks.assign(injections.begin(), injections.end());
}

std::vector<std::shared_ptr<const CompressionSessionRecord>> VideoCompressionSession::Records() {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  return h.records;
}

void VideoCompressionSession::ClearTestHooks() {
  CompressionHooks& h = CompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.create_statuses.clear();
  h.encode_statuses.clear();
  h.callbacks.clear();
  h.records.clear();
}

}  // namespace platform

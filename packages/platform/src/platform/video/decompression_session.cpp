#include "platform/video/decompression_session.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}
#include <libyuv/convert_from.h>

#include "platform/video/avcodec_library.h"

namespace platform {

namespace {

constexpr size_t kMaxBlockLength = size_t{1} << 30;
// Handlers the decoder has not answered after this many later samples fail.
constexpr size_t kMaxPendingOutputs = 32;

struct DecompressionHooks {
  std::mutex mutex;
  std::deque<int32_t> create_statuses;
  std::deque<int32_t> sample_statuses;
  std::deque<int32_t> output_statuses;
  std::vector<DecompressionSessionRecord> records;
};

DecompressionHooks& DecompressionTestHooks() {
  static DecompressionHooks hooks;
  return hooks;
}

std::optional<int32_t> Next(std::deque<int32_t>& queue) {
  std::lock_guard<std::mutex> lock(DecompressionTestHooks().mutex);
  if (queue.empty()) return std::nullopt;
  const int32_t status = queue.front();
  queue.pop_front();
  return status;
}

template <typename F>
void UpdateRecord(size_t index, F&& update) {
  DecompressionHooks& h = DecompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (index < h.records.size()) update(h.records[index]);
}

struct DecompressionFrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { AvCodec().packet_free(&p); }
};

}  // namespace

int32_t BlockBuffer::Create(size_t length, std::shared_ptr<BlockBuffer>* out) {
  if (out == nullptr) return kBlockBufferBadLengthParameterErr;
  out->reset();
  if (length == 0 || length > kMaxBlockLength) return kBlockBufferBadLengthParameterErr;
  *out = std::make_shared<BlockBuffer>(length);
  return kSampleBufferSuccess;
}

bool BlockBuffer::IsRangeContiguous(size_t /*offset*/, size_t /*length*/) const { return true; }

int32_t SampleBufferCreateReady(std::shared_ptr<const BlockBuffer> data, VideoFormatDescriptionRef format,
                                size_t sample_count, const size_t* sizes, size_t size_count,
                                std::shared_ptr<DecodeSample>* out) {
  if (out == nullptr) return kSampleBufferRequiredParameterMissing;
  out->reset();
  if (auto status = Next(DecompressionTestHooks().sample_statuses); status && *status != 0) return *status;
  if (!data || !format || sample_count != 1 || size_count != 1 || sizes == nullptr ||
      sizes[0] > data->DataLength()) {
    return kSampleBufferRequiredParameterMissing;
  }
  auto sample = std::make_shared<DecodeSample>();
  sample->data = std::move(data);
  sample->format = std::move(format);
  sample->sizes.assign(sizes, sizes + size_count);
  *out = std::move(sample);
  return kSampleBufferSuccess;
}

struct VideoDecompressionSession::Impl : std::enable_shared_from_this<Impl> {
  size_t record = 0;
  AVCodecContext* context = nullptr;  // the thread's
  std::vector<std::vector<uint8_t>> fed_sets;
  int64_t next_pts = 0;
  std::map<int64_t, DecompressionOutputHandler> pending;

  struct Job {
    std::shared_ptr<const DecodeSample> sample;  // null: flush
    DecompressionOutputHandler handler;
  };
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Job> queue;
  bool busy = false;
  bool stopping = false;
  bool invalid = false;
  std::thread thread;
  std::thread::id thread_id;

  ~Impl() {
    if (context != nullptr) AvCodec().free_context(&context);
  }

  void Run();
  void Decode(const DecodeSample& sample, DecompressionOutputHandler handler);
  void Drain();
  void Receive();
  void Output(DecompressionOutputHandler& handler, int32_t status, PixelBuffer* image);
};

void VideoDecompressionSession::Impl::Run() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    cv.wait(lock, [this] { return stopping || !queue.empty(); });
    if (queue.empty()) break;
    Job job = std::move(queue.front());
    queue.pop_front();
    busy = true;
    lock.unlock();
    if (job.sample) {
      Decode(*job.sample, std::move(job.handler));
    } else {
      Drain();
    }
    job = Job{};
    lock.lock();
    busy = false;
    cv.notify_all();
  }
}

void VideoDecompressionSession::Impl::Output(DecompressionOutputHandler& handler, int32_t status, PixelBuffer* image) {
  if (status == 0 && image != nullptr) {
    UpdateRecord(record, [](DecompressionSessionRecord& r) { ++r.frames_out; });
  }
  handler(status, status == 0 ? image : nullptr);
}

void VideoDecompressionSession::Impl::Decode(const DecodeSample& sample, DecompressionOutputHandler handler) {
  if (auto status = Next(DecompressionTestHooks().output_statuses); status && *status != 0) {
    Output(handler, *status, nullptr);
    return;
  }
  // Length-prefixed NAL units to start codes, the sample's sets first when new.
  std::vector<uint8_t> annexb;
  const int nal_length = sample.format->nal_unit_header_length;
  const bool new_sets = sample.format->parameter_sets != fed_sets;
  if (new_sets) {
    for (const auto& set : sample.format->parameter_sets) {
      annexb.insert(annexb.end(), {0, 0, 0, 1});
      annexb.insert(annexb.end(), set.begin(), set.end());
    }
  }
  const uint8_t* p = sample.data->DataPointer();
  const size_t size = sample.sizes.empty() ? 0 : sample.sizes[0];
  size_t pos = 0;
  bool bad = size == 0 || (nal_length != 1 && nal_length != 2 && nal_length != 4);
  while (!bad && pos < size) {
    if (size - pos < static_cast<size_t>(nal_length)) {
      bad = true;
      break;
    }
    size_t n = 0;
    for (int i = 0; i < nal_length; ++i) n = (n << 8) | p[pos + i];
    pos += nal_length;
    if (n == 0 || n > size - pos) {
      bad = true;
      break;
    }
    annexb.insert(annexb.end(), {0, 0, 0, 1});
    annexb.insert(annexb.end(), p + pos, p + pos + n);
    pos += n;
  }
  if (bad) {
    Output(handler, kDecompressionBadDataErr, nullptr);
    return;
  }
  if (new_sets) fed_sets = sample.format->parameter_sets;

  std::unique_ptr<AVPacket, PacketDeleter> packet(AvCodec().packet_alloc());
  if (!packet || AvCodec().new_packet(packet.get(), static_cast<int>(annexb.size())) < 0) {
    Output(handler, kDecompressionMalfunctionErr, nullptr);
    return;
  }
  std::copy(annexb.begin(), annexb.end(), packet->data);
  const int64_t pts = next_pts++;
  packet->pts = pts;
  packet->dts = pts;
  pending.emplace(pts, std::move(handler));
  const int sent = AvCodec().send_packet(context, packet.get());
  if (sent < 0 && sent != AVERROR(EAGAIN)) {
    auto it = pending.find(pts);
    if (it != pending.end()) {
      DecompressionOutputHandler failed = std::move(it->second);
      pending.erase(it);
      Output(failed, kDecompressionBadDataErr, nullptr);
    }
  }
  Receive();
  while (pending.size() > kMaxPendingOutputs) {
    DecompressionOutputHandler oldest = std::move(pending.begin()->second);
    pending.erase(pending.begin());
    Output(oldest, kDecompressionBadDataErr, nullptr);
  }
}

void VideoDecompressionSession::Impl::Receive() {
  std::unique_ptr<AVFrame, DecompressionFrameDeleter> frame(av_frame_alloc());
  if (!frame) return;
  while (AvCodec().receive_frame(context, frame.get()) == 0) {
    auto it = pending.find(frame->pts);
    if (it == pending.end()) it = pending.begin();
    if (it == pending.end()) {
      av_frame_unref(frame.get());
      continue;
    }
    DecompressionOutputHandler handler = std::move(it->second);
    pending.erase(it);
    int32_t status = kDecompressionSuccess;
    PixelBuffer* image = nullptr;
    if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) {
      status = kDecompressionUnsupportedDataFormatErr;
    } else if (PixelBuffer::Create(static_cast<uint32_t>(frame->width), static_cast<uint32_t>(frame->height),
                                   kPixelFormat420YpCbCr8BiPlanar, &image) != kPixelBufferSuccess) {
      status = kDecompressionMalfunctionErr;
    } else {
      libyuv::I420ToNV12(frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1], frame->data[2],
                         frame->linesize[2], image->BaseAddressOfPlane(0),
                         static_cast<int>(image->BytesPerRowOfPlane(0)), image->BaseAddressOfPlane(1),
                         static_cast<int>(image->BytesPerRowOfPlane(1)), frame->width, frame->height);
    }
    av_frame_unref(frame.get());
    Output(handler, status, image);
    if (image != nullptr) image->Release();
  }
}

void VideoDecompressionSession::Impl::Drain() {
  if (!pending.empty()) {
    AvCodec().send_packet(context, nullptr);
    Receive();
    AvCodec().flush_buffers(context);
    fed_sets.clear();
  }
  while (!pending.empty()) {
    DecompressionOutputHandler handler = std::move(pending.begin()->second);
    pending.erase(pending.begin());
    Output(handler, kDecompressionBadDataErr, nullptr);
  }
}

int32_t VideoDecompressionSession::Create(VideoFormatDescriptionRef format, PixelFormatType destination,
                                          std::unique_ptr<VideoDecompressionSession>* out) {
  if (out == nullptr) return kDecompressionParameterErr;
  out->reset();
  if (auto status = Next(DecompressionTestHooks().create_statuses); status && *status != 0) return *status;
  const VideoDimensions dims = VideoFormatDescriptionGetDimensions(format.get());
  if (!format || format->media_subtype != kMediaSubTypeH264 || dims.width <= 0 || dims.height <= 0) {
    return kDecompressionParameterErr;
  }
  if (destination != kPixelFormat420YpCbCr8BiPlanar) return kDecompressionUnsupportedDataFormatErr;
  const AvCodecLibrary* av = AvCodecLibrary::Get();
  const AVCodec* codec = av != nullptr ? av->find_decoder_by_name("h264") : nullptr;
  if (codec == nullptr) return kDecompressionCouldNotFindDecoderErr;
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    if (av_log_get_level() > AV_LOG_FATAL) av_log_set_level(AV_LOG_FATAL);
  });
  auto impl = std::make_shared<Impl>();
  impl->context = AvCodec().alloc_context3(codec);
  if (impl->context == nullptr) return kDecompressionMalfunctionErr;
  impl->context->thread_count = 1;
  impl->context->thread_type = 0;
  if (AvCodec().open2(impl->context, codec, nullptr) < 0) return kDecompressionMalfunctionErr;
  {
    DecompressionHooks& h = DecompressionTestHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    impl->record = h.records.size();
    DecompressionSessionRecord record;
    record.dimensions = dims;
    record.destination = destination;
    h.records.push_back(record);
  }
  {
    std::lock_guard<std::mutex> lock(impl->mutex);
    impl->thread = std::thread([self = impl] { self->Run(); });
    impl->thread_id = impl->thread.get_id();
  }
  std::unique_ptr<VideoDecompressionSession> session(new VideoDecompressionSession());
  session->impl_ = std::move(impl);
  *out = std::move(session);
  return kDecompressionSuccess;
}

VideoDecompressionSession::~VideoDecompressionSession() { Invalidate(); }

int32_t VideoDecompressionSession::DecodeFrame(std::shared_ptr<const DecodeSample> sample, uint32_t /*flags*/,
                                               DecompressionOutputHandler handler) {
  if (!sample || !sample->format || !sample->data || !handler) return kDecompressionParameterErr;
  size_t record = 0;
  {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    if (std::this_thread::get_id() != impl_->thread_id) {
      impl_->cv.wait(lock, [this] { return impl_->invalid || impl_->queue.size() < kMaxQueuedDecodeSamples; });
    }
    if (impl_->invalid) return kDecompressionInvalidSessionErr;
    record = impl_->record;
    impl_->queue.push_back(Impl::Job{std::move(sample), std::move(handler)});
    impl_->cv.notify_all();
  }
  // The frame's handler may destroy the session once the lock is let go.
  UpdateRecord(record, [](DecompressionSessionRecord& r) { ++r.frames_in; });
  return kDecompressionSuccess;
}

int32_t VideoDecompressionSession::WaitForAsynchronousFrames() {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (std::this_thread::get_id() == impl_->thread_id || !impl_->thread.joinable()) return kDecompressionSuccess;
  impl_->queue.push_back(Impl::Job{});
  impl_->cv.notify_all();
  impl_->cv.wait(lock, [this] { return impl_->queue.empty() && !impl_->busy; });
  return kDecompressionSuccess;
}

void VideoDecompressionSession::Invalidate() {
  if (!impl_) return;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->invalid) return;
  }
  WaitForAsynchronousFrames();
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->invalid = true;
    impl_->stopping = true;
    impl_->cv.notify_all();
    thread = std::move(impl_->thread);
  }
  if (thread.joinable()) {
    // From its own thread (an output handler dropped the last owner) the
    // thread ends by itself once the handler returns.
    if (std::this_thread::get_id() == thread.get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  UpdateRecord(impl_->record, [](DecompressionSessionRecord& r) { r.invalidated = true; });
}

void VideoDecompressionSession::InjectCreateStatuses(std::vector<int32_t> statuses) {
  std::lock_guard<std::mutex> lock(DecompressionTestHooks().mutex);
  DecompressionTestHooks().create_statuses.assign(statuses.begin(), statuses.end());
}

void VideoDecompressionSession::InjectSampleStatuses(std::vector<int32_t> statuses) {
  std::lock_guard<std::mutex> lock(DecompressionTestHooks().mutex);
  DecompressionTestHooks().sample_statuses.assign(statuses.begin(), statuses.end());
}

void VideoDecompressionSession::InjectOutputStatuses(std::vector<int32_t> statuses) {
  std::lock_guard<std::mutex> lock(DecompressionTestHooks().mutex);
  DecompressionTestHooks().output_statuses.assign(statuses.begin(), statuses.end());
}

std::vector<DecompressionSessionRecord> VideoDecompressionSession::Records() {
  std::lock_guard<std::mutex> lock(DecompressionTestHooks().mutex);
  return DecompressionTestHooks().records;
}

void VideoDecompressionSession::ClearTestHooks() {
  DecompressionHooks& h = DecompressionTestHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.create_statuses.clear();
  h.sample_statuses.clear();
  h.output_statuses.clear();
  h.records.clear();
}

}  // namespace platform

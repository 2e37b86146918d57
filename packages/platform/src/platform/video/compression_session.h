// In place of a hardware compression session: encodes pixel buffers to H.264
// ('avc1', libx264) or HEVC ('hvc1', libx265) through libavcodec. The codec
// is opened by PrepareToEncodeFrames or at the first frame, with the
// properties set so far. Frames are
// converted on the caller's thread ('420v' at the session size is copied;
// other sizes and 'BGRA' go through libswscale) and encoded on the session's
// own output thread, which calls the output callback once per queued frame,
// in order, with a SampleBuffer: the format description (parameter sets kept
// out of band), NAL units behind 4-byte big-endian lengths, not-sync on frames
// that are not key frames. Dirty and moved rectangles are recorded only.
//
// Test hooks (process-wide): statuses for the next creates, a status or a
// drop for the next callbacks, and a record of every session.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/video/display_stream_update.h"
#include "platform/video/pixel_buffer.h"

namespace platform {

class SampleBuffer;

inline constexpr uint32_t kVideoCodecTypeH264 = 0x61766331;  // 'avc1'
inline constexpr uint32_t kVideoCodecTypeHEVC = 0x68766331;  // 'hvc1'

// Statuses as the platform's encoder reports them.
inline constexpr int32_t kCompressionSuccess = 0;
inline constexpr int32_t kCompressionParameterErr = -12902;
inline constexpr int32_t kCompressionInvalidSessionErr = -12903;
inline constexpr int32_t kCompressionCouldNotFindEncoderErr = -12908;
inline constexpr int32_t kCompressionEncoderMalfunctionErr = -12911;

// Info flag given with a frame the encoder dropped.
inline constexpr uint32_t kEncodeInfoFrameDropped = 1u << 1;

// A key frame interval meaning "no periodic key frames".
inline constexpr int32_t kNoKeyFrameInterval = 2147483647;

struct EncoderSpecification {
  bool enable_hardware_accelerated_encoder = false;
  // Present: the low-latency rate control key is in the encoder settings.
  std::optional<bool> enable_low_latency_rate_control;
};

struct SourceImageAttributes {
  PixelFormatType pixel_format = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct CompressionProperties {
  std::optional<uint32_t> average_bit_rate;  // bit/s
  std::optional<double> data_rate_limit_bytes;
  std::optional<double> data_rate_limit_seconds;
  std::optional<uint32_t> expected_frame_rate;
  std::optional<bool> allow_frame_reordering;
  std::optional<bool> real_time;
  std::optional<int32_t> max_key_frame_interval;
};

struct MovedRect {
  UpdateRect rect;
  double dx = 0;
  double dy = 0;
};

struct FrameOptions {
  bool force_key_frame = false;
  std::vector<UpdateRect> dirty_rects;
  std::vector<MovedRect> moved_rects;
};

// One encoded frame (sample null when the frame was dropped or failed).
// The sample lives for the call only.
using CompressionOutputCallback = void (*)(void* output_ref, void* frame_ref, int32_t status, uint32_t info_flags,
                                           SampleBuffer* sample);

// What a test reads back about a session.
struct CompressionSessionRecord {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t codec = 0;
  EncoderSpecification encoder_spec;
  std::optional<SourceImageAttributes> source_attributes;
  CompressionProperties properties;
  struct Frame {
    const PixelBuffer* image = nullptr;
    PixelFormatType image_format = 0;
    int64_t pts_ms = 0;
    FrameOptions options;
  };
  std::vector<Frame> frames;
  bool prepared = false;     // PrepareToEncodeFrames was called
  bool completed = false;    // CompleteFrames was called
  bool invalidated = false;
};

class VideoCompressionSession {
 public:
  // On success *out holds the session; a size of 0 or less, or more than
  // 16384, is refused with kCompressionParameterErr. A session without an
  // output callback can be prepared but encodes nothing.
  static int32_t Create(int32_t width, int32_t height, uint32_t codec, const EncoderSpecification& encoder_spec,
                        const SourceImageAttributes* source_attributes, CompressionOutputCallback callback,
                        void* output_ref, std::unique_ptr<VideoCompressionSession>* out);
  // Invalidates.
  ~VideoCompressionSession();
  VideoCompressionSession(const VideoCompressionSession&) = delete;
  VideoCompressionSession& operator=(const VideoCompressionSession&) = delete;

  // Properties take effect when the codec opens (the first frame); later
  // calls are recorded but change nothing. Invalid values give
  // kCompressionParameterErr.
  int32_t SetAverageBitRate(uint32_t bits_per_second);
  int32_t SetDataRateLimits(double bytes, double seconds);
  int32_t SetExpectedFrameRate(uint32_t frame_rate);
  int32_t SetAllowFrameReordering(bool allow);
  int32_t SetRealTime(bool real_time);
  int32_t SetMaxKeyFrameInterval(int32_t interval);

  // Opens the codec now rather than at the first frame.
  int32_t PrepareToEncodeFrames();
  // Queues one frame. On a non-zero status no callback follows and the frame
  // reference stays the caller's; kCompressionParameterErr without an output
  // callback.
  int32_t EncodeFrame(PixelBuffer* image, int64_t pts_ms, const FrameOptions* options, void* frame_ref);
  // Returns after every queued frame has had its callback.
  int32_t CompleteFrames();
  // Frames still queued get their callback with kCompressionInvalidSessionErr
  // before this returns; none come afterwards.
  void Invalidate();

  // Test hooks.
  static void InjectCreateStatuses(std::vector<int32_t> statuses);
  // Statuses for the next EncodeFrame calls (0: encode as usual).
  static void InjectEncodeStatuses(std::vector<int32_t> statuses);
  struct CallbackInjection {
    int32_t status = 0;
    bool drop = false;  // status 0 and no sample
  };
  static void InjectCallbacks(std::vector<CallbackInjection> injections);
  static std::vector<std::shared_ptr<const CompressionSessionRecord>> Records();
  static void ClearTestHooks();

 private:
  VideoCompressionSession();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

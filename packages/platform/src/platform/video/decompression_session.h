// In place of a hardware decompression session: block buffers, samples made
// ready for decoding, and a session that decodes H.264 samples with
// libavcodec's "h264" decoder (one thread, no frame threading) on its own
// thread into '420v' pixel buffers (rows padded to 64 bytes).
//
// Each sample carries its format description; the session hands the
// decoder a sample's parameter sets whenever they differ from the last ones
// it was given. Each decode call gets exactly one output handler call, in
// decode order: the decoded image, or a non-zero status and no image.
//
// Test hooks (process-wide): statuses for the next creates, samples and
// outputs, and a record of every session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/video/h264_format.h"
#include "platform/video/pixel_buffer.h"

namespace platform {

// Statuses as the platform's decoder reports them.
inline constexpr int32_t kDecompressionSuccess = 0;
inline constexpr int32_t kDecompressionParameterErr = -12902;
inline constexpr int32_t kDecompressionInvalidSessionErr = -12903;
inline constexpr int32_t kDecompressionCouldNotFindDecoderErr = -12906;
inline constexpr int32_t kDecompressionBadDataErr = -12909;
inline constexpr int32_t kDecompressionUnsupportedDataFormatErr = -12910;
inline constexpr int32_t kDecompressionMalfunctionErr = -12911;
inline constexpr int32_t kBlockBufferBadLengthParameterErr = -12704;
inline constexpr int32_t kSampleBufferRequiredParameterMissing = -12731;

// Decode flag: the output handler may run after DecodeFrame returns.
inline constexpr uint32_t kDecodeFrameEnableAsynchronousDecompression = 1u << 0;

// Samples a session holds queued before DecodeFrame waits for room, as a
// decoder that is full makes its caller wait.
inline constexpr size_t kMaxQueuedDecodeSamples = 8;

// Contiguous bytes shared by reference.
class BlockBuffer {
 public:
  // `length` bytes, zeroed; 0 or more than 1 GiB is refused.
  static int32_t Create(size_t length, std::shared_ptr<BlockBuffer>* out);

  // Always true: the stand-in is one block.
  bool IsRangeContiguous(size_t offset, size_t length) const;
  uint8_t* DataPointer() { return data_.data(); }
  const uint8_t* DataPointer() const { return data_.data(); }
  size_t DataLength() const { return data_.size(); }

  explicit BlockBuffer(size_t length) : data_(length) {}

 private:
  std::vector<uint8_t> data_;
};

// One compressed picture ready for a decompression session.
struct DecodeSample {
  std::shared_ptr<const BlockBuffer> data;
  VideoFormatDescriptionRef format;
  std::vector<size_t> sizes;
  bool display_immediately = false;
};

// One sample; the size entry must be at most the buffer's length.
int32_t SampleBufferCreateReady(std::shared_ptr<const BlockBuffer> data, VideoFormatDescriptionRef format,
                                size_t sample_count, const size_t* sizes, size_t size_count,
                                std::shared_ptr<DecodeSample>* out);

// Status and image (null unless the status is 0); the image lives for the
// call unless the handler retains it.
using DecompressionOutputHandler = std::function<void(int32_t status, PixelBuffer* image)>;

struct DecompressionSessionRecord {
  VideoDimensions dimensions;
  PixelFormatType destination = 0;
  int frames_in = 0;   // DecodeFrame calls accepted
  int frames_out = 0;  // output handler calls with an image
  bool invalidated = false;
};

class VideoDecompressionSession {
 public:
  // Needs an 'avc1' description with dimensions and the '420v' destination.
  static int32_t Create(VideoFormatDescriptionRef format, PixelFormatType destination,
                        std::unique_ptr<VideoDecompressionSession>* out);
  // Invalidates.
  ~VideoDecompressionSession();
  VideoDecompressionSession(const VideoDecompressionSession&) = delete;
  VideoDecompressionSession& operator=(const VideoDecompressionSession&) = delete;

  // Queues the sample; the handler runs on the session's thread. With
  // kMaxQueuedDecodeSamples queued it first waits for room (not when called
  // from an output handler).
  // kDecompressionInvalidSessionErr after Invalidate, kDecompressionParameterErr
  // without sample or handler (no handler call follows either).
  int32_t DecodeFrame(std::shared_ptr<const DecodeSample> sample, uint32_t flags, DecompressionOutputHandler handler);
  // Returns after every queued sample has had its handler call (frames the
  // decoder still holds are flushed out). From the session's own thread it
  // returns at once.
  int32_t WaitForAsynchronousFrames();
  // Waits for pending frames, then stops the thread; later decodes fail.
  void Invalidate();

  // Test hooks.
  static void InjectCreateStatuses(std::vector<int32_t> statuses);
  // Statuses for the next SampleBufferCreateReady calls (0: as usual).
  static void InjectSampleStatuses(std::vector<int32_t> statuses);
  // Statuses for the next output handler calls (0: as usual; non-zero: that
  // status and no image).
  static void InjectOutputStatuses(std::vector<int32_t> statuses);
  static std::vector<DecompressionSessionRecord> Records();
  static void ClearTestHooks();

  struct Impl;

 private:
  VideoDecompressionSession() = default;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform

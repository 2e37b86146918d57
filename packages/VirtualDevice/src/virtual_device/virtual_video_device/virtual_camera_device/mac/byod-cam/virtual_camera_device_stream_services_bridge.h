// Decode bridge of the virtual camera: owns the stream parser, acts as its
// delegate, keeps one decompression session for the current format and hands
// every decoded picture on as an NV12 frame. Lives in a std::shared_ptr;
// output handlers hold it weakly.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/video/decompression_session.h"
#include "virtual_device/video_frame.h"
#include "virtual_device/virtual_device_types.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/common/dal_stream_services.h"

namespace virtual_device {

// Frame counters kept by the camera device for its statistics.
class FpsCount {
 public:
  std::atomic<int64_t> receivedFps{0};
  std::atomic<int64_t> decodedFps{0};
};

class VirtualCameraDeviceStreamServicesBridge
    : public DALStreamIServicesDelegate,
      public std::enable_shared_from_this<VirtualCameraDeviceStreamServicesBridge> {
 public:
  using RequestKeyFrameCallback = std::function<void()>;
  using DidUpdateFormatCallback = std::function<void(int32_t width, int32_t height)>;
  using DidHandleErrorCallback = std::function<void(ErrorCode)>;
  using DecodeFrameCallback = std::function<void(std::shared_ptr<IVideoFrame>)>;

  VirtualCameraDeviceStreamServicesBridge() = default;
  // Runs StopDecoder.
  ~VirtualCameraDeviceStreamServicesBridge() override;

  // Call once the bridge is owned by a std::shared_ptr.
  void InitWithStreamServices(std::shared_ptr<DALStreamIServices> streamServices);

  void SetRequestFrameCallback(RequestKeyFrameCallback callback);
  void SetDidUpdateFormatCallback(DidUpdateFormatCallback callback);
  void SetDidDecodeFrameCallback(DecodeFrameCallback callback);
  void SetDidHandleErrorCallback(DidHandleErrorCallback callback);

  void EnqueueStreamData(const uint8_t* data, uint32_t length, VideoTimePoint timeStamp);
  // Drains and ends the session, drops the description and every callback
  // but the decoded-frame one.
  void StopDecoder();

  std::shared_ptr<DALStreamIServices> StreamIServices() const { return _streamIServices; }
  bool FormatLogFlag() const { return _formatLogFlag.load(); }
  void SetFormatLogFlag(bool value) { _formatLogFlag = value; }
  bool BufferLogFlag() const { return _bufferLogFlag.load(); }
  void SetBufferLogFlag(bool value) { _bufferLogFlag = value; }
  bool DecodeLogFlag() const { return _decodeLogFlag.load(); }
  void SetDecodeLogFlag(bool value) { _decodeLogFlag = value; }

  // DALStreamIServicesDelegate, on the feeding thread.
  void StreamDidUpdateFormatDescription(platform::VideoFormatDescriptionRef description) override;
  void StreamDidHandleBuffer(const std::shared_ptr<platform::BlockBuffer>& buffer, uint64_t length, bool isKeyFrame,
                             VideoTimePoint timeStamp) override;
  void StreamDidNeedRequestKeyframe() override;

 private:
  void CreateDecompSession();
  void DestroyDecompSession();
  static void HandleOutput(const std::weak_ptr<VirtualCameraDeviceStreamServicesBridge>& weak, VideoTimePoint t,
                           int32_t status, platform::PixelBuffer* image);

  std::mutex _callbackMutex;
  RequestKeyFrameCallback _requestKeyFrameCallback;
  DidUpdateFormatCallback _didUpdateFormatCallback;
  DidHandleErrorCallback _didHandleErrorCallback;
  DecodeFrameCallback _decodeFrameCallback;
  platform::VideoFormatDescriptionRef _videoFormatDesc;
  std::unique_ptr<platform::VideoDecompressionSession> _decompressionSession;
  std::mutex _decompressionMutex;
  std::atomic<bool> _formatLogFlag{false};
  std::atomic<bool> _bufferLogFlag{false};
  std::atomic<bool> _decodeLogFlag{false};
  std::shared_ptr<DALStreamIServices> _streamIServices;
};

}  // namespace virtual_device

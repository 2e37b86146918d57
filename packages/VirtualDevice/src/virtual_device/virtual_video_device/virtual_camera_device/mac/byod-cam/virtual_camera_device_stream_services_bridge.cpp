#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/virtual_camera_device_stream_services_bridge.h"

#include <cstring>

#include "kvlog/log_fmt.h"
#include "virtual_device/log_tag.h"

namespace virtual_device {

VirtualCameraDeviceStreamServicesBridge::~VirtualCameraDeviceStreamServicesBridge() { StopDecoder(); }

void VirtualCameraDeviceStreamServicesBridge::InitWithStreamServices(std::shared_ptr<DALStreamIServices> streamServices) {
  _streamIServices = std::move(streamServices);
  if (_streamIServices) _streamIServices->SetDelegate(weak_from_this());
  {
    std::lock_guard<std::mutex> lock(_callbackMutex);
    _requestKeyFrameCallback = nullptr;
    _didUpdateFormatCallback = nullptr;
    _didHandleErrorCallback = nullptr;
  }
  std::lock_guard<std::mutex> lock(_decompressionMutex);
  _videoFormatDesc.reset();
}

void VirtualCameraDeviceStreamServicesBridge::SetRequestFrameCallback(RequestKeyFrameCallback callback) {
  std::lock_guard<std::mutex> lock(_callbackMutex);
  _requestKeyFrameCallback = std::move(callback);
}

void VirtualCameraDeviceStreamServicesBridge::SetDidUpdateFormatCallback(DidUpdateFormatCallback callback) {
  std::lock_guard<std::mutex> lock(_callbackMutex);
  _didUpdateFormatCallback = std::move(callback);
}

void VirtualCameraDeviceStreamServicesBridge::SetDidDecodeFrameCallback(DecodeFrameCallback callback) {
  std::lock_guard<std::mutex> lock(_callbackMutex);
  _decodeFrameCallback = std::move(callback);
}

void VirtualCameraDeviceStreamServicesBridge::SetDidHandleErrorCallback(DidHandleErrorCallback callback) {
  std::lock_guard<std::mutex> lock(_callbackMutex);
  _didHandleErrorCallback = std::move(callback);
}

void VirtualCameraDeviceStreamServicesBridge::EnqueueStreamData(const uint8_t* data, uint32_t length,
                                                                VideoTimePoint timeStamp) {
  if (_streamIServices) _streamIServices->EnqueueStreamData(data, length, timeStamp);
}

void VirtualCameraDeviceStreamServicesBridge::StopDecoder() {
  DestroyDecompSession();
  {
    std::lock_guard<std::mutex> lock(_decompressionMutex);
    _videoFormatDesc.reset();
  }
  std::lock_guard<std::mutex> lock(_callbackMutex);
  _requestKeyFrameCallback = nullptr;
  _didUpdateFormatCallback = nullptr;
  _didHandleErrorCallback = nullptr;
}

void VirtualCameraDeviceStreamServicesBridge::StreamDidNeedRequestKeyframe() {
  RequestKeyFrameCallback callback;
  {
    std::lock_guard<std::mutex> lock(_callbackMutex);
    callback = _requestKeyFrameCallback;
  }
  if (callback) callback();
}

void VirtualCameraDeviceStreamServicesBridge::StreamDidUpdateFormatDescription(
    platform::VideoFormatDescriptionRef description) {
  const platform::VideoDimensions dims = platform::VideoFormatDescriptionGetDimensions(description.get());
  {
    std::lock_guard<std::mutex> lock(_decompressionMutex);
    const bool same = _videoFormatDesc && _decompressionSession &&
                      platform::VideoFormatDescriptionGetDimensions(_videoFormatDesc.get()).width == dims.width &&
                      platform::VideoFormatDescriptionGetDimensions(_videoFormatDesc.get()).height == dims.height;
    // Same size with a live session: the session stays, but later samples
    // carry the new parameter sets.
    _videoFormatDesc = std::move(description);
    if (same) return;
  }
  DestroyDecompSession();
  CreateDecompSession();
  _formatLogFlag = true;
  _bufferLogFlag = true;
  _decodeLogFlag = true;
  DidUpdateFormatCallback callback;
  {
    std::lock_guard<std::mutex> lock(_callbackMutex);
    callback = _didUpdateFormatCallback;
  }
  if (callback) callback(dims.width, dims.height);
}

void VirtualCameraDeviceStreamServicesBridge::CreateDecompSession() {
  int32_t status = 0;
  {
    std::lock_guard<std::mutex> lock(_decompressionMutex);
    status = platform::VideoDecompressionSession::Create(_videoFormatDesc, platform::kPixelFormat420YpCbCr8BiPlanar,
                                                         &_decompressionSession);
  }
  KVLOGI(kLogTag, "Video Decompression Session Create status: {}", status);
  if (status != 0) {
    DidHandleErrorCallback callback;
    {
      std::lock_guard<std::mutex> lock(_callbackMutex);
      callback = _didHandleErrorCallback;
    }
    if (callback) callback(kDecoderInitFailed);
  }
}

void VirtualCameraDeviceStreamServicesBridge::DestroyDecompSession() {
  std::lock_guard<std::mutex> lock(_decompressionMutex);
  if (!_decompressionSession) return;
  _decompressionSession->WaitForAsynchronousFrames();
  _decompressionSession->Invalidate();
  _decompressionSession.reset();
}

void VirtualCameraDeviceStreamServicesBridge::StreamDidHandleBuffer(const std::shared_ptr<platform::BlockBuffer>& buffer,
                                                                    uint64_t length, bool /*isKeyFrame*/,
                                                                    VideoTimePoint timeStamp) {
  std::lock_guard<std::mutex> lock(_decompressionMutex);
  if (!_decompressionSession) return;
  std::shared_ptr<platform::DecodeSample> sample;
  const size_t size = static_cast<size_t>(length);
  const int32_t status = platform::SampleBufferCreateReady(buffer, _videoFormatDesc, 1, &size, 1, &sample);
  if (status != 0) {
    if (_bufferLogFlag) {
      KVLOGE(kLogTag, "{} create sample buffer error, code = {}", __PRETTY_FUNCTION__, status);
    }
    _bufferLogFlag = false;
    return;
  }
  sample->display_immediately = true;
  std::weak_ptr<VirtualCameraDeviceStreamServicesBridge> weak = weak_from_this();
  _decompressionSession->DecodeFrame(sample, platform::kDecodeFrameEnableAsynchronousDecompression,
                                     [weak, timeStamp](int32_t s, platform::PixelBuffer* image) {
                                       HandleOutput(weak, timeStamp, s, image);
                                     });
}

void VirtualCameraDeviceStreamServicesBridge::HandleOutput(
    const std::weak_ptr<VirtualCameraDeviceStreamServicesBridge>& weak, VideoTimePoint t, int32_t status,
    platform::PixelBuffer* image) {
  std::shared_ptr<VirtualCameraDeviceStreamServicesBridge> self = weak.lock();
  if (!self) return;
  if (self->_formatLogFlag) {
    platform::VideoFormatDescriptionRef format;
    if (platform::VideoFormatDescriptionCreateForImageBuffer(image, &format) == 0) {
      KVLOGI(kLogTag, "yuv format = {}", platform::VideoFormatDescriptionText(*format));
    }
    self->_formatLogFlag = false;
  }
  if (status != 0 || image == nullptr) {
    if (self->_decodeLogFlag) {
      KVLOGE(kLogTag, "{} VTDecompressionSessionDecode error, code = {}", __PRETTY_FUNCTION__, status);
      self->_decodeLogFlag = false;
    }
    return;
  }
  image->LockBaseAddress(0);
  const uint32_t width = image->Width();
  const uint32_t height = image->Height();
  const uint8_t* y = image->BaseAddressOfPlane(0);
  const uint8_t* uv = image->BaseAddressOfPlane(1);
  const uint32_t yStride = static_cast<uint32_t>(image->BytesPerRowOfPlane(0));
  const uint32_t uvStride = static_cast<uint32_t>(image->BytesPerRowOfPlane(1));
  const uint32_t ySize = yStride * static_cast<uint32_t>(image->HeightOfPlane(0));
  const uint32_t uvSize = uvStride * static_cast<uint32_t>(image->HeightOfPlane(1));
  auto frame = std::make_shared<NV12VideoFrame>(Resolution{width, height}, t, yStride, ySize, uvStride, uvSize);
  std::memcpy(frame->GetYChannel().data, y, ySize);
  std::memcpy(frame->GetUVChannel().data, uv, uvSize);
  image->UnlockBaseAddress(0);
  DecodeFrameCallback callback;
  {
    std::lock_guard<std::mutex> lock(self->_callbackMutex);
    callback = self->_decodeFrameCallback;
  }
  if (callback) callback(std::static_pointer_cast<IVideoFrame>(frame));
}

}  // namespace virtual_device

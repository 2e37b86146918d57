#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/bs_camera_stream_sink.h"

#include <cstdio>

#include "kvlog/log_fmt.h"
#include "platform/video/image_sample.h"
#include "virtual_device/log_tag.h"

#define SINK_LOG(call, function, ...) \
  ::kvlog::call(::kvlog::FileName(__FILE__), __LINE__, function, kLogTag, ::fmt::format(__VA_ARGS__))

namespace virtual_device {

namespace {

constexpr const char* kInit = "-[BSCameraStreamSink initWithDeviceName:]";
constexpr const char* kGetDevice = "-[BSCameraStreamSink getDevice:]";
constexpr const char* kTest = "-[BSCameraStreamSink test]";
constexpr const char* kGetCMIODevice = "-[BSCameraStreamSink getCMIODevice:]";
constexpr const char* kGetInputStreams = "-[BSCameraStreamSink getInputStreams:]";
constexpr const char* kInitSinkQueue = "-[BSCameraStreamSink _initSinkQueue:withSinkStream:]";
constexpr const char* kEnqueueBlock = "-[BSCameraStreamSink enqueue:]_block_invoke";

// The enqueue line's throttle stamp, one for the process.
std::atomic<int64_t>& EnqueueStamp() {
  static std::atomic<int64_t> kvlog_last_timestamp{0};
  return kvlog_last_timestamp;
}

// An id list property; a failed size query counts as an empty list.
std::vector<uint32_t> ReadIds(platform::CameraObjectID object, uint32_t selector) {
  platform::CameraPropertyAddress address;
  address.selector = selector;
  uint32_t dataSize = 0;
  platform::CameraObjectGetPropertyDataSize(object, address, 0, nullptr, &dataSize);
  std::vector<uint32_t> ids(dataSize / sizeof(uint32_t));
  uint32_t used = 0;
  platform::CameraObjectGetPropertyData(object, address, 0, nullptr, dataSize, &used, ids.data());
  ids.resize(used / sizeof(uint32_t));
  return ids;
}

// A device's unique id; empty when it cannot be read.
std::string ReadUID(platform::CameraObjectID device) {
  platform::CameraPropertyAddress address;
  address.selector = platform::kCameraPropertyDeviceUID;
  uint32_t dataSize = 0;
  platform::CameraObjectGetPropertyDataSize(device, address, 0, nullptr, &dataSize);
  platform::CameraString* uid = nullptr;
  uint32_t used = 0;
  platform::CameraObjectGetPropertyData(device, address, 0, nullptr, sizeof(uid), &used, &uid);
  if (used != sizeof(uid) || uid == nullptr) return {};
  std::string text = uid->Text();
  uid->Release();
  return text;
}

}  // namespace

std::shared_ptr<BSCameraStreamSink> BSCameraStreamSink::InitWithDeviceName(const std::string& deviceName) {
  std::shared_ptr<BSCameraStreamSink> sink(new BSCameraStreamSink());
  // Discovery runs once the sink is owned, so the queue-altered callback can
  // take a reference to it.
  sink->Discover(deviceName);
  return sink;
}

BSCameraStreamSink::BSCameraStreamSink() {
  _readyToEnqueue = false;
  _isInitSuccess = false;
  _enqueueQueue = std::make_shared<platform::SerialQueue>("com.camera.extension.enqueue");
}

BSCameraStreamSink::~BSCameraStreamSink() {
  std::fprintf(stderr, "%s\n", "-[BSCameraStreamSink dealloc]");
  // Giving the queue back removes the altered callback, waiting for a call
  // in progress, so the extension's later dequeues never reach this sink.
  if (_sinkQueue != nullptr) {
    _sinkQueue->Release();
    _sinkQueue = nullptr;
  }
  // Work still queued finds the sink gone when the queue drains it.
}

void BSCameraStreamSink::Discover(const std::string& deviceName) {
  Test();
  auto devices = GetDevice(deviceName);
  if (!devices || devices->empty()) {
    SINK_LOG(Loge, kInit, "No device found!");
    return;
  }
  for (size_t i = 0; i < devices->size(); ++i) {
    const platform::CaptureDevice& device = (*devices)[i];
    SINK_LOG(Logi, kInit, "i: {}, DeviceName: {}", i, device.localizedName);
    const platform::CameraObjectID deviceId = GetCMIODevice(device.uniqueID);
    SINK_LOG(Logi, kInit, "i: {},CameraObjectId: {}", i, deviceId);
    const std::vector<uint32_t> streams = GetInputStreams(deviceId);
    if (streams.size() == 2) {
      setStreamSinkID(streams[1]);
      SINK_LOG(Logi, kInit, "Found sink stream: {}", _streamSinkID);
      InitSinkQueue(deviceId, _streamSinkID);
      setStreamSourceID(streams[0]);
      SINK_LOG(Logi, kInit, "Found source stream: {}", _streamSourceID);
      setIsInitSuccess(true);
      break;
    }
    SINK_LOG(Logw, kInit, "streamIds count: {} != 2", streams.size());
  }
}

std::optional<std::vector<platform::CaptureDevice>> BSCameraStreamSink::GetDevice(const std::string& deviceName) {
  SINK_LOG(Logi, kGetDevice, "GetDevice: {}", deviceName);
  const std::vector<platform::CaptureDevice> all = platform::CaptureDevices::Video();
  if (all.empty()) return std::nullopt;
  std::vector<platform::CaptureDevice> named;
  for (const auto& device : all) {
    SINK_LOG(Logi, kGetDevice, "DeviceName: {}, desc: {}", device.localizedName, device.description);
    if (device.localizedName == deviceName) named.push_back(device);
  }
  return named;
}

void BSCameraStreamSink::Test() {
  const std::vector<uint32_t> devices = ReadIds(platform::kCameraSystemObject, platform::kCameraPropertyDevices);
  SINK_LOG(Logi, kTest, "test CMIO NumberDevices: {}", devices.size());
  for (uint32_t device : devices) SINK_LOG(Logi, kTest, "test device id: {}", ReadUID(device));
}

platform::CameraObjectID BSCameraStreamSink::GetCMIODevice(const std::string& uniqueID) {
  const std::vector<uint32_t> devices = ReadIds(platform::kCameraSystemObject, platform::kCameraPropertyDevices);
  SINK_LOG(Logi, kGetCMIODevice, "CMIO NumberDevices: {}", devices.size());
  for (uint32_t device : devices) {
    if (ReadUID(device) == uniqueID) return device;
  }
  return 0;
}

std::vector<uint32_t> BSCameraStreamSink::GetInputStreams(platform::CameraObjectID deviceId) {
  const std::vector<uint32_t> streams = ReadIds(deviceId, platform::kCameraPropertyStreams);
  SINK_LOG(Logi, kGetInputStreams, "NumberStreams: {}", streams.size());
  for (uint32_t stream : streams) SINK_LOG(Logi, kGetInputStreams, "input streamId: {}", stream);
  return streams;
}

void BSCameraStreamSink::InitSinkQueue(platform::CameraObjectID deviceId, platform::CameraObjectID sinkStreamId) {
  SINK_LOG(Logi, kInitSinkQueue, "{}, DeviceID: {}, SinkStreamID: {}", kInitSinkQueue, deviceId, sinkStreamId);
  platform::SimpleQueue* queue = nullptr;
  const int32_t status = platform::CameraStreamCopyBufferQueue(sinkStreamId, &streamQueueAlteredProc, this, &queue);
  if (status != platform::kCameraNoError || queue == nullptr) {
    std::fprintf(stderr, "%s\n", "Error starting sink!");
    return;
  }
  _sinkQueue = queue;
  if (platform::CameraDeviceStartStream(deviceId, sinkStreamId) == platform::kCameraNoError) {
    SINK_LOG(Logi, kInitSinkQueue, "InitSink started!");
  } else {
    SINK_LOG(Loge, kInitSinkQueue, "InitSink error startstream!");
  }
}

std::shared_ptr<platform::SerialQueue> BSCameraStreamSink::enqueueQueue() const {
  std::lock_guard<std::mutex> lock(_queueMutex);
  return _enqueueQueue;
}

void BSCameraStreamSink::setEnqueueQueue(std::shared_ptr<platform::SerialQueue> queue) {
  std::lock_guard<std::mutex> lock(_queueMutex);
  _enqueueQueue = std::move(queue);
}

void BSCameraStreamSink::Enqueue(platform::PixelBuffer* pixelBuffer) {
  if (_sinkQueue == nullptr || pixelBuffer == nullptr) return;
  std::shared_ptr<platform::SerialQueue> queue = enqueueQueue();
  if (!queue) return;
  pixelBuffer->Retain();
  std::weak_ptr<BSCameraStreamSink> weakSelf = weak_from_this();
  queue->Async([weakSelf, pixelBuffer] { EnqueueWork(weakSelf, pixelBuffer); });
}

void BSCameraStreamSink::EnqueueWork(const std::weak_ptr<BSCameraStreamSink>& weakSelf,
                                     platform::PixelBuffer* pixelBuffer) {
  std::shared_ptr<BSCameraStreamSink> strongSelf = weakSelf.lock();
  platform::ImageFormatDescription* format = nullptr;
  if (platform::ImageFormatDescription::CreateForImageBuffer(pixelBuffer, &format) != platform::kImageSampleSuccess) {
    pixelBuffer->Release();
    return;
  }
  platform::SampleTimingInfo timing;  // duration and decode time invalid
  timing.presentationTimeStamp = platform::HostClockTime();
  platform::ImageSampleBuffer* sample = nullptr;
  const int32_t created =
      platform::ImageSampleBuffer::CreateForImageBuffer(pixelBuffer, true, format, timing, &sample);
  if (created == platform::kImageSampleSuccess && sample != nullptr && strongSelf) {
    const int32_t result = strongSelf->_sinkQueue->Enqueue(sample);
    ::kvlog::Throttle(EnqueueStamp(), std::chrono::milliseconds(10000), ::kvlog::FileName(__FILE__), __LINE__,
                      kEnqueueBlock, kLogTag, ::fmt::format("enqueue buffer = {}", result));
    // An accepted sample belongs to the queue's consumer; a refused one is ours.
    if (result != platform::kSimpleQueueSuccess) sample->Release();
  } else if (sample != nullptr) {
    sample->Release();
  }
  format->Release();
  pixelBuffer->Release();
}

void streamQueueAlteredProc(platform::CameraObjectID /*streamID*/, void* /*token*/, void* refCon) {
  auto* raw = static_cast<BSCameraStreamSink*>(refCon);
  if (raw == nullptr) return;
  // The registration is removed before the sink's memory goes; a sink being
  // destroyed gives no reference.
  std::shared_ptr<BSCameraStreamSink> sink = raw->weak_from_this().lock();
  if (sink) sink->setReadyToEnqueue(true);
}

}  // namespace virtual_device

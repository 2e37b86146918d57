// The client's end of the camera extension's sink stream: finds the
// extension's device by its display name among the video capture devices,
// maps it to its camera object, takes the sink stream's buffer queue, starts
// the stream, and puts each NV12 pixel buffer (no copy) into the queue as a
// sample stamped with the host clock, on a serial queue of its own.
// Held by std::shared_ptr; create it with InitWithDeviceName.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/camera_objects.h"
#include "platform/camera/capture_devices.h"
#include "platform/serial_queue.h"
#include "platform/video/pixel_buffer.h"

namespace virtual_device {

class BSCameraStreamSink : public std::enable_shared_from_this<BSCameraStreamSink> {
 public:
  // Runs the discovery and set-up on the caller's thread; success is read
  // from isInitSuccess.
  static std::shared_ptr<BSCameraStreamSink> InitWithDeviceName(const std::string& deviceName);
  // Gives the buffer queue back, with its queue-altered registration; the
  // stream is left running.
  ~BSCameraStreamSink();

  // Returns at once; the buffer stays the caller's (the sink holds its own
  // reference until the work on enqueueQueue has run).
  void Enqueue(platform::PixelBuffer* pixelBuffer);

  bool isInitSuccess() const { return _isInitSuccess; }
  void setIsInitSuccess(bool value) { _isInitSuccess = value; }
  bool readyToEnqueue() const { return _readyToEnqueue.load(); }
  void setReadyToEnqueue(bool value) { _readyToEnqueue = value; }
  uint32_t streamSinkID() const { return _streamSinkID; }
  void setStreamSinkID(uint32_t value) { _streamSinkID = value; }
  uint32_t streamSourceID() const { return _streamSourceID; }
  void setStreamSourceID(uint32_t value) { _streamSourceID = value; }
  std::shared_ptr<platform::SerialQueue> enqueueQueue() const;
  void setEnqueueQueue(std::shared_ptr<platform::SerialQueue> queue);

  // Steps of the discovery. GetDevice: the devices with that name, or
  // nullopt when there is no video capture device at all.
  std::optional<std::vector<platform::CaptureDevice>> GetDevice(const std::string& deviceName);
  void Test();
  platform::CameraObjectID GetCMIODevice(const std::string& uniqueID);
  std::vector<uint32_t> GetInputStreams(platform::CameraObjectID deviceId);
  void InitSinkQueue(platform::CameraObjectID deviceId, platform::CameraObjectID sinkStreamId);

  BSCameraStreamSink(const BSCameraStreamSink&) = delete;
  BSCameraStreamSink& operator=(const BSCameraStreamSink&) = delete;

 private:
  BSCameraStreamSink();
  void Discover(const std::string& deviceName);
  static void EnqueueWork(const std::weak_ptr<BSCameraStreamSink>& weakSelf, platform::PixelBuffer* pixelBuffer);

  platform::SimpleQueue* _sinkQueue = nullptr;
  bool _isInitSuccess = false;
  std::atomic<bool> _readyToEnqueue{false};
  uint32_t _streamSinkID = 0;
  uint32_t _streamSourceID = 0;
  mutable std::mutex _queueMutex;
  std::shared_ptr<platform::SerialQueue> _enqueueQueue;
};

// The queue-altered callback; refCon is the sink.
void streamQueueAlteredProc(platform::CameraObjectID streamID, void* token, void* refCon);

}  // namespace virtual_device

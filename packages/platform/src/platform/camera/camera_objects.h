// Camera objects as CoreMediaIO presents them, simulated in memory: the
// system object (id 1) lists devices; a device has a unique id and streams;
// a stream has a buffer queue that one holder at a time watches through a
// queue-altered callback, and can be started. Tests (and the test camera
// extension) publish devices through SimulatedCameraObjects.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/camera/simple_queue.h"

namespace platform {

using CameraObjectID = uint32_t;

inline constexpr CameraObjectID kCameraSystemObject = 1;
inline constexpr uint32_t kCameraPropertyDevices = 0x64657623;   // 'dev#'
inline constexpr uint32_t kCameraPropertyDeviceUID = 0x75696420; // 'uid '
inline constexpr uint32_t kCameraPropertyStreams = 0x73746d23;   // 'stm#'
inline constexpr uint32_t kCameraScopeGlobal = 0x676c6f62;       // 'glob'
inline constexpr uint32_t kCameraElementMain = 0;

inline constexpr int32_t kCameraNoError = 0;
inline constexpr int32_t kCameraBadObjectError = 0x216f626a;        // '!obj'
inline constexpr int32_t kCameraUnknownPropertyError = 0x77686f3f;  // 'who?'
inline constexpr int32_t kCameraBadPropertySizeError = 0x2173697a;  // '!siz'
inline constexpr int32_t kCameraIllegalOperationError = 0x6e6f7065; // 'nope'

struct CameraPropertyAddress {
  uint32_t selector = 0;
  uint32_t scope = kCameraScopeGlobal;
  uint32_t element = kCameraElementMain;
};

// The value of 'uid ': a reference-counted string the reader releases.
class CameraString {
 public:
  static CameraString* Create(std::string text);
  CameraString* Retain();
  void Release();
  const std::string& Text() const { return text_; }
  static long LiveCount();

 private:
  explicit CameraString(std::string text);
  ~CameraString();
  std::string text_;
  std::atomic<long> refs_{1};
};

// Size of a property's data: 4 bytes per id for 'dev#' and 'stm#', one
// pointer for 'uid '.
int32_t CameraObjectGetPropertyDataSize(CameraObjectID object, const CameraPropertyAddress& address,
                                        uint32_t qualifierSize, const void* qualifier, uint32_t* dataSize);
// 'dev#' and 'stm#' fill as many ids as fit; 'uid ' writes a CameraString*
// with one reference for the caller.
int32_t CameraObjectGetPropertyData(CameraObjectID object, const CameraPropertyAddress& address,
                                    uint32_t qualifierSize, const void* qualifier, uint32_t dataSize,
                                    uint32_t* dataUsed, void* data);

// token: the element whose dequeue altered the queue.
using CameraStreamQueueAlteredProc = void (*)(CameraObjectID streamID, void* token, void* refCon);

// A view of the stream's buffer queue with one reference for the caller.
// The callback and its context replace any earlier registration; releasing
// the view removes its registration (waiting for a call in progress).
int32_t CameraStreamCopyBufferQueue(CameraObjectID stream, CameraStreamQueueAlteredProc proc, void* refCon,
                                    SimpleQueue** queue);
int32_t CameraDeviceStartStream(CameraObjectID device, CameraObjectID stream);

// The simulated back end.
class SimulatedCameraObjects {
 public:
  // A device with that unique id and `streamCount` streams, each with a
  // buffer queue of `queueCapacity`; returns the device id.
  static CameraObjectID AddDevice(const std::string& uniqueID, int streamCount, int32_t queueCapacity);
  static void RemoveDevice(CameraObjectID device);
  static std::vector<CameraObjectID> StreamsOf(CameraObjectID device);
  // Makes later copies of the stream's queue, or starts on the device, fail.
  static void SetCopyQueueStatus(CameraObjectID stream, int32_t status);
  static void SetStartStreamStatus(CameraObjectID device, int32_t status);
  // The consumer's view of the stream's queue (one reference for the
  // caller); its dequeues call the registered altered callback.
  static SimpleQueue* ConsumerQueue(CameraObjectID stream);
  static bool HasQueueRegistration(CameraObjectID stream);
  // Streams whose queue was asked for, and (device, stream) starts, in order.
  static std::vector<CameraObjectID> QueueRequests();
  static std::vector<std::pair<CameraObjectID, CameraObjectID>> StartRequests();
};

}  // namespace platform

#include "platform/camera/camera_objects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/camera/simple_queue_storage.h"

namespace platform {

class CameraStreamQueues {
 public:
  static SimpleQueue* MakeView(std::shared_ptr<SimpleQueue::Storage> storage,
                               std::function<void(SimpleQueue*)> on_give_back) {
    return new SimpleQueue(std::move(storage), std::move(on_give_back));
  }
};

namespace {

std::atomic<long> g_live_strings{0};

struct Stream {
  std::shared_ptr<SimpleQueue::Storage> storage;
  int32_t copy_status = kCameraNoError;
};

struct CameraObjectsDevice {
  std::string uid;
  std::vector<CameraObjectID> streams;
  int32_t start_status = kCameraNoError;
};

struct CameraRegistry {
  std::mutex mutex;
  CameraObjectID next_id = 0x20;
  std::vector<CameraObjectID> device_order;
  std::map<CameraObjectID, CameraObjectsDevice> devices;
  std::map<CameraObjectID, Stream> streams;
  std::vector<CameraObjectID> queue_requests;
  std::vector<std::pair<CameraObjectID, CameraObjectID>> start_requests;
};

CameraRegistry& R() {
  static auto* registry = new CameraRegistry();
  return *registry;
}

bool ValidAddress(const CameraPropertyAddress& address) {
  return address.scope == kCameraScopeGlobal && address.element == kCameraElementMain;
}

// Ids of a list property, or an error.
int32_t ListOf(CameraObjectID object, const CameraPropertyAddress& address, std::vector<CameraObjectID>* ids) {
  CameraRegistry& r = R();
  if (!ValidAddress(address)) return kCameraUnknownPropertyError;
  if (address.selector == kCameraPropertyDevices) {
    if (object != kCameraSystemObject) return kCameraUnknownPropertyError;
    *ids = r.device_order;
    return kCameraNoError;
  }
  if (address.selector == kCameraPropertyStreams) {
    auto it = r.devices.find(object);
    if (it == r.devices.end()) return kCameraBadObjectError;
    *ids = it->second.streams;
    return kCameraNoError;
  }
  return kCameraUnknownPropertyError;
}

}  // namespace

CameraString* CameraString::Create(std::string text) { return new CameraString(std::move(text)); }
CameraString::CameraString(std::string text) : text_(std::move(text)) { g_live_strings.fetch_add(1); }
CameraString::~CameraString() { g_live_strings.fetch_sub(1); }
CameraString* CameraString::Retain() {
  refs_.fetch_add(1, std::memory_order_relaxed);
  return this;
}
void CameraString::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}
long CameraString::LiveCount() { return g_live_strings.load(); }

int32_t CameraObjectGetPropertyDataSize(CameraObjectID object, const CameraPropertyAddress& address,
                                        uint32_t /*qualifierSize*/, const void* /*qualifier*/, uint32_t* dataSize) {
  if (dataSize == nullptr) return kCameraBadPropertySizeError;
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (address.selector == kCameraPropertyDeviceUID && ValidAddress(address)) {
    if (r.devices.count(object) == 0) return kCameraBadObjectError;
    *dataSize = sizeof(CameraString*);
    return kCameraNoError;
  }
  std::vector<CameraObjectID> ids;
  const int32_t status = ListOf(object, address, &ids);
  if (status != kCameraNoError) return status;
  *dataSize = static_cast<uint32_t>(ids.size() * sizeof(CameraObjectID));
  return kCameraNoError;
}

int32_t CameraObjectGetPropertyData(CameraObjectID object, const CameraPropertyAddress& address,
                                    uint32_t /*qualifierSize*/, const void* /*qualifier*/, uint32_t dataSize,
                                    uint32_t* dataUsed, void* data) {
  if (dataUsed == nullptr) return kCameraBadPropertySizeError;
  *dataUsed = 0;
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (address.selector == kCameraPropertyDeviceUID && ValidAddress(address)) {
    auto it = r.devices.find(object);
    if (it == r.devices.end()) return kCameraBadObjectError;
    if (data == nullptr || dataSize < sizeof(CameraString*)) return kCameraBadPropertySizeError;
    CameraString* text = CameraString::Create(it->second.uid);
    std::memcpy(data, &text, sizeof(text));
    *dataUsed = sizeof(CameraString*);
    return kCameraNoError;
  }
  std::vector<CameraObjectID> ids;
  const int32_t status = ListOf(object, address, &ids);
  if (status != kCameraNoError) return status;
  const size_t fit = std::min<size_t>(ids.size(), dataSize / sizeof(CameraObjectID));
  if (fit > 0 && data == nullptr) return kCameraBadPropertySizeError;
  if (fit > 0) std::memcpy(data, ids.data(), fit * sizeof(CameraObjectID));
  *dataUsed = static_cast<uint32_t>(fit * sizeof(CameraObjectID));
  return kCameraNoError;
}

int32_t CameraStreamCopyBufferQueue(CameraObjectID stream, CameraStreamQueueAlteredProc proc, void* refCon,
                                    SimpleQueue** queue) {
  if (queue == nullptr) return kCameraIllegalOperationError;
  *queue = nullptr;
  std::shared_ptr<SimpleQueue::Storage> storage;
  {
    CameraRegistry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.queue_requests.push_back(stream);
    auto it = r.streams.find(stream);
    if (it == r.streams.end()) return kCameraBadObjectError;
    if (it->second.copy_status != kCameraNoError) return it->second.copy_status;
    storage = it->second.storage;
  }
  SimpleQueue* view = CameraStreamQueues::MakeView(storage, [storage](SimpleQueue* self) {
    std::lock_guard<std::recursive_mutex> lock(storage->callback_mutex);
    if (storage->owner == self) {
      storage->owner = nullptr;
      storage->proc = nullptr;
      storage->refcon = nullptr;
    }
  });
  {
    std::lock_guard<std::recursive_mutex> lock(storage->callback_mutex);
    storage->stream = stream;
    storage->proc = proc;
    storage->refcon = refCon;
    storage->owner = proc != nullptr ? view : nullptr;
  }
  *queue = view;
  return kCameraNoError;
}

int32_t CameraDeviceStartStream(CameraObjectID device, CameraObjectID stream) {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.start_requests.emplace_back(device, stream);
  auto it = r.devices.find(device);
  if (it == r.devices.end()) return kCameraBadObjectError;
  if (std::find(it->second.streams.begin(), it->second.streams.end(), stream) == it->second.streams.end()) {
    return kCameraBadObjectError;
  }
  return it->second.start_status;
}

CameraObjectID SimulatedCameraObjects::AddDevice(const std::string& uniqueID, int streamCount,
                                                 int32_t queueCapacity) {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  const CameraObjectID device = r.next_id++;
  CameraObjectsDevice d;
  d.uid = uniqueID;
  for (int i = 0; i < streamCount; ++i) {
    const CameraObjectID stream = r.next_id++;
    r.streams[stream].storage = std::make_shared<SimpleQueue::Storage>(queueCapacity > 0 ? queueCapacity : 1);
    d.streams.push_back(stream);
  }
  r.devices[device] = std::move(d);
  r.device_order.push_back(device);
  return device;
}

void SimulatedCameraObjects::RemoveDevice(CameraObjectID device) {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.devices.find(device);
  if (it == r.devices.end()) return;
  for (CameraObjectID stream : it->second.streams) r.streams.erase(stream);
  r.devices.erase(it);
  r.device_order.erase(std::remove(r.device_order.begin(), r.device_order.end(), device), r.device_order.end());
}

std::vector<CameraObjectID> SimulatedCameraObjects::StreamsOf(CameraObjectID device) {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.devices.find(device);
  return it == r.devices.end() ? std::vector<CameraObjectID>{} : it->second.streams;
}

void SimulatedCameraObjects::SetCopyQueueStatus(CameraObjectID stream, int32_t status) {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.streams.find(stream);
  if (it != r.streams.end()) it->second.copy_status = status;
}

void SimulatedCameraObjects::SetStartStreamStatus(CameraObjectID device, int32_t status) {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.devices.find(device);
  if (it != r.devices.end()) it->second.start_status = status;
}

SimpleQueue* SimulatedCameraObjects::ConsumerQueue(CameraObjectID stream) {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.streams.find(stream);
  if (it == r.streams.end()) return nullptr;
  return CameraStreamQueues::MakeView(it->second.storage, nullptr);
}

bool SimulatedCameraObjects::HasQueueRegistration(CameraObjectID stream) {
  std::shared_ptr<SimpleQueue::Storage> storage;
  {
    CameraRegistry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.streams.find(stream);
    if (it == r.streams.end()) return false;
    storage = it->second.storage;
  }
  std::lock_guard<std::recursive_mutex> lock(storage->callback_mutex);
  return storage->proc != nullptr;
}

std::vector<CameraObjectID> SimulatedCameraObjects::QueueRequests() {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.queue_requests;
}

std::vector<std::pair<CameraObjectID, CameraObjectID>> SimulatedCameraObjects::StartRequests() {
  CameraRegistry& r = R();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.start_requests;
}

}  // namespace platform

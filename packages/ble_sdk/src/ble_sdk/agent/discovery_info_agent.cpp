#include "ble_sdk/agent/discovery_info_agent.h"

#include <map>
#include <mutex>
#include <string>

#include "ble_sdk/observer/observer.h"
#include "ble_sdk/utils/median_filter.h"
#include "ble_sdk/utils/task_queue.h"
#include "ble_sdk/log_tag.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace ble {

namespace {

constexpr size_t kRssiWindow = 5;
using Bssid = std::array<uint8_t, 3>;

// Profiler plot names live for the process: one per panel ever heard.
const char* PlotName(const Bssid& bssid) {
  static std::mutex mutex;
  static auto* names = new std::map<Bssid, const char*>();
  std::lock_guard<std::mutex> lock(mutex);
  auto it = names->find(bssid);
  if (it != names->end()) return it->second;
  const char* name = tracyplus::PersistName(fmt::format("ble-{}", Bssd3ToString(bssid)));
  names->emplace(bssid, name);
  return name;
}

struct InfoCache {
  KvDiscoveryInfo info;
  TaskQueue::Timer lost_timer;
  MedianFilter<int> filter{kRssiWindow};
  int last_rssi = 0;
};

}  // namespace

class DeviceDiscoveryAgentImpl : public Life {
 public:
  explicit DeviceDiscoveryAgentImpl(std::unique_ptr<TaskQueue> queue) : queue_(std::move(queue)) {}

  ~DeviceDiscoveryAgentImpl() override {
    KVLOGI(kLogTag, "~DeviceDiscoveryAgentImpl");
    // Torn down on the agent's thread so that tasks still queued find
    // nothing to report to; then the queue is joined.
    queue_->Exec([this] {
      listener_.reset();
      observer_.reset();
      cache_.clear();
    });
    queue_.reset();
  }

  void Scan(std::shared_ptr<IDiscoveryListener> listener) {
    listener_ = std::move(listener);
    cache_.clear();
    observer_.reset();
    observer_ = std::make_unique<Observer>();
    observer_->Register<KvDiscoveryPacket>([this](const KvDiscoveryPacket& packet, int rssi) {
      // On a dispatch thread: decode and post, nothing else.
      const KvDiscoveryInfo info = packet.GetInfo();
      if (info.bssid == Bssid{0, 0, 0}) return;
      queue_->Post(this, [this, info, rssi] { Update(info, rssi); });
    });
    observer_->SetErrorHandler([this](ErrorCode code) { queue_->Post(this, [this, code] { OnError(code); }); });
    observer_->Start();
  }

  void StopScan() {
    if (!observer_) return;
    listener_.reset();
    observer_->Stop();
    observer_.reset();
  }

  void SetLostTimeout(std::chrono::milliseconds timeout) { lost_timeout_ = timeout; }

  TaskQueue* queue() { return queue_.get(); }

 private:
  void Update(const KvDiscoveryInfo& info, int rssi) {
    if (!observer_) return;
    if (tracyplus::Preprocess()) {
      tracyplus::profiler::Plot(PlotName(info.bssid), static_cast<int64_t>(rssi));
      const std::string message = fmt::format("{}, rssi:{}", info.Dump(), rssi);
      tracyplus::profiler::Message(message.data(), message.size());
    }
    auto it = cache_.find(info.bssid);
    if (it == cache_.end()) {
      InfoCache& entry = cache_[info.bssid];
      entry.info = info;
      entry.filter.Push(rssi);
      entry.last_rssi = rssi;
      if (listener_) {
        listener_->OnDiscovered(info);
        listener_->OnRssiUpdated(info.bssid, rssi);
      }
    } else {
      InfoCache& entry = it->second;
      if (entry.info != info) {
        entry.info = info;
        if (listener_) listener_->OnDiscovered(info);
      }
      entry.filter.Push(rssi);
      const int median = entry.filter.GetMedian();
      if (median != entry.last_rssi) {
        entry.last_rssi = median;
        if (listener_) listener_->OnRssiUpdated(info.bssid, median);
      }
    }
    ArmLostTimer(info.bssid);
  }

  void ArmLostTimer(const Bssid& bssid) {
    if (lost_timeout_.count() <= 0) return;
    cache_[bssid].lost_timer = queue_->PostDelayed(this, lost_timeout_, [this, bssid] {
      auto it = cache_.find(bssid);
      if (it != cache_.end()) {
        // Not from inside the entry's own timer handle.
        TaskQueue::Timer keep = std::move(it->second.lost_timer);
        cache_.erase(it);
        if (listener_) listener_->OnLost(bssid);
      }
    });
  }

  void OnError(ErrorCode code) {
    if (!observer_) return;
    if (listener_) listener_->OnError(code);
    StopScan();
  }

  std::unique_ptr<TaskQueue> queue_;
  std::unique_ptr<Observer> observer_;
  std::shared_ptr<IDiscoveryListener> listener_;
  std::chrono::milliseconds lost_timeout_{0};
  std::map<Bssid, InfoCache> cache_;
};

DeviceDiscoveryAgent::DeviceDiscoveryAgent() {
  auto queue = std::make_unique<TaskQueue>("DeviceDiscoveryAgent");
  TaskQueue* q = queue.get();
  q->Exec([&] { impl_ = std::make_unique<DeviceDiscoveryAgentImpl>(std::move(queue)); });
}

DeviceDiscoveryAgent::~DeviceDiscoveryAgent() {
  KVLOGI(kLogTag, "~DeviceDiscoveryAgent");
  impl_.reset();
}

void DeviceDiscoveryAgent::Scan(std::shared_ptr<IDiscoveryListener> listener) {
  impl_->queue()->Exec([&] { impl_->Scan(std::move(listener)); });
}

void DeviceDiscoveryAgent::StopScan() {
  impl_->queue()->Exec([&] { impl_->StopScan(); });
}

void DeviceDiscoveryAgent::SetLostTimeout(std::chrono::milliseconds timeout) {
  impl_->queue()->Exec([&] { impl_->SetLostTimeout(timeout); });
}

}  // namespace ble

#include "platform/hid_device.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/backend.h"

namespace platform {
namespace {

constexpr const char* kHidLinkTag = "HidLink";
constexpr size_t kInputBufferSize = 128;

// ---- hidapi -----------------------------------------------------------------

// Output reports are written as the report number followed by the report's
// bytes unchanged. Only a real dongle can confirm that this is the layout it
// expects on Linux's hidraw.
class HidapiLink : public HidLink {
 public:
  ~HidapiLink() override { Stop(); }

  void Start(const HidMatch& match, HidLinkCallbacks callbacks) override {
    match_ = match;
    callbacks_ = std::move(callbacks);
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
  }

  void Stop() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_) {
      hid_close(device_);
      device_ = nullptr;
    }
  }

  HidWriteResult WriteOutputReport(uint8_t report_id, const uint8_t* data, size_t length) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!device_) return HidWriteResult::kNoDevice;
    out_.assign(1, report_id);
    out_.insert(out_.end(), data, data + length);
    int n = hid_write(device_, out_.data(), out_.size());
    return n < 0 ? HidWriteResult::kError : HidWriteResult::kOk;
  }

  int Reopen() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ ? 0 : -1;
  }

  std::string BackendName() const override { return "hidapi"; }

 private:
  void Loop() {
    kvlog::v3::SetCurrentThreadName(match_.thread_name.c_str());
    uint8_t buffer[kInputBufferSize];
    while (running_) {
      hid_device* device = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        device = device_;
      }
      if (!device) {
        if (!TryOpen()) {
          for (int i = 0; i < 20 && running_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        continue;
      }
      std::fill(buffer, buffer + sizeof(buffer), 0);
      int n = hid_read_timeout(device, buffer, sizeof(buffer), 100);
      if (n < 0) {
        KVLOGW(kHidLinkTag, "read failed, device removed");
        {
          std::lock_guard<std::mutex> lock(mutex_);
          hid_close(device_);
          device_ = nullptr;
        }
        if (callbacks_.on_removal) callbacks_.on_removal();
      } else if (n > 0 && callbacks_.on_input) {
        callbacks_.on_input(buffer, static_cast<size_t>(n));
      }
    }
  }

  bool TryOpen() {
    hid_device_info* list = hid_enumerate(match_.vendor_id, 0);
    std::string path;
    uint16_t product = 0;
    for (uint16_t wanted : match_.product_ids) {
      for (hid_device_info* it = list; it; it = it->next) {
        if (it->product_id == wanted && it->path) {
          path = it->path;
          product = wanted;
          break;
        }
      }
      if (!path.empty()) break;
    }
    hid_free_enumeration(list);
    if (path.empty()) return false;
    hid_device* device = hid_open_path(path.c_str());
    if (!device) {
      KVLOG_THROTTLE(std::chrono::seconds(30), kHidLinkTag, "cannot open {}", path);
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      device_ = device;
    }
    KVLOGI(kHidLinkTag, "opened {} product {:#06x}", path, product);
    if (callbacks_.on_match) callbacks_.on_match(product);
    return true;
  }

  HidMatch match_;
  HidLinkCallbacks callbacks_;
  std::atomic<bool> running_{false};
  std::thread thread_;
  std::mutex mutex_;
  hid_device* device_ = nullptr;
  std::vector<uint8_t> out_;
};

bool HidapiAvailable() {
  static const bool ok = hid_init() == 0;
  return ok;
}

class SimHidLink;

}  // namespace

// ---- simulated ----------------------------------------------------------------

struct SimHidDevice::State {
  std::mutex mutex;
  std::function<void(uint8_t, const uint8_t*, size_t)> handler;
  std::deque<HidWriteResult> script;
  int reopens = 0;
};

SimHidDevice::SimHidDevice(uint16_t product_id, uint16_t vendor_id)
    : product_id_(product_id), vendor_id_(vendor_id), state_(std::make_shared<State>()) {}

void SimHidDevice::SetOutputHandler(std::function<void(uint8_t, const uint8_t*, size_t)> handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->handler = std::move(handler);
}

void SimHidDevice::ScriptWriteResults(std::vector<HidWriteResult> results) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->script.assign(results.begin(), results.end());
}

HidWriteResult SimHidDevice::Write(uint8_t report_id, const uint8_t* data, size_t length) {
  std::function<void(uint8_t, const uint8_t*, size_t)> handler;
  HidWriteResult result = HidWriteResult::kOk;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->script.empty()) {
      result = state_->script.front();
      state_->script.pop_front();
    }
    handler = state_->handler;
  }
  if (result == HidWriteResult::kOk && handler) handler(report_id, data, length);
  return result;
}

int SimHidDevice::reopen_count() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->reopens;
}

void SimHidDevice::CountReopen() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  ++state_->reopens;
}

struct SimHidBus::Impl {
  struct Event {
    enum Kind { kMatch, kRemoval, kInput } kind;
    uint16_t product_id = 0;
    std::vector<uint8_t> report;
  };

  std::mutex mutex;
  std::condition_variable cv;
  std::deque<Event> queue;
  bool busy = false;
  std::shared_ptr<SimHidDevice> device;
  bool matched = false;  // the device matches the started link
  // The started link; its match and callbacks.
  bool link_running = false;
  HidMatch match;
  HidLinkCallbacks callbacks;

  bool Matches(const SimHidDevice& d) const {
    return d.vendor_id() == match.vendor_id &&
           std::find(match.product_ids.begin(), match.product_ids.end(), d.product_id()) != match.product_ids.end();
  }
};

SimHidBus::SimHidBus() : impl_(std::make_unique<Impl>()) {}

SimHidBus& SimHidBus::Instance() {
  static SimHidBus* bus = new SimHidBus();  // outlives every link
  return *bus;
}

void SimHidBus::Plug(std::shared_ptr<SimHidDevice> device) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->device = device;
  impl_->matched = impl_->link_running && impl_->Matches(*device);
  if (impl_->matched) {
    impl_->queue.push_back({Impl::Event::kMatch, device->product_id(), {}});
    impl_->cv.notify_all();
  }
}

void SimHidBus::Unplug() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->device) return;
  impl_->device.reset();
  if (impl_->link_running && impl_->matched) {
    impl_->queue.push_back({Impl::Event::kRemoval, 0, {}});
    impl_->cv.notify_all();
  }
}

void SimHidBus::InjectInput(std::vector<uint8_t> report) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!impl_->link_running) return;
  impl_->queue.push_back({Impl::Event::kInput, 0, std::move(report)});
  impl_->cv.notify_all();
}

void SimHidBus::WaitIdle() {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->cv.wait(lock, [this] { return !impl_->link_running || (impl_->queue.empty() && !impl_->busy); });
}

std::shared_ptr<SimHidDevice> SimHidBus::current() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->device;
}

namespace {

class SimHidLink : public HidLink {
 public:
  ~SimHidLink() override { Stop(); }

  void Start(const HidMatch& match, HidLinkCallbacks callbacks) override {
    auto* bus = SimHidBus::Instance().impl();
    {
      std::lock_guard<std::mutex> lock(bus->mutex);
      bus->match = match;
      bus->callbacks = std::move(callbacks);
      bus->link_running = true;
      bus->queue.clear();
      bus->matched = bus->device && bus->Matches(*bus->device);
      if (bus->matched) {
        bus->queue.push_back({SimHidBus::Impl::Event::kMatch, bus->device->product_id(), {}});
      }
    }
    started_ = true;
    thread_name_ = match.thread_name;
    thread_ = std::thread([this] { Loop(); });
  }

  void Stop() override {
    if (!started_) return;
    auto* bus = SimHidBus::Instance().impl();
    {
      std::lock_guard<std::mutex> lock(bus->mutex);
      stopping_ = true;
      bus->link_running = false;
      bus->matched = false;
      bus->queue.clear();
      bus->cv.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    started_ = false;
  }

  HidWriteResult WriteOutputReport(uint8_t report_id, const uint8_t* data, size_t length) override {
    std::shared_ptr<SimHidDevice> device = Matched();
    if (!device) return HidWriteResult::kNoDevice;
    return device->Write(report_id, data, length);
  }

  int Reopen() override {
    std::shared_ptr<SimHidDevice> device = Matched();
    if (!device) return -1;
    device->CountReopen();
    return 0;
  }

  std::string BackendName() const override { return "simulated"; }

 private:
  void Loop() {
    kvlog::v3::SetCurrentThreadName(thread_name_.c_str());
    auto* bus = SimHidBus::Instance().impl();
    std::unique_lock<std::mutex> lock(bus->mutex);
    while (true) {
      bus->cv.wait(lock, [&] { return stopping_ || !bus->queue.empty(); });
      if (stopping_) break;
      SimHidBus::Impl::Event event = std::move(bus->queue.front());
      bus->queue.pop_front();
      bus->busy = true;
      HidLinkCallbacks& cb = bus->callbacks;
      lock.unlock();
      switch (event.kind) {
        case SimHidBus::Impl::Event::kMatch:
          if (cb.on_match) cb.on_match(event.product_id);
          break;
        case SimHidBus::Impl::Event::kRemoval:
          if (cb.on_removal) cb.on_removal();
          break;
        case SimHidBus::Impl::Event::kInput:
          if (cb.on_input) cb.on_input(event.report.data(), event.report.size());
          break;
      }
      lock.lock();
      bus->busy = false;
      bus->cv.notify_all();
    }
  }

  static std::shared_ptr<SimHidDevice> Matched() {
    auto* bus = SimHidBus::Instance().impl();
    std::lock_guard<std::mutex> lock(bus->mutex);
    return bus->matched ? bus->device : nullptr;
  }

  bool started_ = false;
  bool stopping_ = false;  // guarded by the bus mutex
  std::string thread_name_;
  std::thread thread_;
};

}  // namespace

namespace {
std::vector<BackendBuilder<HidLink>> HidBuilders() {
  return {
      {"hidapi", [] { return 50; },
       []() -> std::shared_ptr<HidLink> { return HidapiAvailable() ? std::make_shared<HidapiLink>() : nullptr; }},
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimHidLink>(); }},
  };
}
}  // namespace

std::shared_ptr<HidLink> CreateHidLink(const std::string& name) {
  auto builders = HidBuilders();
  if (name.empty()) return ChooseBackend<HidLink>("HID", builders);
  if (auto link = MakeBackend<HidLink>(name, builders)) return link;
  KVLOGW(kHidLinkTag, "unknown or unavailable HID back end {}, using simulated", name);
  return std::make_shared<SimHidLink>();
}

}  // namespace platform

#include "vexa/modules/ip_monitor/unix/ip_monitor.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kvlog/log_fmt.h"
#include "platform/net/interface_addresses.h"

class IpMonitor::IpMonitorImpl {
 public:
  IpMonitorImpl(Callback callback, std::shared_ptr<platform::InterfaceAddresses> source,
                std::chrono::milliseconds poll_period)
      : callback_(std::move(callback)), source_(std::move(source)), poll_period_(poll_period) {
    if (!callback_) return;
    if (!source_) source_ = platform::MakeInterfaceAddresses();
    if (!source_) {
      KVLOGE("VEXA", "No interface address source");
      return;
    }
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    started_cv_.wait(lock, [this] { return started_; });
  }

  ~IpMonitorImpl() {
    if (!thread_.joinable()) return;
    KVLOGI("VEXA", "shutdown");
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
    }
    wake_cv_.notify_all();
    source_->Stop();
    KVLOGI("VEXA", "shutdown");
    thread_.join();
  }

 private:
  static bool IsValid(const std::string& name, const std::string& ip) {
    if (name == "lo" || name == "lo0") return false;
    if (ip.rfind("169.254", 0) == 0 || ip.rfind("127.", 0) == 0) return false;
    return true;
  }

  Addresses FetchAllAddresses() {
    Addresses out;
    for (const auto& a : source_->List()) {
      if (!a.up) continue;
      if (IsValid(a.name, a.ipv4)) out[a.name] = a.ipv4;
    }
    return out;
  }

  void Refresh() {
    Addresses now = FetchAllAddresses();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (now == current_) return;
      current_ = now;
    }
    callback_(now);
  }

  bool SleepWhileRunning(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_cv_.wait_for(lock, d, [this] { return !running_.load(); });
    return running_;
  }

  void Run() {
    kvlog::v3::SetCurrentThreadName("IpMonitor");
    KVLOGI("VEXA", "Ip monitor running");
    current_ = FetchAllAddresses();
    callback_(current_);
    bool open = source_->Open();
    if (!open) KVLOGW("VEXA", "Address events unavailable, polling every {} ms", poll_period_.count());
    {
      std::lock_guard<std::mutex> lock(mutex_);
      started_ = true;
    }
    started_cv_.notify_all();
    while (running_) {
      if (!open) {
        if (!SleepWhileRunning(poll_period_)) break;
        Refresh();
        continue;
      }
      auto event = source_->Wait();
      if (!running_) break;
      switch (event) {
        case platform::AddressEvent::kChanged:
          Refresh();
          break;
        case platform::AddressEvent::kOther:
          break;
        case platform::AddressEvent::kError:
          SleepWhileRunning(std::chrono::milliseconds(100));
          break;
        case platform::AddressEvent::kStopped:
          KVLOGI("VEXA", "Exit ip monitor, ret = {}, errno = {}", 0, 0);
          running_ = false;
          break;
      }
    }
    KVLOGI("VEXA", "Ip monitor exit");
  }

  Callback callback_;
  std::shared_ptr<platform::InterfaceAddresses> source_;
  std::chrono::milliseconds poll_period_;
  std::mutex mutex_;
  std::condition_variable started_cv_;
  std::condition_variable wake_cv_;
  bool started_ = false;
  std::atomic<bool> running_{false};
  Addresses current_;
  std::thread thread_;
};

IpMonitor::IpMonitor(Callback callback, std::shared_ptr<platform::InterfaceAddresses> source,
                     std::chrono::milliseconds poll_period)
    : impl_(std::make_unique<IpMonitorImpl>(std::move(callback), std::move(source), poll_period)) {}

IpMonitor::~IpMonitor() = default;

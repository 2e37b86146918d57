#include "event_tracking/event_tracking_controller.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/log_tag.h"
#include "common/running_status.h"
#include "common/system_info.h"
#include "common/task_mark.h"
#include "common/tracking.h"
#include "common/utils.h"
#include "event_tracking/privacy_security.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"

namespace tracking {

namespace {

constexpr char kLibVersion[] = "T.2.3.2.0-b089ef5";
constexpr auto kLongRun = std::chrono::milliseconds(5000);
using Flag = std::shared_ptr<std::atomic<bool>>;

// The connect code typed by the user never reaches the log.
std::string MaskedForLog(const std::string& text) {
  if (text.find("user_input_pin_code") == std::string::npos) return text;
  try {
    auto value = nlohmann::json::parse(text);
    if (value.is_object() && value.contains("user_input_pin_code")) value["user_input_pin_code"] = "***";
    return value.dump();
  } catch (const std::exception&) {
    return "(unreadable event)";
  }
}

}  // namespace

// Everything the worker touches lives here, shared with it, so a detached
// worker never reaches freed state.
struct Core {
  Core(const ReportInfo& info, ControllerOptions opts)
      : options(opts), timer(io), privacy(info.strategy_origin) {}

  ControllerOptions options;
  RunningStatus running;
  asio::io_context io;
  asio::steady_timer timer;  // armed and cancelled on the worker's loop only
  PrivacySecurity privacy;
  std::shared_ptr<TaskMark> marks = std::make_shared<TaskMark>();
  std::shared_ptr<Tracking> tracker;
  std::atomic<uint64_t> interval{0};
  std::atomic<bool> log_enabled{false};
};

class EventTrackingController::EventTrackingControllerImpl {
 public:
  EventTrackingControllerImpl(const ReportInfo& info, ControllerOptions options)
      : core_(std::make_shared<Core>(info, options)) {
    KVLOGI(kLogTag, "create reportor, version: {}", kLibVersion);
    core_->tracker = std::make_shared<Tracking>(info);
    core_->tracker->SetCommonProperty("event_lib_version", kLibVersion);
    InitCommonProperty();
  }

  ~EventTrackingControllerImpl() {
    core_->privacy.Close();
    Close();
    if (!detached_) DrainLoop();
  }

  void AsyncReport(const std::shared_ptr<Event>& event) {
    const auto stamp = static_cast<unsigned long long>(GetEventStamp());
    event->SetEventProperty("$ts", stamp);
    std::string text;  // rendered once, for the log line and the cache
    if (core_->log_enabled.load()) {
      text = event->GetStringData();
      KVLOGI(kLogTag, "{} report event: {}", stamp, MaskedForLog(text));
    }
    if (!core_->running.IsRunning() || core_->interval.load() != 0) {
      if (text.empty()) {
        core_->tracker->Cache(event);
      } else {
        core_->tracker->CacheRendered(std::move(text));
      }
      return;
    }
    auto core = core_;
    Flag running = core_->running.GetRunningRef();
    PostTask(
        [core, event, running] {
          if (!running->load()) return;
          if (!core->tracker->Report(event) && running->load()) {
            KVLOGT(kLogTag, "report fail, will cache");
            core->tracker->Cache(event);
          }
        },
        "199");
  }

  void SetCommonProperty(const std::string& key, const std::string& value) {
    core_->tracker->SetCommonProperty(key, value);
    KVLOGI(kLogTag, "set common property, key: {}, value: {}", key, value);
  }
  void SetCommonProperty(const std::string& key, int value) {
    core_->tracker->SetCommonProperty(key, value);
    KVLOGI(kLogTag, "set common property, key: {}, value: {}", key, value);
  }

  void SetReportTime(uint64_t seconds) {
    core_->interval.store(seconds);
    KVLOGI(kLogTag, "set interval time: {}s", seconds);
    if (core_->running.IsRunning()) {
      if (seconds != 0) {
        StartTimer(core_);
      } else {
        StopTimer(core_);
        auto core = core_;
        PostTask([core] { FlushTracker(core); }, "218");
      }
    } else {
      KVLOGW(kLogTag, "not running, skip start tiemr");
      StopTimer(core_);
    }
  }

  void AsyncForcedRefresh() { AsyncForcedRefresh(core_); }

  void SetEnableLog(bool enable) {
    core_->log_enabled.store(enable);
    KVLOGI(kLogTag, "enable log: {}", enable ? "true" : "false");
  }

  void Start() {
    std::lock_guard<std::mutex> lock(life_mutex_);
    KVLOGI(kLogTag, "Start");
    if (core_->running.IsRunning()) {
      KVLOGW(kLogTag, "already running");
      return;
    }
    if (worker_.joinable()) {
      KVLOGI(kLogTag, "join thread start");
      worker_.join();
      KVLOGI(kLogTag, "join thread end");
    }
    work_ = std::make_unique<WorkGuard>(core_->io.get_executor());
    core_->running.SetRunning(true);
    worker_ = std::thread(&EventTrackingControllerImpl::WorkerBody, core_, core_->running.GetRunningRef());
    if (core_->interval.load() != 0 && core_->running.IsRunning()) {
      KVLOGI(kLogTag, "start timer, interval: {}", core_->interval.load());
      StartTimer(core_);
    }
  }

  void Close() {
    std::lock_guard<std::mutex> lock(life_mutex_);
    KVLOGI(kLogTag, "Close");
    if (!core_->running.IsRunning()) {
      KVLOGI(kLogTag, "already close");
      return;
    }
    core_->running.SetRunning(false);
    work_.reset();
    StopTimer(core_);
    if (core_->tracker) core_->tracker->Close();
    core_->marks->PrintDuration();
    auto marks = core_->marks;
    utils::SafeSleep(static_cast<unsigned>(core_->options.close_wait.count()), 30, [marks] { return marks->IsEmpty(); });
    if (!marks->IsEmpty()) {
      KVLOGW(kLogTag, "report thread detach");
      worker_.detach();
      detached_ = true;
    } else if (worker_.joinable()) {
      KVLOGI(kLogTag, "join thread start");
      worker_.join();
      KVLOGI(kLogTag, "join thread end");
    }
    KVLOGI(kLogTag, "closed");
  }

 private:
  using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

  // Handlers still queued on the loop (posted after the worker left it, or
  // while none ran) hold the core. With no worker left, run them here: they
  // find the controller stopped, and the core is freed with the last one.
  void DrainLoop() {
    core_->io.restart();
    core_->io.poll();
    core_->timer.cancel();
    core_->io.restart();
    core_->io.poll();
  }

  void InitCommonProperty() {
    std::string ip;
    std::string mac;
    const std::string access = GetIpAndMacAddress(ip, mac);
    std::string os;
    std::string os_version;
    GetOsNameAndVersion(os, os_version);
    auto& tracker = *core_->tracker;
    tracker.SetCommonProperty("access", access);
    tracker.SetCommonProperty("mc", mac);
    tracker.SetCommonProperty("ip", ip);
    tracker.SetCommonProperty("device_model", GetDeviceModel());
    tracker.SetCommonProperty("os", os);
    tracker.SetCommonProperty("os_version", os_version);
    tracker.SetCommonProperty("device_brand", GetDeviceBrand());
    tracker.SetCommonProperty("device_name", GetCurrentComputerName());
    tracker.SetCommonProperty("device_id", GetDeviceID());
    tracker.SetCommonProperty("cpu", GetCpuInfo());
    tracker.SetCommonProperty("lang", GetLanguage());
    tracker.SetCommonProperty("$tid", mac);
  }

  static void PostTask(std::function<void()> task, const std::string& name, const std::shared_ptr<Core>& core) {
    if (!task) return;
    auto marks = core->marks;
    Flag running = core->running.GetRunningRef();
    asio::post(core->io, [name, task = std::move(task), marks, running] {
      if (!running->load()) return;
      const auto start = marks->Push(name);
      task();
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(TaskMark::Clock::now() - start);
      if (spent > kLongRun && running->load()) {
        KVLOGE(kLogTag, "task [{}] run long time, time: {} ms", name, spent.count());
      }
      marks->Erase(start);
    });
  }
  void PostTask(std::function<void()> task, const std::string& name) { PostTask(std::move(task), name, core_); }

  static void FlushTracker(const std::shared_ptr<Core>& core) { core->tracker->Flush(core->running.GetRunningRef()); }

  static void AsyncForcedRefresh(const std::shared_ptr<Core>& core) {
    if (!core->running.IsRunning()) return;
    PostTask([core] { FlushTracker(core); }, "234", core);
  }

  static void StartTimer(const std::shared_ptr<Core>& core) {
    asio::post(core->io, [core] { ArmTimer(core); });
  }

  // On the worker's loop.
  static void ArmTimer(const std::shared_ptr<Core>& core) {
    core->timer.expires_after(std::chrono::seconds(core->interval.load()));
    core->timer.async_wait([core, marks = core->marks, running = core->running.GetRunningRef()](
                               const std::error_code& error) { OnTimeOut(core, error, marks, running); });
  }

  static void StopTimer(const std::shared_ptr<Core>& core) {
    KVLOGI(kLogTag, "stop timer");
    asio::post(core->io, [core] { core->timer.cancel(); });
  }

  static void OnTimeOut(const std::shared_ptr<Core>& core, const std::error_code& error,
                        const std::shared_ptr<TaskMark>& marks, const Flag& running) {
    if (!running || !running->load()) return;
    if (error) {
      KVLOGE(kLogTag, "flush timer error, messgae: [{}]", error.message());
      return;
    }
    KVLOGT(kLogTag, "interval");
    const auto start = marks->Push("flust_timer");
    if (running->load()) {
      KVLOGT(kLogTag, "flush");
      if (!core->tracker->Flush(running)) KVLOGT(kLogTag, "flush error");
      if (core->interval.load() != 0) ArmTimer(core);
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(TaskMark::Clock::now() - start);
    if (spent > kLongRun && running->load()) KVLOGE(kLogTag, "timer run long time: {}ms", spent.count());
    marks->Erase(start);
  }

  static void GetHostAndStart(const std::shared_ptr<Core>& core, const Flag& running) {
    if (!running || !running->load()) return;
    std::string url = core->privacy.GetTrackingUrl();
    while (url.empty() && running->load()) {
      KVLOGW(kLogTag, "retry get tracking url...");
      utils::SafeSleep(static_cast<unsigned>(core->options.url_retry_pause.count()), 20,
                       [running] { return !running->load(); });
      if (running->load()) url = core->privacy.GetTrackingUrl();
    }
    if (!running->load()) return;
    const std::string origin = utils::GetOrigin(url);
    const std::string pathname = utils::GetPathname(url);
    KVLOGI(kLogTag, "get full url: {}, origin: {}, pathname: {}", url, origin, pathname);
    if (core->tracker->GetUrlOrigin().empty()) {
      KVLOGI(kLogTag, "set origin: {}", origin);
      core->tracker->SetUrlOrigin(origin);
    }
    if (core->tracker->GetUrlPathname().empty()) {
      KVLOGI(kLogTag, "set pathname: {}", pathname);
      core->tracker->SetUrlPathname(pathname);
    }
    core->tracker->Start();
    KVLOGI(kLogTag, "async foce flush to remote start...");
    AsyncForcedRefresh(core);
    KVLOGI(kLogTag, "async foce flush to remote end");
  }

  static void WorkerBody(std::shared_ptr<Core> core, Flag running) {
    kvlog::v3::SetCurrentThreadName("Tracking");
    if (!core->io.stopped()) core->io.stop();
    core->io.restart();
    if (!running->load()) return;
    if (!core->tracker->Start()) {
      KVLOGW(kLogTag, "start fail, retry...");
      PostTask([core, running] { GetHostAndStart(core, running); }, "125", core);
    }
    if (!running->load()) {
      KVLOGW(kLogTag, "running is false, cancle run io");
      return;
    }
    KVLOGI(kLogTag, "running ...");
    try {
      core->io.run();
      if (running->load()) KVLOGI(kLogTag, "tracking context stoped");
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "tracking loop ended, {}", e.what());
    }
    KVLOGI(kLogTag, "tracking thread stoped");
  }

  std::shared_ptr<Core> core_;
  std::mutex life_mutex_;
  std::unique_ptr<WorkGuard> work_;
  std::thread worker_;
  bool detached_ = false;  // a worker may still hold the loop
};

EventTrackingController::EventTrackingController(const ReportInfo& info, ControllerOptions options)
    : impl_(std::make_unique<EventTrackingControllerImpl>(info, options)) {}

EventTrackingController::~EventTrackingController() = default;

void EventTrackingController::Report(const Event* event) {
  if (event == nullptr) return;
  impl_->AsyncReport(std::make_shared<Event>(*event));
}

void EventTrackingController::SetCommonProperty(const std::string& key, const std::string& value) {
  impl_->SetCommonProperty(key, value);
}

void EventTrackingController::SetCommonProperty(const std::string& key, int value) {
  impl_->SetCommonProperty(key, value);
}

void EventTrackingController::SetCommonProperty(const std::string& key, const char* value) {
  impl_->SetCommonProperty(key, std::string(value == nullptr ? "" : value));
}

void EventTrackingController::SetReportTime(uint64_t seconds) {
  KVLOGI(kLogTag, "set report time :{}", seconds);
  impl_->SetReportTime(seconds);
}

void EventTrackingController::ForcedRefresh() {
  impl_->AsyncForcedRefresh();
  KVLOGI(kLogTag, "async forced refresh");
}

void EventTrackingController::SetEnableLog(bool enable) { impl_->SetEnableLog(enable); }

void EventTrackingController::Start() { impl_->Start(); }

void EventTrackingController::Close() { impl_->Close(); }

}  // namespace tracking

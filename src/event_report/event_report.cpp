#include "event_report/event_report.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <exception>

#include "event_report/event_report_config.h"
#include "event_tracking/event.h"
#include "event_tracking/event_tracking_controller.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/env/env.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"

namespace {

constexpr char kFileName[] = "wisp_client_event_tracking";
constexpr char kChannel[] = "zentor";
constexpr uint64_t kReportSeconds = 3;
// The standard library's own text differs by vendor; the log keeps this one.
constexpr char kMissingEvent[] = "map::at:  key not found";

QString PrimaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect rect = screen ? screen->geometry() : QRect();
  return QString("%1x%2").arg(rect.right() - rect.left() + 1).arg(rect.bottom() - rect.top() + 1);
}

}  // namespace

EventReport* EventReport::Instance() {
  // Destroyed at exit, which closes the controller and keeps its cache.
  static std::unique_ptr<EventReport> instance(new EventReport());
  return instance.get();
}

EventReport::EventReport(QObject* parent) : QObject(parent) { InitEventReoprtOBj(); }

EventReport::~EventReport() = default;

bool EventReport::IsTestingEnv() {
  const std::string value = kvs::utils::GetEnv("KVS_TEST");
  KVLOGI(utils::kLogTag, "KVS_TEST: {}", value);
  const QString upper = QString::fromStdString(value).toUpper();
  return upper == "1" || upper == "ON" || upper == "TRUE";
}

std::string EventReport::GetAppid(const QString& version) {
  const auto& config = event::GetEventReportConfig();
  if (version == "Unknown") {
    KVLOGI(utils::kLogTag, "event report to dev server");
    return config.dev_appid;
  }
  if (IsTestingEnv()) {
    KVLOGI(utils::kLogTag, "event report to test server");
    return config.test_appid;
  }
  KVLOGI(utils::kLogTag, "event report to product server");
  return config.product_appid;
}

void EventReport::InitEventReoprtOBj() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto& config = event::GetEventReportConfig();
  const QString version = GetClientVersion();
  ReportInfo info;
  info.file_name = kFileName;
  info.appid = GetAppid(version);
  info.strategy_origin = config.strategy_origin;
  tracking::ControllerOptions options;
  options.url_retry_pause = config.url_retry_pause;
  options.close_wait = config.close_wait;
  controller_ = std::make_unique<tracking::EventTrackingController>(info, options);
  controller_->SetReportTime(kReportSeconds);
  controller_->SetEnableLog(true);
  controller_->SetCommonProperty("os_bit", 64);
  controller_->SetCommonProperty("res", PrimaryScreenSize().toStdString());
  controller_->SetCommonProperty("app_version", version.toStdString());
  controller_->SetCommonProperty("channel", std::string(kChannel));
  KVLOGI(utils::kLogTag, "set app version : {}", version.toStdString());
}

void EventReport::Start() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  controller_->Start();
  std::lock_guard<std::recursive_mutex> again(mutex_);
  controller_->ForcedRefresh();
}

void EventReport::Close() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  controller_->Close();
}

void EventReport::Report(const std::string& code) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  tracking::Event event(code);
  controller_->Report(&event);
}

template <typename T>
void EventReport::SetEventProperty(std::string code, std::string key, T value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  try {
    auto it = events_.find(code);
    if (it == events_.end()) {
      auto event = std::make_shared<tracking::Event>(code);
      event->SetEventProperty(key, value);
      events_.emplace(code, std::move(event));
    } else {
      it->second->SetEventProperty(key, value);
    }
  } catch (const std::exception&) {
  }
}

template void EventReport::SetEventProperty<std::string>(std::string, std::string, std::string);
template void EventReport::SetEventProperty<bool>(std::string, std::string, bool);
template void EventReport::SetEventProperty<int>(std::string, std::string, int);
template void EventReport::SetEventProperty<unsigned int>(std::string, std::string, unsigned int);
template void EventReport::SetEventProperty<const char*>(std::string, std::string, const char*);

void EventReport::ETReport(const std::string& code) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto it = events_.find(code);
  if (it == events_.end()) {
    KVLOGI(utils::kLogTag, "send event report error, ec: {}, code: {}", kMissingEvent, code);
    return;
  }
  try {
    controller_->Report(it->second.get());
    events_.erase(it);
  } catch (const std::exception& e) {
    KVLOGI(utils::kLogTag, "send event report error, ec: {}, code: {}", e.what(), code);
  }
}

template <typename T>
void EventReport::SetCommonProperty(std::string key, T value) {
  const T copy = value;
  controller_->SetCommonProperty(key, copy);
}

template void EventReport::SetCommonProperty<std::string>(std::string, std::string);

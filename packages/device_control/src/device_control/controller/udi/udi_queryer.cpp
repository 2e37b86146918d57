#include "device_control/controller/udi/udi_queryer.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "device_control/common/json_read.h"
#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace ctrl {

namespace {

constexpr const char* kGetTag =
    "virtual void vexa::ctrl::UdiQueryerImpl::Get(const vexa::ctrl::UdiRequest &, "
    "vexa::ctrl::IUdiController::ResponseCallback)";
constexpr const char* kSetTag =
    "virtual void vexa::ctrl::UdiQueryerImpl::Set(const vexa::ctrl::UdiRequest &, "
    "vexa::ctrl::IUdiController::ResponseCallback)";
constexpr const char* kNotifyTag = "void vexa::ctrl::UdiQueryerImpl::OnNotify(const nlohmann::json &)";

using json = nlohmann::json;

v1::Executor* UdiQueryExecutor() {
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) throw std::logic_error("a device-control controller needs an executor thread");
  return executor;
}

}  // namespace

const char* const kVersionName = "R.1.2.2-db687e";

std::string GetVersionName() { return kVersionName; }

void to_json(json& j, const UdiRequest& request) {
  j = json::object();
  j["target"] = request.target;
  j["body"] = request.body;
  j["headers"] = json::object();
  for (const auto& [name, value] : request.headers) j["headers"][name] = value;
  j["timeout"] = request.timeout;
}

void from_json(const json& j, UdiResponse& response) {
  response.code = ReadInt32(j.at("code"), true);
  response.body = j.at("body").get<std::string>();
}

UdiQueryerImpl::UdiQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe)
    : executor_(UdiQueryExecutor()), trace_pipe_(std::make_shared<TracePipe>(std::move(pipe))) {
  trace_pipe_->WhenNotify(UdiMessageId::kNotify, trace_pipe_->Guard([this](const json& content) { OnNotify(content); }));
}

UdiQueryerImpl::~UdiQueryerImpl() = default;

void UdiQueryerImpl::Get(const UdiRequest& request, ResponseCallback callback) {
  Request(UdiMessageId::kGet, kGetTag, request, std::move(callback));
}

void UdiQueryerImpl::Set(const UdiRequest& request, ResponseCallback callback) {
  Request(UdiMessageId::kSet, kSetTag, request, std::move(callback));
}

void UdiQueryerImpl::Request(UdiMessageId id, const char* tag, const UdiRequest& request, ResponseCallback callback) {
  executor_->Exec(tag, [&] {
    trace_pipe_->Request(id, json(request), [executor = executor_, tag, callback = std::move(callback)](const json& content) {
      UdiResponse response;
      try {
        response = content.get<UdiResponse>();
      } catch (const json::exception& e) {
        KVLOGW(kLogTag, "invalid json `{}`: {}, ignore it", Compact(content), e.what());
        return;
      }
      executor->Callback(tag, [callback, response] { callback(response); });
    });
  });
}

void UdiQueryerImpl::StartListen(const std::string& target, NotifyCallback callback) {
  executor_->Exec(
      "virtual void vexa::ctrl::UdiQueryerImpl::StartListen(const std::string &, "
      "vexa::ctrl::IUdiController::NotifyCallback)",
      [&] {
        listeners_[target] = std::move(callback);
        trace_pipe_->Send(UdiMessageId::kStartListen, json{{"target", target}});
      });
}

void UdiQueryerImpl::StopListen(const std::string& target) {
  executor_->Exec("virtual void vexa::ctrl::UdiQueryerImpl::StopListen(const std::string &)", [&] {
    trace_pipe_->Send(UdiMessageId::kStopListen, json{{"target", target}});
    listeners_.erase(target);
  });
}

std::pair<std::string, std::string> UdiQueryerImpl::ReadNotify(const json& content) {
  return {content.at("target").get<std::string>(), content.at("eventData").get<std::string>()};
}

void UdiQueryerImpl::OnNotify(const json& content) {
  std::pair<std::string, std::string> event;
  try {
    event = ReadNotify(content);
  } catch (const json::exception& e) {
    KVLOGW(kLogTag, "invalid json `{}`: {}, ignore it", Compact(content), e.what());
    return;
  }
  auto it = listeners_.find(event.first);
  if (it == listeners_.end()) {
    KVLOGW(kLogTag, "no notify_callback for target `{}`, ignore it", event.first);
    return;
  }
  executor_->Callback(kNotifyTag, [listener = it->second, data = std::move(event.second)] { listener(data); });
}

}  // namespace ctrl
}  // namespace vexa

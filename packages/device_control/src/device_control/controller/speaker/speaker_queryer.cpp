#include "device_control/controller/speaker/speaker_queryer.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "device_control/common/json_read.h"
#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace ctrl {

namespace {


using json = nlohmann::json;

v1::Executor* SpeakerQueryExecutor() {
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) throw std::logic_error("a device-control controller needs an executor thread");
  return executor;
}

// The set reply's code, or -10255 after the warning.
ErrorCode ReadSetReply(const json& content, bool volume) {
  try {
    return ReadErrorCode(content, true);
  } catch (const json::exception& e) {
    if (volume) {
      KVLOGW(kLogTag, "Error when `{}`:{}", Compact(content), e.what());
    } else {
      KVLOGW(kLogTag, "invalid msg `{}`:{}, ignore it", Compact(content), e.what());
    }
    return kErrorInvalidReply;
  }
}

}  // namespace

bool operator==(const SpeakerInfo& lhs, const SpeakerInfo& rhs) {
  return lhs.id == rhs.id && lhs.name == rhs.name && lhs.isDefault == rhs.isDefault && lhs.isMute == rhs.isMute &&
         lhs.volume == rhs.volume;
}

bool operator!=(const SpeakerInfo& lhs, const SpeakerInfo& rhs) { return !(lhs == rhs); }

void from_json(const json& j, SpeakerInfo& info) {
  info.id = j.at("id").get<std::string>();
  info.name = j.at("name").get<std::string>();
  info.isDefault = j.at("isDefault").get<bool>();
  info.isMute = j.at("isMute").get<bool>();
  info.volume = ReadInt32(j.at("volume"), true);
}

SpeakerQueryerImpl::SpeakerQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe)
    : executor_(SpeakerQueryExecutor()), trace_pipe_(std::make_unique<TracePipe>(std::move(pipe))) {
  trace_pipe_->WhenNotify(SpeakerMessageId::kDeviceInfosChanged,
                          trace_pipe_->Guard([this](const json& content) { OnDeviceInfosReply(content); }));
  QuerySpeakerInfos();
}

SpeakerQueryerImpl::~SpeakerQueryerImpl() = default;

std::vector<SpeakerInfo> SpeakerQueryerImpl::GetInfos() {
  std::vector<SpeakerInfo> infos;
  executor_->Exec("virtual std::vector<SpeakerInfo> vexa::ctrl::SpeakerQueryerImpl::GetInfos()",
                  [&] { infos = infos_; });
  return infos;
}

void SpeakerQueryerImpl::SetInfosChangedHandler(InfosChangedHandler handler) {
  executor_->Exec(
      "virtual void vexa::ctrl::SpeakerQueryerImpl::SetInfosChangedHandler(vexa::ctrl::ISpeakerController::"
      "InfosChangedHandler)",
      [&] { infos_changed_ = std::move(handler); });
}

void SpeakerQueryerImpl::SetDefault(const std::string& id, SetReply reply) {
  executor_->Exec(
      "virtual void vexa::ctrl::SpeakerQueryerImpl::SetDefault(const std::string &, vexa::ctrl::SetReply)", [&] {
        trace_pipe_->Request(SpeakerMessageId::kSetDefaultDevice, json{{"id", id}},
                             [reply = std::move(reply)](const json& content) { reply(ReadSetReply(content, false)); });
      });
}

void SpeakerQueryerImpl::SetVolume(const std::string& id, int volume, SetReply reply) {
  int sent = volume;
  if (volume < 0) sent = 0;
  if (volume > 100) sent = 100;
  if (sent != volume) KVLOGW(kLogTag, "invalid volume {}, change it to {}", volume, sent);
  executor_->Exec(
      "virtual void vexa::ctrl::SpeakerQueryerImpl::SetVolume(const std::string &, int, vexa::ctrl::SetReply)", [&] {
        trace_pipe_->Request(SpeakerMessageId::kSetVolume, json{{"id", id}, {"volume", sent}},
                             [reply = std::move(reply)](const json& content) { reply(ReadSetReply(content, true)); });
      });
}

void SpeakerQueryerImpl::SetMute(const std::string& id, bool mute, SetReply reply) {
  executor_->Exec(
      "virtual void vexa::ctrl::SpeakerQueryerImpl::SetMute(const std::string &, bool, vexa::ctrl::SetReply)", [&] {
        trace_pipe_->Request(SpeakerMessageId::kSetMute, json{{"id", id}, {"mute", mute}},
                             [reply = std::move(reply)](const json& content) { reply(ReadSetReply(content, false)); });
      });
}

std::vector<SpeakerInfo> SpeakerQueryerImpl::ReadInfos(const json& content) {
  const json& infos = content.at("infos");
  if (!infos.is_array()) {
    throw json::type_error::create(302, std::string("\"infos\" must be an array, but is ") + infos.type_name(),
                                   &infos);
  }
  return infos.get<std::vector<SpeakerInfo>>();
}

void SpeakerQueryerImpl::QuerySpeakerInfos() {
  trace_pipe_->Request(SpeakerMessageId::kQueryDeviceInfos, nullptr,
                       [this](const json& content) { OnDeviceInfosReply(content); });
}

void SpeakerQueryerImpl::OnDeviceInfosReply(const json& content) {
  std::vector<SpeakerInfo> infos;
  try {
    infos = ReadInfos(content);
  } catch (const json::exception& e) {
    KVLOGW(kLogTag, "invalid msg `{}`:{}, ignore it", Compact(content), e.what());
    return;
  }
  if (infos == infos_) return;
  infos_ = std::move(infos);
  if (infos_changed_) {
    // Copies: the handler may replace itself or destroy the controller.
    InfosChangedHandler handler = infos_changed_;
    const std::vector<SpeakerInfo> infos_now = infos_;
    handler(infos_now);
  }
}

}  // namespace ctrl
}  // namespace vexa

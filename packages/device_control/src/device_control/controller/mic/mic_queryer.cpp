#include "device_control/controller/mic/mic_queryer.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "device_control/common/json_read.h"
#include "device_control/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/base_pipe.h"

namespace vexa {
namespace ctrl {

namespace {


using json = nlohmann::json;

v1::Executor* MicQueryExecutor() {
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) throw std::logic_error("a device-control controller needs an executor thread");
  return executor;
}

}  // namespace

bool operator==(const MicInfo& lhs, const MicInfo& rhs) {
  return lhs.id == rhs.id && lhs.name == rhs.name && lhs.isDefault == rhs.isDefault && lhs.isMute == rhs.isMute;
}

bool operator!=(const MicInfo& lhs, const MicInfo& rhs) { return !(lhs == rhs); }

void from_json(const json& j, MicInfo& info) {
  // get<> of a string or boolean refuses every other type.
  info.id = j.at("id").get<std::string>();
  info.name = j.at("name").get<std::string>();
  info.isDefault = j.at("isDefault").get<bool>();
  info.isMute = j.at("isMute").get<bool>();
}

MicQueryerImpl::MicQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe)
    : executor_(MicQueryExecutor()), trace_pipe_(std::make_unique<TracePipe>(std::move(pipe))) {
  trace_pipe_->WhenNotify(MicMessageId::kDeviceInfosChanged,
                          trace_pipe_->Guard([this](const json& content) { OnDeviceInfosReply(content); }));
  QueryMicInfos();
}

MicQueryerImpl::~MicQueryerImpl() = default;

void MicQueryerImpl::SetDataPipeCreator(DataPipeCreator creator) { creator_ = std::move(creator); }

void MicQueryerImpl::SetFeatureList(std::set<std::string> features) { features_ = std::move(features); }

std::set<std::string> MicQueryerImpl::GetFeatureList() { return features_; }

std::vector<MicInfo> MicQueryerImpl::GetInfos() {
  std::vector<MicInfo> infos;
  executor_->Exec("virtual std::vector<MicInfo> vexa::ctrl::MicQueryerImpl::GetInfos()", [&] { infos = infos_; });
  return infos;
}

void MicQueryerImpl::SetInfosChangedHandler(InfosChangedHandler handler) {
  executor_->Exec(
      "virtual void vexa::ctrl::MicQueryerImpl::SetInfosChangedHandler(vexa::ctrl::IMicController::"
      "InfosChangedHandler)",
      [&] { infos_changed_ = std::move(handler); });
}

void MicQueryerImpl::SetDefault(const std::string& id, SetReply reply) {
  executor_->Exec("virtual void vexa::ctrl::MicQueryerImpl::SetDefault(const std::string &, vexa::ctrl::SetReply)",
                  [&] {
                    trace_pipe_->Request(MicMessageId::kSetDefaultDevice, json{{"id", id}},
                                         [reply = std::move(reply)](const json& content) {
                                           reply(ReadErrorCode(content, true));
                                         });
                  });
}

void MicQueryerImpl::SetMute(const std::string& id, bool mute, SetReply reply) {
  executor_->Exec(
      "virtual void vexa::ctrl::MicQueryerImpl::SetMute(const std::string &, bool, vexa::ctrl::SetReply)", [&] {
        trace_pipe_->Request(MicMessageId::kSetMute, json{{"id", id}, {"mute", mute}},
                             [reply = std::move(reply)](const json& content) { reply(ReadErrorCode(content, true)); });
      });
}

void MicQueryerImpl::StartCheckVolume(const std::string& id, OnVolume onVolume) {
  executor_->Exec(
      "virtual void vexa::ctrl::MicQueryerImpl::StartCheckVolume(const std::string &, "
      "vexa::ctrl::IMicController::OnVolume)",
      [&] {
        std::unique_ptr<v1::BasePipe> pipe = creator_();
        if (!pipe) {
          KVLOGE(kLogTag, "no data pipe for the volume of `{}`, nothing sent", id);
          return;
        }
        volume_handlers_[id] = std::move(onVolume);
        v1::BasePipe& fresh = *pipe;
        // The earlier pipe of the id closes here.
        volume_pipes_[id] = std::move(pipe);
        // The pipe is owned here and stops calling once destroyed.
        fresh.Recv([this, id](std::vector<uint8_t>&& bytes, const json&) { OnLevel(id, bytes); });
        trace_pipe_->Send(MicMessageId::kStartCheckVolume, json{{"id", id}, {"volumePipeId", fresh.GetPid()}});
      });
}

void MicQueryerImpl::StopCheckVolume(const std::string& id) {
  executor_->Exec("virtual void vexa::ctrl::MicQueryerImpl::StopCheckVolume(const std::string &)", [&] {
    trace_pipe_->Send(MicMessageId::kStopCheckVolume, json{{"id", id}});
    volume_handlers_.erase(id);
  });
}

std::vector<MicInfo> MicQueryerImpl::ReadInfos(const json& content) {
  const json& infos = content.at("infos");
  if (!infos.is_array()) {
    throw json::type_error::create(302, std::string("\"infos\" must be an array, but is ") + infos.type_name(),
                                   &infos);
  }
  return infos.get<std::vector<MicInfo>>();
}

std::optional<std::pair<ErrorCode, double>> MicQueryerImpl::ReadLevel(const std::vector<uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  try {
    const json message = json::parse(text);
    const ErrorCode code = ReadErrorCode(message, true);
    const double level = ReadDouble(message.at("volume"));
    return std::make_pair(code, level);
  } catch (const json::exception& e) {
    KVLOGW(kLogTag, "invalid msg: `{}`:{}", text, e.what());
    return std::nullopt;
  }
}

float MicQueryerImpl::ClampLevel(double level) {
  if (level < 0) {
    KVLOGW(kLogTag, "invalid volume {}, change it to {}", level, 0);
    return 0.0f;
  }
  if (level > 100) {
    KVLOGW(kLogTag, "invalid volume {}, change it to {}", level, 100);
    return 100.0f;
  }
  return static_cast<float>(level);
}

void MicQueryerImpl::QueryMicInfos() {
  trace_pipe_->Request(MicMessageId::kQueryDeviceInfos, nullptr,
                       [this](const json& content) { OnDeviceInfosReply(content); });
}

void MicQueryerImpl::OnDeviceInfosReply(const json& content) {
  std::vector<MicInfo> infos = ReadInfos(content);
  if (infos == infos_) return;
  infos_ = std::move(infos);
  if (infos_changed_) {
    // Copies: the handler may replace itself or destroy the controller.
    InfosChangedHandler handler = infos_changed_;
    const std::vector<MicInfo> infos_now = infos_;
    handler(infos_now);
  }
}

void MicQueryerImpl::OnLevel(const std::string& id, const std::vector<uint8_t>& bytes) {
  auto level = ReadLevel(bytes);
  if (!level) return;
  auto it = volume_handlers_.find(id);
  if (it == volume_handlers_.end()) {
    KVLOGW(kLogTag, "volume_handler for `{}` not found", id);
    return;
  }
  OnVolume handler = it->second;
  handler(level->first, ClampLevel(level->second));
}

}  // namespace ctrl
}  // namespace vexa

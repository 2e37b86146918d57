#include "device_control/controller/camera/camera_queryer.h"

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

v1::Executor* CameraQueryExecutor() {
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) throw std::logic_error("a device-control controller needs an executor thread");
  return executor;
}

// A listener call for the External unit of the executor running the handler.
void PostToListener(const char* tag, std::function<void()> call) {
  v1::Executor* executor = v1::Executor::Current();
  if (executor != nullptr) executor->Callback(tag, std::move(call));
}

// The set reply's code; with warn false a read error leaves to the control pipe.
void AnswerSet(const SetReply& reply, const json& content, bool warn) {
  ErrorCode code = 0;
  if (!warn) {
    code = ReadErrorCode(content, true);
  } else {
    try {
      code = ReadErrorCode(content, true);
    } catch (const json::exception& e) {
      KVLOGW(kLogTag, "invalid msg `{}`: {}", Compact(content), e.what());
      return;
    }
  }
  reply(code);
}

}  // namespace

bool operator==(const CameraInfo& lhs, const CameraInfo& rhs) {
  return lhs.id == rhs.id && lhs.name == rhs.name && lhs.enable == rhs.enable;
}
bool operator!=(const CameraInfo& lhs, const CameraInfo& rhs) { return !(lhs == rhs); }

bool operator==(const PresetInfo& lhs, const PresetInfo& rhs) {
  return lhs.index == rhs.index && lhs.name == rhs.name && lhs.isCurrent == rhs.isCurrent;
}
bool operator!=(const PresetInfo& lhs, const PresetInfo& rhs) { return !(lhs == rhs); }

void from_json(const json& j, CameraInfo& info) {
  CameraInfo read;
  read.id = j.at("id").get<std::string>();
  read.name = j.at("name").get<std::string>();
  auto enable = j.find("enable");
  if (enable != j.end()) read.enable = static_cast<int8_t>(ReadInt32(*enable, false));
  info = std::move(read);
}

void from_json(const json& j, PresetInfo& info) {
  info.index = ReadInt32(j.at("index"), true);
  info.name = j.at("name").get<std::string>();
  info.isCurrent = j.at("isCurrent").get<bool>();
}

CameraQueryerImpl::CameraQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe)
    : executor_(CameraQueryExecutor()), trace_pipe_(std::make_unique<TracePipe>(std::move(pipe))) {
  auto guard = [this](void (CameraQueryerImpl::*handler)(const json&)) {
    return trace_pipe_->Guard([this, handler](const json& content) { (this->*handler)(content); });
  };
  trace_pipe_->WhenNotify(CameraMessageId::kDeviceInfosChanged, guard(&CameraQueryerImpl::OnCameraInfoReply));
  trace_pipe_->WhenNotify(CameraMessageId::kCurrentPtzModeChanged, guard(&CameraQueryerImpl::OnCurrentPtzModeReply));
  trace_pipe_->WhenNotify(CameraMessageId::kSupportedPtzModesChanged,
                          guard(&CameraQueryerImpl::OnSupportedPtzModesReply));
  trace_pipe_->WhenNotify(CameraMessageId::kPresetsChanged, guard(&CameraQueryerImpl::OnPresetsReply));
  trace_pipe_->WhenNotify(CameraMessageId::kPreviewOpenedChanged, guard(&CameraQueryerImpl::OnPreviewOpenedReply));
  QueryCameraInfo();
  QuerySupportedPtzModes();
  QueryCurrentPtzMode();
  QueryPresets();
  QueryPreviewOpennd();
}

CameraQueryerImpl::~CameraQueryerImpl() = default;

void CameraQueryerImpl::SetFeatureList(std::set<std::string> features) { features_ = std::move(features); }

std::set<std::string> CameraQueryerImpl::GetFeatureList() { return features_; }

void CameraQueryerImpl::SetListener(std::shared_ptr<IListener> listener) {
  executor_->Exec("virtual void vexa::ctrl::CameraQueryerImpl::SetListener(std::shared_ptr<IListener>)",
                  [&] { listener_ = std::move(listener); });
}

CameraInfo CameraQueryerImpl::GetCameraInfo() {
  CameraInfo info;
  executor_->Exec("virtual vexa::ctrl::CameraInfo vexa::ctrl::CameraQueryerImpl::GetCameraInfo()",
                  [&] { info = info_; });
  return info;
}

std::vector<PtzMode> CameraQueryerImpl::GetSupportedPtzModes() {
  std::vector<PtzMode> modes;
  executor_->Exec(
      "virtual std::vector<vexa::ctrl::PtzMode> vexa::ctrl::CameraQueryerImpl::GetSupportedPtzModes()",
      [&] { modes = modes_; });
  return modes;
}

void CameraQueryerImpl::SetPtzMode(PtzMode mode, SetReply reply) {
  executor_->Exec("virtual void vexa::ctrl::CameraQueryerImpl::SetPtzMode(vexa::ctrl::PtzMode, vexa::ctrl::SetReply)",
                  [&] {
                    trace_pipe_->Request(CameraMessageId::kSetPtzMode, json{{"ptzMode", static_cast<int32_t>(mode)}},
                                         [reply = std::move(reply)](const json& content) {
                                           AnswerSet(reply, content, false);
                                         });
                  });
}

PtzMode CameraQueryerImpl::GetCurrentPtzMode() {
  PtzMode mode{0};
  executor_->Exec("virtual vexa::ctrl::PtzMode vexa::ctrl::CameraQueryerImpl::GetCurrentPtzMode()",
                  [&] { mode = mode_; });
  return mode;
}

void CameraQueryerImpl::SetEnable(bool enable, SetReply reply) {
  executor_->Exec("virtual void vexa::ctrl::CameraQueryerImpl::SetEnable(bool, vexa::ctrl::SetReply)", [&] {
    trace_pipe_->Request(CameraMessageId::kSetEnable, json{{"enable", enable}},
                         [reply = std::move(reply)](const json& content) { AnswerSet(reply, content, false); });
  });
}

bool CameraQueryerImpl::GetPreviewOpened() {
  bool opened = false;
  executor_->Exec("virtual bool vexa::ctrl::CameraQueryerImpl::GetPreviewOpened()", [&] { opened = preview_opened_; });
  return opened;
}

void CameraQueryerImpl::SetPreviewOpened(bool opened, SetReply reply) {
  executor_->Exec("virtual void vexa::ctrl::CameraQueryerImpl::SetPreviewOpened(bool, vexa::ctrl::SetReply)", [&] {
    trace_pipe_->Request(CameraMessageId::kSetPreviewOpened, json{{"previewOpened", opened}},
                         [reply = std::move(reply)](const json& content) { AnswerSet(reply, content, true); });
  });
}

std::vector<PresetInfo> CameraQueryerImpl::GetPresets() {
  std::vector<PresetInfo> presets;
  executor_->Exec("virtual std::vector<vexa::ctrl::PresetInfo> vexa::ctrl::CameraQueryerImpl::GetPresets()",
                  [&] { presets = presets_; });
  return presets;
}

void CameraQueryerImpl::SetPreset(int index, SetReply reply) {
  executor_->Exec("virtual void vexa::ctrl::CameraQueryerImpl::SetPreset(int, vexa::ctrl::SetReply)", [&] {
    trace_pipe_->Request(CameraMessageId::kSetPreset, json{{"presetIndex", index}},
                         [reply = std::move(reply)](const json& content) { AnswerSet(reply, content, true); });
  });
}

CameraInfo CameraQueryerImpl::ReadCameraInfo(const json& content) { return content.at("cameraInfo").get<CameraInfo>(); }

std::vector<PtzMode> CameraQueryerImpl::ReadSupportedPtzModes(const json& content) {
  const json& modes = content.at("supportedPtzModes");
  if (!modes.is_array()) {
    throw json::type_error::create(302, std::string("type must be array, but is ") + modes.type_name(), &modes);
  }
  std::vector<PtzMode> read;
  for (const json& mode : modes) read.push_back(static_cast<PtzMode>(ReadInt32(mode, false)));
  return read;
}

PtzMode CameraQueryerImpl::ReadPtzMode(const json& content) {
  return static_cast<PtzMode>(ReadInt32(content.at("ptzMode"), false));
}

std::vector<PresetInfo> CameraQueryerImpl::ReadPresets(const json& content) {
  const json& presets = content.at("presets");
  if (!presets.is_array()) {
    throw json::type_error::create(302, std::string("type must be array, but is ") + presets.type_name(), &presets);
  }
  return presets.get<std::vector<PresetInfo>>();
}

bool CameraQueryerImpl::ReadPreviewOpened(const json& content) { return content.at("previewOpened").get<bool>(); }

void CameraQueryerImpl::QueryCameraInfo() {
  trace_pipe_->Request(CameraMessageId::kQueryDeviceInfos, nullptr,
                       [this](const json& content) { OnCameraInfoReply(content); });
}

void CameraQueryerImpl::QuerySupportedPtzModes() {
  trace_pipe_->Request(CameraMessageId::kQuerySupportedPtzModes, nullptr,
                       [this](const json& content) { OnSupportedPtzModesReply(content); });
}

void CameraQueryerImpl::QueryCurrentPtzMode() {
  trace_pipe_->Request(CameraMessageId::kQueryPtzMode, nullptr,
                       [this](const json& content) { OnCurrentPtzModeReply(content); });
}

void CameraQueryerImpl::QueryPresets() {
  trace_pipe_->Request(CameraMessageId::kGetPresets, nullptr, [this](const json& content) { OnPresetsReply(content); });
}

void CameraQueryerImpl::QueryPreviewOpennd() {
  trace_pipe_->Request(CameraMessageId::kGetPreviewOpened, nullptr,
                       [this](const json& content) { OnPreviewOpenedReply(content); });
}

void CameraQueryerImpl::OnCameraInfoReply(const json& content) {
  CameraInfo info = ReadCameraInfo(content);
  if (info == info_) return;
  info_ = std::move(info);
  if (listener_) {
    // Copies: the listener may replace itself or destroy the controller.
    std::shared_ptr<IListener> listener = listener_;
    const CameraInfo now = info_;
    listener->OnCameraInfoChanged(now);
  }
}

void CameraQueryerImpl::OnSupportedPtzModesReply(const json& content) {
  std::vector<PtzMode> modes = ReadSupportedPtzModes(content);
  if (modes == modes_) return;
  modes_ = std::move(modes);
  if (listener_) {
    PostToListener("void vexa::ctrl::CameraQueryerImpl::OnSupportedPtzModesReply(const nlohmann::json &)",
                   [listener = listener_, modes = modes_] { listener->OnSupportedPtzModesChanged(modes); });
  }
}

void CameraQueryerImpl::OnCurrentPtzModeReply(const json& content) {
  const PtzMode mode = ReadPtzMode(content);
  if (mode == mode_) return;
  mode_ = mode;
  if (listener_) {
    PostToListener("void vexa::ctrl::CameraQueryerImpl::OnCurrentPtzModeReply(const nlohmann::json &)",
                   [listener = listener_, mode] { listener->OnCurrentPtzModeChanged(mode); });
  }
}

void CameraQueryerImpl::OnPresetsReply(const json& content) {
  std::vector<PresetInfo> presets = ReadPresets(content);
  if (presets == presets_) return;
  presets_ = std::move(presets);
  if (listener_) {
    PostToListener("void vexa::ctrl::CameraQueryerImpl::OnPresetsReply(const nlohmann::json &)",
                   [listener = listener_, presets = presets_] { listener->OnPresetsChanged(presets); });
  }
}

void CameraQueryerImpl::OnPreviewOpenedReply(const json& content) {
  const bool opened = ReadPreviewOpened(content);
  if (opened == preview_opened_) return;
  preview_opened_ = opened;
  if (listener_) {
    PostToListener("void vexa::ctrl::CameraQueryerImpl::OnPreviewOpenedReply(const vexa::ctrl::Json &)",
                   [listener = listener_, opened] { listener->OnPreviewOpenedChanged(opened); });
  }
}

}  // namespace ctrl
}  // namespace vexa

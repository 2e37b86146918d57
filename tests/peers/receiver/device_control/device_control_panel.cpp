#include "receiver/device_control_panel.h"

#include <utility>

#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {

namespace {

using nlohmann::json;

constexpr const char* kKinds[] = {"mic", "speaker", "camera", "misc", "udi"};

// Plain messages of a kind: no envelope, no reply.
bool IsPlain(const std::string& kind, uint32_t id) {
  return (kind == "mic" && (id == 5 || id == 6)) || (kind == "misc" && id == 2) ||
         (kind == "udi" && (id == 3 || id == 4));
}

}  // namespace

DeviceControlPanel::DeviceControlPanel() = default;
DeviceControlPanel::~DeviceControlPanel() = default;

std::string DeviceControlPanel::Launch(const std::string& sessionId, const vexa::v1::Context& context,
                                       const std::string& text) {
  std::map<std::string, json> offers;
  std::optional<std::string> raw;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.push_back(text);
    executor_ = vexa::v1::Executor::Current();
    session_ = sessionId;
    offers = offers_;
    raw = raw_setup_;
  }
  contexts_[sessionId] = context;
  pipes_.clear();
  std::string setup;
  if (raw) {
    setup = *raw;
  } else {
    json controllers = json::object();
    auto udc = context.GetUdc();
    for (const char* kind : kKinds) {
      auto offer = offers.find(kind);
      if (offer == offers.end() || !udc) continue;
      const uint32_t pid = udc->GeneratePid();
      auto pipe = udc->CreateControlPipe(pid, std::make_unique<vexa::v1::IdContentConverter>());
      if (!pipe) continue;
      for (uint32_t id = 0; id < 16; ++id) {
        pipe->Register(id, [this, sessionId, kind = std::string(kind), id](const json& content) {
          OnMessage(sessionId, kind, id, content);
        });
      }
      pipes_[kind] = std::move(pipe);
      json entry = {{"messagePipeId", pid}};
      if (!offer->second.is_null()) entry["featureList"] = offer->second;
      controllers[kind] = entry;
    }
    setup = json{{"controllers", controllers}}.dump();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  setups_.push_back(setup);
  return setup;
}

void DeviceControlPanel::Stop(const std::string& sessionId) {
  if (sessionId != session_) return;
  shot_pipes_.clear();
  level_pipe_.reset();
  pipes_.clear();
  contexts_.erase(sessionId);
}

void DeviceControlPanel::Offer(const std::string& kind, json featureList) {
  std::lock_guard<std::mutex> lock(mutex_);
  offers_[kind] = std::move(featureList);
}

void DeviceControlPanel::SetRawSetup(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  raw_setup_ = std::move(text);
}

void DeviceControlPanel::SetMics(json infos) {
  std::lock_guard<std::mutex> lock(mutex_);
  mics_ = std::move(infos);
}

void DeviceControlPanel::SetSpeakers(json infos) {
  std::lock_guard<std::mutex> lock(mutex_);
  speakers_ = std::move(infos);
}

void DeviceControlPanel::SetCamera(json info, json modes, int mode, json presets, bool preview) {
  std::lock_guard<std::mutex> lock(mutex_);
  camera_info_ = std::move(info);
  modes_ = std::move(modes);
  mode_ = mode;
  presets_ = std::move(presets);
  preview_ = preview;
}

void DeviceControlPanel::SetErrorCode(int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  error_code_ = code;
}

void DeviceControlPanel::Stall(const std::string& kind, uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  stalled_.insert({kind, id});
}

void DeviceControlPanel::AnswerWith(const std::string& kind, uint32_t id, json content) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[{kind, id}] = std::move(content);
}

void DeviceControlPanel::SetScreenShot(std::vector<uint8_t> payload) {
  std::lock_guard<std::mutex> lock(mutex_);
  screenshot_ = std::move(payload);
}

bool DeviceControlPanel::Notify(const std::string& kind, uint32_t id, const json& content) {
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  if (executor == nullptr) return false;
  return executor->Exec("panel notify", [&] {
    auto it = pipes_.find(kind);
    if (it == pipes_.end()) return false;
    it->second->Send(id, "panel", content);
    return true;
  });
}

bool DeviceControlPanel::SendLevel(const std::string& text) {
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  if (executor == nullptr) return false;
  return executor->Exec("panel level", [&] {
    if (!level_pipe_) return false;
    level_pipe_->ForceSend(std::vector<uint8_t>(text.begin(), text.end()), json::object());
    return true;
  });
}

std::vector<DeviceControlPanel::Message> DeviceControlPanel::Received(const std::string& kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = received_.find(kind);
  return it == received_.end() ? std::vector<Message>{} : it->second;
}

std::vector<std::string> DeviceControlPanel::LaunchTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

std::vector<std::string> DeviceControlPanel::Setups() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return setups_;
}

std::vector<std::pair<std::string, uint32_t>> DeviceControlPanel::DataPipes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_pipes_;
}

bool DeviceControlPanel::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor(pred, limit);
}

bool DeviceControlPanel::WaitReceived(const std::string& kind, uint32_t id, size_t count) const {
  return WaitFor([&] {
    size_t n = 0;
    for (const auto& m : Received(kind)) n += m.id == id ? 1 : 0;
    return n >= count;
  });
}

void DeviceControlPanel::OnMessage(const std::string& sessionId, const std::string& kind, uint32_t id,
                                   const json& content) {
  std::vector<uint8_t> screenshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    received_[kind].push_back({id, content});
    screenshot = screenshot_;
  }
  if (IsPlain(kind, id)) {
    if (kind == "mic" && id == 5 && content.contains("volumePipeId")) {
      level_pipe_ = OpenData(sessionId, content["volumePipeId"].get<uint32_t>(), "mic");
    }
    if (kind == "misc" && id == 2 && content.contains("dataPipeId")) {
      auto pipe = OpenData(sessionId, content["dataPipeId"].get<uint32_t>(), "misc");
      if (pipe && !screenshot.empty()) pipe->ForceSend(screenshot, json::object());
      if (pipe) shot_pipes_.push_back(std::move(pipe));
    }
    return;
  }
  auto answer = AnswerOf(kind, id);
  auto pipe = pipes_.find(kind);
  if (!answer || pipe == pipes_.end() || !content.is_object()) return;
  json envelope = {{"content", *answer}, {"traceId", content.value("traceId", "")}};
  pipe->second->Send(id, "panel", envelope);
}

std::optional<json> DeviceControlPanel::AnswerOf(const std::string& kind, uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stalled_.count({kind, id}) != 0) return std::nullopt;
  auto given = answers_.find({kind, id});
  if (given != answers_.end()) return given->second;
  const json code = {{"errorCode", error_code_}};
  if (kind == "mic") {
    if (id == 1) return json{{"infos", mics_}};
    if (id == 3 || id == 4) return code;
  } else if (kind == "speaker") {
    if (id == 1) return json{{"infos", speakers_}};
    if (id >= 3 && id <= 5) return code;
  } else if (kind == "camera") {
    if (id == 1) return json{{"cameraInfo", camera_info_}};
    if (id == 3) return json{{"supportedPtzModes", modes_}};
    if (id == 4) return json{{"ptzMode", mode_}};
    if (id == 9) return json{{"previewOpened", preview_}};
    if (id == 11) return json{{"presets", presets_}};
    if (id == 5 || id == 8 || id == 10 || id == 12) return code;
  } else if (kind == "misc") {
    if (id == 0 || id == 1) return code;
  } else if (kind == "udi") {
    if (id == 1 || id == 2) return json{{"code", error_code_}, {"body", "ok"}};
  }
  return std::nullopt;
}

std::unique_ptr<vexa::v1::BasePipe> DeviceControlPanel::OpenData(const std::string& sessionId, uint32_t pid,
                                                                 const std::string& name) {
  auto context = contexts_.find(sessionId);
  if (context == contexts_.end()) return nullptr;
  auto udc = context->second.GetUdc();
  if (!udc) return nullptr;
  auto pipe = udc->CreateBasePipe(pid, name, vexa::v1::Requirement{1, 2, -1}, vexa::v1::Executor::GetCoreContext());
  if (pipe) {
    std::lock_guard<std::mutex> lock(mutex_);
    data_pipes_.emplace_back(name, pid);
  }
  return pipe;
}

}  // namespace testpeer

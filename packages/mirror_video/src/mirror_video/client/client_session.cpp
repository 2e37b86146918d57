#include "mirror_video/client/client_session.h"

#include <limits>
#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_video/client/mirror_video_client.h"
#include "mirror_video/client/source_pipeline_factory.h"
#include "mirror_video/data/capability_json.h"
#include "mirror_video/data/error_code.h"
#include "mirror_video/data/message_packet.h"
#include "mirror_video/data/pipe_node/message_convert_pipe_node.h"
#include "mirror_video/log_tag.h"
#include "platform/json_integer.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace video {

namespace {

using json = nlohmann::json;

// Numbers of a control message, range-checked: a value that does not fit
// raises the JSON library's errors like a missing key does.
uint64_t ReadUnsigned(const json& content, const char* key, uint64_t max) {
  const json& value = content.at(key);
  if (!value.is_number_integer()) {
    throw json::type_error::create(302, std::string("\"") + key + "\" is not an integer", nullptr);
  }
  const auto number = platform::JsonInteger<uint64_t>(value);
  if (number && *number <= max) return *number;
  throw json::out_of_range::create(406, std::string("\"") + key + "\" is out of range", nullptr);
}

int32_t ReadInt(const json& value, const char* key) {
  if (!value.is_number_integer()) {
    throw json::type_error::create(302, std::string("\"") + key + "\" is not an integer", nullptr);
  }
  const auto number = platform::JsonInteger<int32_t>(value);
  if (!number) throw json::out_of_range::create(406, std::string("\"") + key + "\" is out of range", nullptr);
  return *number;
}

// Keys of a later object replace those of the earlier one; null adds nothing.
void Merge(json& into, const json& from) {
  if (from.is_null()) return;
  into.update(from);
}

std::error_code SessionMirrorError(int value) { return {value, MirrorVideoErrorCategory::Instance()}; }

}  // namespace

ClientSession::ClientSession(const SessionId& id, std::shared_ptr<IListener> listener,
                             std::shared_ptr<ISourcePipelineFactory> pipelines)
    : id_(id), listener_(std::move(listener)), pipelines_(std::move(pipelines)) {}

ClientSession::~ClientSession() {
  if (activePipeline_) HandleStopRequest();
  controlPipe_.reset();
  activePipeline_.reset();
  multicastPipeline_.reset();
  singlecastPipeline_.reset();
}

std::string ClientSession::Init(const vexa::v1::Context& context, std::shared_ptr<ISourcePipeline> multicast,
                                int bufferCountThreshold) {
  bufferCountThreshold_ = bufferCountThreshold;
  KVLOGI(kLogTag, "remote config info:{}", context.GetRemoteConfigInfo().dump());
  KVLOGI(kLogTag, "local config info:{}", context.GetLocalConfigInfo().dump());
  config_.SetLocalConfigInfo(context.GetLocalConfigInfo());
  config_.SetRemoteConfigInfo(context.GetRemoteConfigInfo());
  KVLOGE(kLogTag, "tcp_first:{}, tcp_enabled:{}, udp_enabled:{}", config_.IsTcpFirst(), config_.IsTcpEnabled(),
         context.CheckFeature("udp"));

  context_ = context;
  auto udc = context_.GetUdc();
  const uint32_t pid = udc ? udc->GeneratePid() : 0;

  json init = json::object();
  init["version"] = 1;
  init["versionName"] = kVersionName;
  init["messagePid"] = pid;

  const bool udc_enabled = context_.CheckFeature("udc");
  const bool udp_enabled = context_.CheckFeature("udp");
  const char* kind = "TCP";
  if (context_.CheckFeature("pipeline_priority_v2")) {
    KVLOGI(kLogTag, "pipeline priority v2");
    if (udc_enabled) {
      kind = "UDC";
    } else if (config_.IsTcpEnabled() && config_.IsTcpFirst()) {
      kind = "TCP";
    } else if (udp_enabled) {
      kind = "UDP";
    }
  } else {
    KVLOGI(kLogTag, "pipeline priority v1");
    if (udc_enabled) {
      kind = "UDC";
    } else if (udp_enabled) {
      kind = "UDP";
    }
  }
  const std::string chosen = kind;
  if (pipelines_) {
    if (chosen == "UDC") {
      singlecastPipeline_ = pipelines_->CreateUdc(config_);
    } else if (chosen == "UDP") {
      singlecastPipeline_ = pipelines_->CreateUdp();
    } else {
      singlecastPipeline_ = pipelines_->CreateTcp();
    }
  }
  if (!singlecastPipeline_) {
    KVLOGE(kLogTag, "Fail to create {} source pipeline for session {}", chosen, id_);
    return {};
  }
  Merge(init, singlecastPipeline_->Init(context_));

  if (context_.CheckFeature("multicast")) multicastPipeline_ = std::move(multicast);
  if (multicastPipeline_) Merge(init, multicastPipeline_->Init(context_));

  if (context_.CheckFeature("postman")) {
    if (udc) controlPipe_ = udc->CreateControlPipe(pid, std::make_unique<vexa::v1::IdMessageConverter>());
    if (!controlPipe_) KVLOGE(kLogTag, "Fail to create control pipe {}", pid);
  }
  return init.dump();
}

bool ClientSession::Setup(const std::string& text) {
  try {
    const json setup = json::parse(text);
    const int64_t cmd_port = platform::ConvertJsonNumber<int64_t>(setup.value("cmdPort", json(0)));
    sinkCapabilities_ = ReadSinkCapabilities(setup, context_.CheckFeature("dynamic_capability"));
    if (sinkCapabilities_.empty()) {
      KVLOGE(kLogTag, "No supported capabilities");
      return false;
    }
    listener_->OnSinkCapabilitiesUpdated(sinkCapabilities_);
    if (!singlecastPipeline_ || !singlecastPipeline_->Setup(setup)) return false;
    if (cmd_port != 0 && !OpenCommandPipe(static_cast<uint16_t>(cmd_port & 0xFFFF))) return false;
    if (!controlPipe_) {
      // Neither "postman" nor a command port: nothing to talk to the receiver on.
      KVLOGE(kLogTag, "No control pipe for session {}", id_);
      return false;
    }
    RegisterHandlers();
    return true;
  } catch (const json::exception& e) {
    KVLOGE(kLogTag, "Exception when {}, {}, config: {}", "Setup", e.what(), text);
    return false;
  }
}

bool ClientSession::OpenCommandPipe(uint16_t port) {
  auto udc = context_.GetUdc();
  if (!udc || vexa::v1::Executor::Current() == nullptr) {
    KVLOGE(kLogTag, "Fail to open command pipe to port {}", port);
    return false;
  }
  auto pipe = udc->CreatePipeWithTcpClient(context_.GetRemoteIp(), port, vexa::v1::Executor::GetCoreContext());
  if (!pipe) {
    KVLOGE(kLogTag, "Fail to open command pipe to {}:{}", context_.GetRemoteIp(), port);
    return false;
  }
  pipe->AppendNode<MessageConvertPipeNode>();
  pipe->AppendNode<vexa::v1::CustomPacketPipeNode<MessagePacket, true>>("Message Packet");
  controlPipe_ = std::make_unique<vexa::v1::ControlPipe>(std::move(pipe),
                                                         std::make_unique<vexa::v1::IdMessageConverter>());
  KVLOGI(kLogTag, "Command pipe to {}:{}", context_.GetRemoteIp(), port);
  return true;
}

void ClientSession::RegisterHandlers() {
  auto& pipe = *controlPipe_;
  pipe.Register(MessageId::kServerStartRequest, [this](const json& c) { HandleStartRequest(c); });
  pipe.Register(MessageId::kServerPauseRequest, [this](const json&) {
    if (auto source = ActiveSource()) source->Pause();
  });
  pipe.Register(MessageId::kServerStopRequest, [this](const json&) { HandleStopRequest(); });
  pipe.Register(MessageId::kClientStartReply, [this](const json& c) { HandleStartReply(c); });
  pipe.Register(MessageId::kKeyFrameRequest, [this](const json&) {
    if (auto source = ActiveSource()) source->RequestKeyFrame();
  });
  pipe.Register(MessageId::kBufferCountNotify, [this](const json& c) { OnBufferCountChanged(c); });
  pipe.Register(MessageId::kWindowSizeChangedNotify, [this](const json& c) { OnWindowSizeChanged(c); });
  pipe.Register(MessageId::kFrameRateChangedNotify, [this](const json& c) { OnFrameRateChanged(c); });
  pipe.Register(MessageId::kCapabilityUpdateNotify, [this](const json& c) { HandleCapabilityUpdateNotify(c); });
  pipe.Register(MessageId::kError, [this](const json& c) { HandleError(c); });
}

std::shared_ptr<IVideoSource> ClientSession::ActiveSource() const {
  return activePipeline_ ? activePipeline_->GetSource() : nullptr;
}

bool ClientSession::Send(MessageId id, const json& content) {
  if (!controlPipe_) {
    KVLOGE(kLogTag, "No control pipe, {} not sent", ToString(id));
    return false;
  }
  controlPipe_->Send(id, content);
  return true;
}

void ClientSession::HandleStartRequest(const json& content) {
  try {
    const uint64_t mode = ReadUnsigned(content, "displayMode", std::numeric_limits<uint32_t>::max());
    if (mode < 2) {
      listener_->RequestStart(Mode(mode));
    } else {
      KVLOGE(kLogTag, "Invalid mode: {}", mode);
    }
  } catch (const json::exception& e) {
    KVLOGI(kLogTag, "Exception when {}, {}", "HandleStartRequest", e.what());
  }
}

void ClientSession::HandleStopRequest() {
  if (!activePipeline_) {
    KVLOGW(kLogTag, "pipeline is null");
    return;
  }
  auto pipeline = std::move(activePipeline_);
  pipeline->Stop(id_);
  listener_->OnStopped();
}

void ClientSession::OnWindowSizeChanged(const json& content) {
  try {
    const auto width = static_cast<uint16_t>(ReadUnsigned(content, "screenWidth", 0xFFFF));
    const auto height = static_cast<uint16_t>(ReadUnsigned(content, "screenHeight", 0xFFFF));
    windowWidth_ = width;
    windowHeight_ = height;
    if (auto source = ActiveSource()) source->SetMaxOutputSize(width, height);
  } catch (const json::exception& e) {
    KVLOGE(kLogTag, "Exception when {}, {}", "OnWindowSizeChanged", e.what());
  }
}

void ClientSession::OnBufferCountChanged(const json& content) {
  if (!activePipeline_) return;
  try {
    const auto count = static_cast<uint32_t>(ReadUnsigned(content, "bufferCount", INT32_MAX));
    activePipeline_->FeedbackServerBufferCount(id_, count);
  } catch (const json::exception& e) {
    KVLOGI(kLogTag, "Exception when {}, {}", "OnBufferCountChanged", e.what());
  }
}

void ClientSession::OnFrameRateChanged(const json& content) {
  if (!activePipeline_) return;
  try {
    const auto rate = static_cast<uint32_t>(ReadUnsigned(content, "frameRate", 0xFF));
    if (auto source = ActiveSource()) source->SetFramerate(rate);
  } catch (const json::exception& e) {
    KVLOGI(kLogTag, "Exception when {}, {}", "OnFrameRateChanged", e.what());
  }
}

void ClientSession::HandleCapabilityUpdateNotify(const json& content) {
  try {
    auto capabilities = content.at("capabilities").get<std::vector<video_common::Capability>>();
    if (capabilities == sinkCapabilities_) return;
    sinkCapabilities_ = std::move(capabilities);
    listener_->OnSinkCapabilitiesUpdated(sinkCapabilities_);
  } catch (const json::exception& e) {
    KVLOGE(kLogTag, "Exception when {}, {}", "HandleCapabilityUpdateNotify", e.what());
  }
}

void ClientSession::HandleStartReply(const json& content) {
  if (!activePipeline_) return;
  int32_t result = 0;
  try {
    result = ReadInt(content.at("resultType"), "resultType");
  } catch (const json::exception& e) {
    KVLOGI(kLogTag, "Exception when {}, {}", "HandleStartReply", e.what());
    listener_->OnError(SessionMirrorError(static_cast<int>(Errc::kIllegalMessage)));
    return;
  }
  if (result == 0) {
    activePipeline_->Start(id_);
    listener_->OnStarted();
    OnWindowSizeChanged(content);
    return;
  }
  auto pipeline = std::move(activePipeline_);
  pipeline->Stop(id_);
  listener_->OnError(SessionMirrorError(result));
}

void ClientSession::HandleError(const json& content) {
  try {
    const auto it = content.find("errorCode");
    const int32_t code =
        it == content.end() ? static_cast<int32_t>(Errc::kUnknown) : ReadInt(*it, "errorCode");
    KVLOGE(kLogTag, "Received error message, {}", content.dump());
    listener_->OnError(SessionMirrorError(code));
  } catch (const json::exception& e) {
    KVLOGE(kLogTag, "Exception when {}, {}", "HandleError", e.what());
  }
}

void ClientSession::Start(Mode mode, std::shared_ptr<IVideoSource> source) {
  if (activePipeline_) {
    KVLOGI(kLogTag, "video has been started");
    listener_->OnStarted();
    return;
  }
  if (!source || !singlecastPipeline_ || !controlPipe_) {
    KVLOGE(kLogTag, "Fail to start session {}: not set up", id_);
    return;
  }
  if (windowWidth_ > 0 && windowHeight_ > 0) {
    source->SetMaxOutputSize(static_cast<uint16_t>(windowWidth_), static_cast<uint16_t>(windowHeight_));
  }
  activePipeline_ = singlecastPipeline_;
  activePipeline_->SetSource(source);
  json content = json::object();
  content["displayMode"] = static_cast<uint32_t>(mode);
  content["codec"] = "h264";
  content["multiCast"] = false;
  const auto capability = source->GetCurrentCapability();
  if (context_.CheckFeature("dynamic_capability")) {
    content["capability"] = capability;
  } else {
    content["capability"] = OldCapability(capability);
  }
  Merge(content, activePipeline_->Prepare());
  activePipeline_->SetBufferCountThreshold(bufferCountThreshold_);
  Send(MessageId::kClientStartRequest, content);
}

void ClientSession::Stop() {
  Send(MessageId::kClientStopRequest, json::object());
  HandleStopRequest();
}

void ClientSession::Pause() {
  if (auto source = ActiveSource()) source->Pause();
}

void ClientSession::Resume() {
  if (auto source = ActiveSource()) source->Resume();
}

void ClientSession::NotifyAspectRatioPolicy(bool keep) {
  Send(MessageId::kAspectRatioPolicyNotify, json{{"keepAspectRatio", keep}});
}

}  // namespace video
}  // namespace vexa

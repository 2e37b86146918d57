#include "mirror_audio/client/client_session.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "mirror_audio/data/audio_packet.h"
#include "mirror_audio/data/error_code.h"
#include "mirror_audio/data/message_convert_pipe_node.h"
#include "mirror_audio/data/message_packet.h"
#include "mirror_audio/data/udp_packet.h"
#include "mirror_audio/log_tag.h"
#include "platform/json_integer.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/fec_pipe_node.h"
#include "vexa/data/pipe_node/sequence_analyzer_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/timestamp_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/channel/i_traversal.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace audio {

namespace {

constexpr const char* kVersionName = "R.3.17.3-25d860";
constexpr const char* kDefaultCodec = "opus";
constexpr std::chrono::nanoseconds kAnalyzerInterval = std::chrono::seconds(5);

enum MessageId : uint32_t {
  kErrorMessage = 0,
  kClientStartRequest = 1,
  kClientStopRequest = 2,
  kStartReply = 101,
  kStartRequest = 151,
  kDropAudio = 152,
  kIgnored = 153,
};

}  // namespace

ClientSession::Clock ClientSession::SteadyClock() {
  return [] {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  };
}

ClientSession::ClientSession(std::shared_ptr<IListener> listener, std::shared_ptr<IAudioSourceFactory> factory,
                             Clock clock)
    : listener_(std::move(listener)), factory_(std::move(factory)), clock_(std::move(clock)) {}

ClientSession::~ClientSession() {
  running_.reset();
  // The source may outlive the session; it must not call into the pipes.
  if (source_) source_->SetOutput({});
}

std::string ClientSession::Init(const vexa::v1::Context& context) {
  context_ = context;
  nlohmann::json config = {{"version", 1}, {"versionName", kVersionName}};
  auto udc = context_.GetUdc();
  if (context_.CheckFeature("postman") && udc) {
    control_pipe_ = udc->CreateControlPipe(0, std::make_unique<vexa::v1::IdMessageConverter>());
    if (control_pipe_) config["ctrlPid"] = control_pipe_->GetPid();
  }
  if (context_.CheckFeature("udc") && udc) {
    data_pipe_ = udc->CreateDataPipe(0, "audio", vexa::v1::Requirement{false, 3, -1});
    if (data_pipe_) {
      if (context_.CheckFeature("crypto")) data_pipe_->AppendNode<vexa::v1::CryptoPipeNode>(context_.GetCipher(), true);
      data_pipe_->AppendNode<vexa::v1::TimestampPipeNode>();
      data_pipe_->AppendNode<vexa::v1::SequencePipeNode>(0u);
      data_pipe_->AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("Audio", kAnalyzerInterval, 0u);
      if (context_.CheckFeature("fec")) data_pipe_->AppendNode<vexa::v1::FecPipeNode>();
      config["dataPid"] = data_pipe_->GetPid();
    }
  }
  return config.dump();
}

bool ClientSession::Setup(const std::string& remoteConfig) {
  uint16_t dataPort = 0;
  uint16_t cmdPort = 0;
  std::vector<std::string> codecs;
  try {
    const auto config = nlohmann::json::parse(remoteConfig);
    // A port is an integer of 16 bits; an absent one is 0.
    const auto port = [&config](const char* key) {
      return platform::GetJsonInteger<uint16_t>(config.value(key, nlohmann::json(0u)));
    };
    dataPort = port("dataPort");
    cmdPort = port("cmdPort");
    codecs = config.at("codec").get<std::vector<std::string>>();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when {}, {}, context: {}", "Setup", e.what(), remoteConfig);
    return false;
  }

  const auto supported = factory_ ? factory_->GetSupportedCodecs() : std::vector<std::string>{};
  auto match = std::find_if(codecs.begin(), codecs.end(), [&supported](const std::string& codec) {
    return std::find(supported.begin(), supported.end(), codec) != supported.end();
  });
  if (match == codecs.end()) {
    KVLOGW(kLogTag, "No matched codec, use default codec: {}", kDefaultCodec);
    codec_ = kDefaultCodec;
  } else {
    codec_ = *match;
  }

  auto source = factory_ ? factory_->CreateAudioSource(codec_) : nullptr;
  if (!source) {
    KVLOGE(kLogTag, "Fail to create audio source with codec {}", codec_);
    return false;
  }
  if (!MakeDataPipe(dataPort)) return false;
  if (!MakeControlPipe(cmdPort)) return false;

  source_ = std::move(source);
  // The source's thread: one copy and one hand-over per packet.
  source_->SetOutput([this](const uint8_t* data, uint32_t size) {
    const uint32_t timestamp = static_cast<uint32_t>(clock_()) - 20u;
    data_pipe_->ForceSend(std::vector<uint8_t>(data, data + size), nlohmann::json{{"timestamp", timestamp}});
  });
  KVLOGI(kLogTag, "Audio client data pipe nodes: {}", data_pipe_->GetNodesName());
  data_pipe_->Recv([](std::vector<uint8_t>&&, const nlohmann::json&) {});
  RegisterHandlers();
  set_up_ = true;
  return true;
}

bool ClientSession::MakeDataPipe(uint16_t dataPort) {
  if (data_pipe_) return true;
  if (context_.CheckFeature("udc")) {
    KVLOGE(kLogTag, "No audio data pipe on the data channel, fail to set up");
    return false;
  }
  auto udc = context_.GetUdc();
  if (dataPort == 0 || !udc) {
    KVLOGE(kLogTag, "No data port for the audio data pipe, fail to set up");
    return false;
  }
  auto pipe = udc->CreatePipeWithUdpClient(nullptr, context_.GetRemoteIp(), dataPort);
  if (!pipe) {
    KVLOGE(kLogTag, "Fail to create audio data pipe to {}:{}", context_.GetRemoteIp(), dataPort);
    return false;
  }
  pipe->AppendNode<vexa::v1::CustomPacketPipeNode<AudioPacket, true>>("Audio packet");
  pipe->AppendNode<vexa::v1::SequenceAnalyzerPipeNode>("Audio", kAnalyzerInterval, 0u);
  if (context_.CheckFeature("fec")) {
    pipe->AppendNode<vexa::v1::FecPipeNode>();
    pipe->AppendNode<UdpPacketPipeNode>("Udp packet");
  }
  data_pipe_ = std::move(pipe);
  return true;
}

bool ClientSession::MakeControlPipe(uint16_t cmdPort) {
  if (control_pipe_) return true;
  if (context_.CheckFeature("postman")) {
    KVLOGE(kLogTag, "No audio control pipe on the data channel, fail to set up");
    return false;
  }
  auto udc = context_.GetUdc();
  if (cmdPort == 0 || !udc) {
    KVLOGE(kLogTag, "No command port for the audio control pipe, fail to set up");
    return false;
  }
  auto base = udc->CreatePipeWithTcpClient(context_.GetRemoteIp(), cmdPort, vexa::v1::Executor::GetCoreContext());
  if (!base) {
    KVLOGE(kLogTag, "Fail to create audio control pipe to {}:{}", context_.GetRemoteIp(), cmdPort);
    return false;
  }
  base->AppendNode<MessageConvertPipeNode>();
  base->AppendNode<vexa::v1::CustomPacketPipeNode<MessagePacket, true>>("Message packet");
  control_pipe_ =
      std::make_unique<vexa::v1::ControlPipe>(std::move(base), std::make_unique<vexa::v1::IdMessageConverter>());
  return true;
}

void ClientSession::RegisterHandlers() {
  control_pipe_->Register(kStartRequest, [this](const nlohmann::json& content) { HandleStartRequest(content); });
  control_pipe_->Register(kIgnored, [](const nlohmann::json&) {});
  control_pipe_->Register(kStartReply, [this](const nlohmann::json& content) { HandleStartReply(content); });
  control_pipe_->Register(kDropAudio, [this](const nlohmann::json&) { running_.reset(); });
  control_pipe_->Register(kErrorMessage, [this](const nlohmann::json& content) {
    int value = static_cast<int>(Errc::kUnknown);
    try {
      if (content.is_object()) value = content.value("errorCode", value);
    } catch (const std::exception& e) {
      KVLOGI(kLogTag, "Exception when {}, {}", "HandleError", e.what());
      return;
    }
    listener_->OnError(MakeErrorCode(value));
  });
}

void ClientSession::Start(Mode mode) { SendStartRequest(mode); }

void ClientSession::SendStartRequest(Mode mode) {
  const nlohmann::json content = {{"displayMode", static_cast<int32_t>(mode)},
                                  {"codec", codec_},
                                  {"sampleRate", source_->GetSampleRate()},
                                  {"channelCount", source_->GetChannelCount()},
                                  {"frameCountPerPacket", source_->GetSampleCountPerPacket()}};
  control_pipe_->Send(kClientStartRequest, "ClientStartRequest", content);
}

void ClientSession::Stop() {
  if (control_pipe_) control_pipe_->Send(kClientStopRequest, "ClientStopRequest", nullptr);
  running_.reset();
}

void ClientSession::HandleStartRequest(const nlohmann::json& content) {
  if (running_) return;
  try {
    const auto mode = platform::GetJsonInteger<uint32_t>(content.at("displayMode"));
    if (mode != 0 && mode != 1) {
      KVLOGE(kLogTag, "Invalid mode: {}", mode);
      return;
    }
    SendStartRequest(static_cast<Mode>(mode));
  } catch (const std::exception& e) {
    KVLOGI(kLogTag, "Exception when {}, {}", "HandleStartRequest", e.what());
  }
}

void ClientSession::HandleStartReply(const nlohmann::json& content) {
  if (running_) return;
  try {
    const auto result = platform::GetJsonInteger<int>(content.at("resultType"));
    if (result != 0) {
      listener_->OnError(MakeErrorCode(result));
      return;
    }
    auto source = source_;
    auto listener = listener_;
    running_ = std::shared_ptr<void>(static_cast<void*>(this), [source, listener](void*) {
      source->Stop();
      listener->OnStopped();
    });
    source_->Start();
    listener_->OnStarted();
  } catch (const std::exception& e) {
    KVLOGI(kLogTag, "Exception when {}, {}", "HandleStartReply", e.what());
    listener_->OnError(make_error_code(Errc::kIllegalMessage));
  }
}

}  // namespace audio
}  // namespace vexa

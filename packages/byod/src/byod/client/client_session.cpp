#include "byod/client/client_session.h"

#include <exception>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "byod/client/camera/camera_session_impl.h"
#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/camera/tcp_camera_sink_pipeline.h"
#include "byod/client/camera/udc_camera_sink_pipeline.h"
#include "byod/client/mic/mic_session_impl.h"
#include "byod/client/mic/mic_session_internal.h"
#include "byod/client/mic/tcp_mic_sink_pipeline.h"
#include "byod/client/mic/udc_mic_sink_pipeline.h"
#include "byod/client/version.h"
#include "byod/common/device_session_message_pipe.h"
#include "byod/common/ntp_client.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace byod {
namespace client {
namespace {


// A device session owns pipes whose callbacks run on Core, so it must end
// there too: a handle may drop the last reference on the user's thread.
template <typename T, typename... Args>
std::shared_ptr<T> MakeEndingOnCore(Args&&... args) {
  auto* executor = vexa::v1::Executor::Current();
  return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [executor](T* session) {
    if (vexa::v1::Executor::Current() == executor &&
        vexa::v1::Executor::GetCoreContext().get_executor().running_in_this_thread()) {
      delete session;
      return;
    }
    // Freed even if the executor ends before the task runs.
    auto owned = std::make_shared<std::unique_ptr<T>>(session);
    executor->Post("ClientSession::ReleaseDeviceSession", nullptr, [owned] { owned->reset(); });
  });
}

}  // namespace

ClientSession::ClientSession(CameraSessionTimings cameraTimings)
    : deviceSessions_(std::make_shared<DeviceSessionManager>()),
      devices_(std::make_unique<DeviceInfoObserver>()),
      cameraTimings_(cameraTimings) {
  Connect(devices_->DeviceRemoved, [this](const DeviceInfo& info) { OnDeviceRemoved(info); });
  Connect(devices_->ListChanged, [this](const std::vector<DeviceInfo>& list) { deviceListChanged(list); });
}

ClientSession::~ClientSession() { KVLOGI(kLogTag, "destruct {}", "~ClientSession"); }

std::string ClientSession::Init(const vexa::v1::Context& context) {
  context_ = context;
  nlohmann::json result = {{"versionName", GetVersionName()}};
  const bool udc = context_.CheckFeature("udc");
  if (udc) {
    KVLOGI(kLogTag, "create UdcCameraSinkPipeline");
    cameraPipeline_ = std::make_shared<UdcCameraSinkPipeline>(deviceSessions_);
  } else {
    KVLOGI(kLogTag, "create TcpCameraSinkPipeline");
    cameraPipeline_ = std::make_shared<TcpCameraSinkPipeline>(deviceSessions_);
  }
  result.update(cameraPipeline_->Init(context_));
  if (udc) {
    KVLOGI(kLogTag, "create UdcMicSinkPipeline");
    micPipeline_ = std::make_shared<UdcMicSinkPipeline>(deviceSessions_);
  } else {
    KVLOGI(kLogTag, "create TcpMicSinkPipeline");
    micPipeline_ = std::make_shared<TcpMicSinkPipeline>(deviceSessions_);
  }
  result.update(micPipeline_->Init(context_));
  return result.dump();
}

bool ClientSession::Setup(const std::string& text) {
  nlohmann::json setup;
  uint32_t pid = 0;
  try {
    setup = nlohmann::json::parse(text);
    if (setup.is_object() && setup.contains("messagePipeId"))
      pid = platform::GetJsonInteger<uint32_t>(setup.at("messagePipeId"));
    if (setup.is_object() && setup.contains("supportedAudioCodecs")) {
      std::vector<AudioCodec> codecs;
      for (const auto& codec : setup.at("supportedAudioCodecs").get<std::vector<nlohmann::json>>()) {
        codecs.push_back(static_cast<AudioCodec>(platform::GetJsonInteger<uint32_t>(codec)));
      }
      micSupportedCodecs_ = std::move(codecs);
    } else {
      micSupportedCodecs_ = {AudioCodec::kOpus};
    }
    PrintMicSupportedCodecs();
    if (setup.is_object() && setup.contains("ntpServerIpList") && setup.contains("ntpServerPort")) {
      const auto ips = setup.at("ntpServerIpList").get<std::vector<std::string>>();
      const auto port = platform::GetJsonInteger<uint16_t>(setup.at("ntpServerPort"));
      clockProbe_ = std::make_unique<NtpClient>();
      clockProbe_->SetServerEndpoint(ips, port);
      clockProbe_->Run();
      if (cameraPipeline_) cameraPipeline_->SetTimeoffset(clockProbe_->GetTimeOffset());
      if (micPipeline_) micPipeline_->SetTimeoffset(clockProbe_->GetTimeOffset());
    }
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Illegal message {}: {}", text, e.what());
    return false;
  }
  if (!InitControlPipe(pid)) {
    // Nothing can be asked or started without the control pipe.
    KVLOGE(kLogTag, "create control pipe failed!");
    cameraPipeline_.reset();
    micPipeline_.reset();
    return false;
  }
  if (cameraPipeline_ && !cameraPipeline_->Setup(setup)) cameraPipeline_.reset();
  if (micPipeline_ && !micPipeline_->Setup(setup)) micPipeline_.reset();
  if (!cameraPipeline_ && !micPipeline_) return false;
  controlPipe_->Send(MessageId::kQueryDeviceList, nlohmann::json::object());
  return true;
}

void ClientSession::PrintMicSupportedCodecs() {
  std::string text;
  for (AudioCodec codec : micSupportedCodecs_) text += ToString(codec) + ",";
  KVLOGI(kLogTag, "mic supported codecs:[{}]", text);
}

bool ClientSession::InitControlPipe(uint32_t pid) {
  auto udc = context_.GetUdc();
  if (!udc) return false;
  std::shared_ptr<vexa::v1::ControlPipe> pipe =
      udc->CreateControlPipe(pid, std::make_unique<vexa::v1::IdContentConverter>());
  if (!pipe) return false;
  controlPipe_ = std::move(pipe);
  auto onList = Guard([this](const nlohmann::json& content) { OnDeviceListMessage(content); });
  controlPipe_->Register(MessageId::kResponseDeviceList, onList);
  controlPipe_->Register(MessageId::kDeviceListChanged, onList);
  if (!context_.CheckFeature("device_session_message_pipe")) {
    for (MessageId id : {MessageId::kResponseStart, MessageId::kStop, MessageId::kOnError}) {
      controlPipe_->Register(id, Guard([this, id](const nlohmann::json& content) {
                               adapterManager_.OnMessage(id, content);
                             }));
    }
  }
  return true;
}

void ClientSession::OnDeviceListMessage(const nlohmann::json& content) {
  UpdateDeviceList(content);
  UpdateCapabilities(content);
}

void ClientSession::UpdateDeviceList(const nlohmann::json& content) {
  try {
    devices_->UpdateList(content.at("deviceList").get<std::vector<DeviceInfo>>());
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
  }
}

void ClientSession::UpdateCapabilities(const nlohmann::json& content) {
  if (!content.is_object() || !content.contains("devicesCapabilities")) {
    for (const auto& device : devices_->GetList()) {
      if (device.type == DeviceType::kCamera) devices_->UpdateCapabilities(device.id, GetCompatibleCameraCapabilities());
    }
    return;
  }
  try {
    for (const auto& element : content.at("devicesCapabilities")) {
      const auto id = platform::GetJsonInteger<DeviceId>(element.at("id"));
      const auto capabilities = element.at("capabilities").get<std::vector<CameraCapability>>();
      devices_->UpdateCapabilities(id, capabilities);
    }
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", content.dump(), e.what());
  }
}

std::vector<CameraCapability> ClientSession::GetCompatibleCameraCapabilities() {
  CameraCapability capability;
  capability.resolution = {1280, 720};
  capability.maxFps = 30;
  capability.codec = "h264";
  capability.pixelFormat = PixelFormat::kUnknown;
  return {capability};
}

void ClientSession::OnDeviceRemoved(const DeviceInfo& info) {
  if (auto session = deviceSessions_->GetSession(info.id)) session->OnDeviceRemoved();
}

bool ClientSession::CheckDeviceSession(DeviceId id, DeviceType type) {
  if (!devices_->Exist(id) || devices_->Get(id).type != type) {
    KVLOGW(kLogTag, "device id not found, or type error");
    return false;
  }
  if (deviceSessions_->GetSession(id)) {
    KVLOGW(kLogTag, "device session internal exist");
    return false;
  }
  if ((type == DeviceType::kCamera && !cameraPipeline_) || (type == DeviceType::kMic && !micPipeline_) ||
      !controlPipe_) {
    KVLOGE(kLogTag, "data pipe is null!");
    return false;
  }
  return true;
}

DeviceSessionInternal::SendRequest ClientSession::SendFunction(DeviceId id) {
  std::weak_ptr<vexa::v1::ControlPipe> weak = controlPipe_;
  return [weak, id](const nlohmann::json& request) {
    auto pipe = weak.lock();
    if (!pipe) return;
    nlohmann::json copy = request;
    copy["deviceId"] = id;
    pipe->Send(MessageId::kRequestStart, copy);
  };
}

std::shared_ptr<IDeviceSessionMessagePipe> ClientSession::CreateDeviceSessionMessagePipe(DeviceId id) {
  if (context_.CheckFeature("device_session_message_pipe")) {
    auto udc = context_.GetUdc();
    if (!udc) return nullptr;
    std::shared_ptr<vexa::v1::ControlPipe> pipe =
        udc->CreateControlPipe(0, std::make_unique<vexa::v1::IdContentConverter>());
    if (!pipe) return nullptr;
    return std::make_shared<DeviceSessionMessagePipe>(std::move(pipe));
  }
  return adapterManager_.Create(controlPipe_, id);
}

void ClientSession::WatchFinished(DeviceSessionInternal& session,
                                  const std::shared_ptr<IDeviceSessionMessagePipe>& pipe) {
  const DeviceId id = session.Id();
  Connect(session.finished_, [this, id] { RemoveDeviceSessionLatter(id); });
  if (auto adapter = std::dynamic_pointer_cast<DeviceSessionMessagePipeAdapter>(pipe)) {
    std::weak_ptr<DeviceSessionMessagePipeAdapter> weak = adapter;
    Connect(session.finished_, [this, weak] {
      if (auto a = weak.lock()) adapterManager_.Remove(a);
    });
  }
}

std::unique_ptr<ICameraSession> ClientSession::CreateCameraSession(DeviceId id) {
  if (!CheckDeviceSession(id, DeviceType::kCamera)) return nullptr;
  const DeviceInfo info = devices_->Get(id);
  std::vector<CameraCapability> capabilities;
  try {
    capabilities = devices_->GetCameraCapabilities(id);
  } catch (const std::out_of_range&) {
    // A camera the panel sent no modes for: a session with none.
  }
  auto pipe = CreateDeviceSessionMessagePipe(id);
  if (!pipe) {
    KVLOGE(kLogTag, "create device session message pipe failed!");
    return nullptr;
  }
  auto session = MakeEndingOnCore<CameraSessionInternal>(info, capabilities, SendFunction(id), pipe,
                                                         DeviceSessionTimings{}, cameraTimings_);
  WatchFinished(*session, pipe);
  deviceSessions_->AddSession(session);
  KVLOGI(kLogTag, "create camera session succeed, {}", ToString(info));
  return std::make_unique<CameraSessionImpl>(session);
}

std::unique_ptr<IMicSession> ClientSession::CreateMicSession(DeviceId id) {
  if (!CheckDeviceSession(id, DeviceType::kMic)) return nullptr;
  const DeviceInfo info = devices_->Get(id);
  auto pipe = CreateDeviceSessionMessagePipe(id);
  if (!pipe) {
    KVLOGE(kLogTag, "create device session message pipe failed!");
    return nullptr;
  }
  auto session = MakeEndingOnCore<MicSessionInternal>(info, micSupportedCodecs_, SendFunction(id), pipe);
  WatchFinished(*session, pipe);
  deviceSessions_->AddSession(session);
  KVLOGI(kLogTag, "create mic session succeed, {}", ToString(info));
  return std::make_unique<MicSessionImpl>(session);
}

void ClientSession::RemoveDeviceSessionLatter(DeviceId id) {
  auto* executor = vexa::v1::Executor::Current();
  if (!executor) return;
  std::weak_ptr<DeviceSessionManager> sessions = deviceSessions_;
  executor->Post("ClientSession::RemoveDeviceSessionLatter", this, [sessions, id] {
    if (auto s = sessions.lock()) s->RemoveSession(id);
  });
}

void ClientSession::Close() {
  KVLOGI(kLogTag, "Close");
  for (const auto& session : deviceSessions_->GetAllSessions()) session->Close();
}

std::vector<DeviceInfo> ClientSession::GetDeviceList() const { return devices_->GetList(); }

}  // namespace client
}  // namespace byod
}  // namespace vexa

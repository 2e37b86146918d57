// Arbitrary bytes as panel JSON: through the BYOD readers, their text forms
// and the adapter dispatch. Only the JSON library's errors may leave the
// readers; the dispatch must swallow everything.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/mic/mic_session_internal.h"
#include "byod/common/byod_types.h"
#include "byod/common/device_session_message_pipe_adapter_manager.h"
#include "kvlog/log.h"
#include "platform/json_integer.h"
#include "vexa/executor/executor.h"

namespace {

using json = nlohmann::json;
using namespace vexa::byod;

void Text(const DeviceInfo& v) {
  (void)ToString(v);
  (void)ToString(v.type);
}
void Text(const CameraCapability& v) {
  (void)ToString(v);
  (void)ToString(v.pixelFormat);
}
void Text(const PcmFormat&) {}

template <typename T>
void Read(const json& j) {
  try {
    Text(j.get<T>());
  } catch (const json::exception&) {
  }
  try {
    for (const auto& v : j.get<std::vector<T>>()) Text(v);
  } catch (const json::exception&) {
  }
}

void ReadAll(const json& j) {
  Read<DeviceInfo>(j);
  Read<CameraCapability>(j);
  Read<PcmFormat>(j);
}

struct Dispatcher {
  Dispatcher() {
    for (DeviceId id : {DeviceId{1}, DeviceId{2}}) {
      auto adapter = manager.Create(nullptr, id);
      adapter->Register(MessageId::kResponseStart, nullptr, [](const json& c) {
        (void)platform::GetJsonInteger<int32_t>(c.at("resultType"));
        if (c.contains("pcmFormat")) (void)c.at("pcmFormat").get<PcmFormat>();
      });
      adapter->Register(MessageId::kOnError, nullptr, [](const json& c) {
        (void)ToString(static_cast<ErrorCode>(platform::GetJsonInteger<int32_t>(c.at("errorCode"))));
      });
      adapter->Register(MessageId::kStop, nullptr, [](const json&) {});
    }
  }
  DeviceSessionMessagePipeAdapterManager manager;
};

// Hands messages straight to the registered handlers.
class LoopPipe : public IDeviceSessionMessagePipe {
 public:
  uint32_t GetPid() const override { return 1; }
  void Register(MessageId id, vexa::v1::Life* owner, Handler handler) override {
    handlers_[id] = owner ? Handler(owner->Guard(std::move(handler))) : std::move(handler);
  }
  void Send(MessageId, const json&) override {}
  void Deliver(MessageId id, const json& content) {
    auto it = handlers_.find(id);
    if (it != handlers_.end()) it->second(content);
  }

 private:
  std::map<MessageId, Handler> handlers_;
};

// The start reply and error readers of the camera and microphone sessions.
struct Sessions {
  void Run(const json& j) {
    executor.Exec("fuzz", [&j] {
      auto micPipe = std::make_shared<LoopPipe>();
      auto mic = std::make_shared<client::MicSessionInternal>(DeviceInfo{1, DeviceType::kMic, "m", false, false},
                                                              std::vector<AudioCodec>{}, nullptr, micPipe);
      mic->Start();
      micPipe->Deliver(MessageId::kResponseStart, j);
      micPipe->Deliver(MessageId::kOnError, j);
      auto camPipe = std::make_shared<LoopPipe>();
      auto cam = std::make_shared<client::CameraSessionInternal>(
          DeviceInfo{2, DeviceType::kCamera, "c", false, false}, std::vector<CameraCapability>{}, nullptr, camPipe);
      cam->Start();
      camPipe->Deliver(MessageId::kResponseStart, j);
      camPipe->Deliver(MessageId::kOnError, j);
      cam->Stop();
    });
  }
  vexa::v1::Executor executor{"fuzz-byod"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    kvlog::v3::SetEnv("KVLOG_LEVEL", "off", false);
    kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
    return true;
  }();
  (void)quiet;
  static Dispatcher dispatcher;

  const json j = json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  ReadAll(j);
  if (j.is_object()) {
    for (const auto& member : j) ReadAll(member);
  }
  for (MessageId id : {MessageId::kResponseStart, MessageId::kStop, MessageId::kOnError}) {
    dispatcher.manager.OnMessage(id, j);
  }
  static Sessions* sessions = new Sessions;  // left to the process exit
  sessions->Run(j);
  return 0;
}

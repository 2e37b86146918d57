#include "receiver/byod_server.h"

#include <utility>

#include "byod/common/byod_types.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {
namespace {

using json = nlohmann::json;
using Stream = ByodStreamSender::Stream;

constexpr uint32_t kIds[] = {1, 2, 3, 100, 101, 200, 201, 202, 203, 204};

}  // namespace

ByodServer::ByodServer(std::vector<std::string> words) : words_(std::move(words)) {
  responder_.SetOffset(kClockOffset);
  device_list_ = json::array({{{"id", 7}, {"type", 1}, {"name", "camera 7"}, {"default", true}, {"inUse", false}},
                              {{"id", 3}, {"type", 1}, {"name", "camera 3"}, {"default", false}, {"inUse", false}},
                              {{"id", 9}, {"type", 2}, {"name", "mic 9"}, {"default", true}, {"inUse", false}}});
  auto mode = [](int w, int h, const char* codec) {
    return json{{"resolution", {{"width", w}, {"height", h}}}, {"maxFps", 30}, {"codec", codec}, {"pixelFormat", "NV12"}};
  };
  capabilities_ = json::array(
      {{{"id", 7},
        {"capabilities", json::array({mode(1920, 1080, "h264"), mode(1280, 720, "h265"), mode(1280, 720, "h264")})}}});
  streamer_ = std::thread([this] { StreamLoop(); });
}

ByodServer::~ByodServer() {
  stop_ = true;
  streamer_.join();
  sender_.Close();
}

void ByodServer::Release() {
  sender_.Close();
  if (!executor_) return;
  executor_->Exec("byod server release", [this] {
    device_pipes_.clear();
    control_.reset();
  });
}

uint64_t ByodServer::Clock() {
  return static_cast<uint64_t>(
             std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                 .count()) +
         kClockOffset;
}

std::string ByodServer::Launch(const std::string&, const vexa::v1::Context& context, const std::string& text) {
  executor_ = vexa::v1::Executor::Current();
  context_ = context;
  auto udc = context.GetUdc();
  json answer = json::object();
  if (udc) {
    control_ = udc->CreateControlPipe(0, std::make_unique<vexa::v1::IdContentConverter>());
    if (control_) Register(control_);
  }
  bool camera = false;
  bool mic = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    launch_text_ = text;
    control_pid_ = control_ ? control_->GetPid() : 0;
    camera = camera_stream_;
    mic = mic_stream_;
  }
  answer["messagePipeId"] = control_ ? control_->GetPid() : 0;
  answer["supportedAudioCodecs"] = json::array({0, 1});
  answer["ntpServerIpList"] = json::array({responder_.Ip()});
  answer["ntpServerPort"] = responder_.Port();
  if (camera || mic) answer.update(sender_.Open(context, context.CheckFeature("udc"), camera, mic));
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = patch_.begin(); it != patch_.end(); ++it) {
    if (it.value().is_null()) {
      answer.erase(it.key());
    } else {
      answer[it.key()] = it.value();
    }
  }
  return raw_ ? *raw_ : answer.dump();
}

void ByodServer::Stop(const std::string&) {
  sender_.Close();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    started_.clear();
  }
  device_pipes_.clear();
  control_.reset();
}

void ByodServer::Register(const std::shared_ptr<vexa::v1::ControlPipe>& pipe) {
  const uint32_t pid = pipe->GetPid();
  for (uint32_t id : kIds) {
    pipe->Register(id, [this, pid, id](const json& content) { OnMessage(pid, id, content); });
  }
}

std::shared_ptr<vexa::v1::ControlPipe> ByodServer::PipeFor(uint32_t pid) {
  if (pid == 0 || (control_ && pid == control_->GetPid())) return control_;
  auto it = device_pipes_.find(pid);
  if (it != device_pipes_.end()) return it->second;
  auto udc = context_.GetUdc();
  if (!udc) return nullptr;
  std::shared_ptr<vexa::v1::ControlPipe> pipe =
      udc->CreateControlPipe(pid, std::make_unique<vexa::v1::IdContentConverter>());
  if (!pipe) return nullptr;
  Register(pipe);
  device_pipes_[pid] = pipe;
  return pipe;
}

void ByodServer::OnMessage(uint32_t pid, uint32_t id, const json& content) {
  json listAnswer;
  json reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back({pid, id, content});
    if (id == 1) {
      listAnswer = json{{"deviceList", device_list_}};
      if (!capabilities_.is_null()) listAnswer["devicesCapabilities"] = capabilities_;
    }
  }
  if (id == 1) {
    control_->Send(100, "[BYOD]ReponseDeviceList", listAnswer);
    return;
  }
  if (id == 2) {
    const uint64_t device = content.value("deviceId", uint64_t{0});
    const uint32_t replyPid = content.value("deviceSessionMessagePipeId", 0u);
    bool camera = true;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = start_replies_.find(device);
      if (it != start_replies_.end()) reply = it->second;
      for (const auto& d : device_list_) {
        if (d.value("id", uint64_t{0}) == device) camera = d.value("type", 1) == 1;
      }
    }
    if (reply.is_null()) return;
    auto pipe = PipeFor(replyPid);
    if (!pipe) return;
    if (pipe == control_) {
      reply["deviceId"] = device;
    } else {
      std::lock_guard<std::mutex> lock(mutex_);
      device_of_pid_[replyPid] = device;
    }
    pipe->Send(101, "[BYOD]ReponseStart", reply);
    if (reply.value("resultType", -1) == 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      started_[device] = Started{reply.value("deviceSessionSeq", uint16_t{0}), camera, 0};
    }
    return;
  }
  if (id == 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (content.contains("deviceId")) {
      started_.erase(content.value("deviceId", uint64_t{0}));
    } else if (device_of_pid_.count(pid)) {
      started_.erase(device_of_pid_[pid]);
    }
  }
}

void ByodServer::StreamLoop() {
  auto next = std::chrono::steady_clock::now();
  uint64_t tick = 0;
  while (!stop_) {
    next += std::chrono::milliseconds(10);
    std::this_thread::sleep_until(next);
    ++tick;
    struct Item {
      Stream stream;
      std::vector<uint8_t> bytes;
      uint16_t seq;
      uint64_t device;
    };
    std::vector<Item> items;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto& [device, s] : started_) {
        const bool due = s.camera ? tick % 3 == 0 : tick % 2 == 0;
        const auto& source = s.camera ? camera_units_ : mic_packets_;
        if (!due || s.next >= source.size()) continue;
        items.push_back({s.camera ? Stream::kCamera : Stream::kMic, source[s.next++], s.seq, device});
      }
    }
    for (auto& item : items) {
      const uint64_t stamp = Clock();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        sent_stamps_[item.device].push_back(stamp);
      }
      sender_.SendPacket(item.stream, item.bytes, item.seq, item.stream == Stream::kCamera ? 1 : 2, item.device,
                         stamp);
    }
  }
}

void ByodServer::SetSetupPatch(json patch) {
  std::lock_guard<std::mutex> lock(mutex_);
  patch_ = std::move(patch);
}
void ByodServer::SetSetupRaw(std::optional<std::string> raw) {
  std::lock_guard<std::mutex> lock(mutex_);
  raw_ = std::move(raw);
}
void ByodServer::SetDataStreams(bool camera, bool mic) {
  std::lock_guard<std::mutex> lock(mutex_);
  camera_stream_ = camera;
  mic_stream_ = mic;
}
void ByodServer::SetDevices(json deviceList, json capabilities) {
  std::lock_guard<std::mutex> lock(mutex_);
  device_list_ = std::move(deviceList);
  capabilities_ = std::move(capabilities);
}
void ByodServer::SetStartReply(uint64_t deviceId, json reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_replies_[deviceId] = std::move(reply);
}
void ByodServer::SetCameraUnits(std::vector<std::vector<uint8_t>> units) {
  std::lock_guard<std::mutex> lock(mutex_);
  camera_units_ = std::move(units);
}
void ByodServer::SetMicPackets(std::vector<std::vector<uint8_t>> packets) {
  std::lock_guard<std::mutex> lock(mutex_);
  mic_packets_ = std::move(packets);
}

void ByodServer::Send(uint32_t pid, uint32_t id, const json& content) {
  if (!executor_) return;
  executor_->Exec("byod server send", [&] {
    auto pipe = PipeFor(pid);
    if (pipe) pipe->Send(id, vexa::byod::ToString(static_cast<vexa::byod::MessageId>(id)), content);
  });
}

uint32_t ByodServer::ControlPid() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return control_pid_;
}
std::string ByodServer::LaunchText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return launch_text_;
}
std::vector<ByodServer::Message> ByodServer::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}
std::vector<ByodServer::Message> ByodServer::MessagesOf(uint32_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Message> out;
  for (const auto& m : messages_)
    if (m.id == id) out.push_back(m);
  return out;
}
bool ByodServer::WaitForMessage(uint32_t id, size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return MessagesOf(id).size() >= count; }, limit);
}
std::vector<uint64_t> ByodServer::SentStamps(uint64_t deviceId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sent_stamps_.find(deviceId);
  return it == sent_stamps_.end() ? std::vector<uint64_t>{} : it->second;
}

}  // namespace testpeer

#include "AudioSource/recorder/network/network_recorder.h"

#include <future>

#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "AudioSource/config.h"
#include "AudioSource/log_tag.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"

namespace audiosource {

namespace {
constexpr const char* kName = "NETWORK";
constexpr const char* kThreadName = "AudioNetworkRecorder";
constexpr int32_t kPriority = 85;
constexpr size_t kReceiveSize = 102400;

const char* BoolText(bool b) { return b ? "true" : "false"; }
}  // namespace

std::string NetworkRecorder::Builder::GetName() const { return kName; }

int32_t NetworkRecorder::Builder::GetPriority() const { return kPriority; }

std::unique_ptr<IAudioRecorder> NetworkRecorder::Builder::Build() {
  auto recorder = std::make_unique<NetworkRecorder>();
  if (!recorder->Init()) {
    KVLOGI(kLogTag, "Fail to create {} recorder", kName);
    return nullptr;
  }
  return recorder;
}

NetworkRecorder::NetworkRecorder(std::chrono::milliseconds retry_delay)
    : work_(asio::make_work_guard(loop_)),
      retry_timer_(loop_),
      retry_delay_(retry_delay),
      recv_buffer_(std::make_shared<std::vector<uint8_t>>()) {
  thread_ = std::thread([this] { Run(); });
}

NetworkRecorder::~NetworkRecorder() {
  std::promise<void> done;
  asio::post(loop_, [this, &done] {
    retry_timer_.cancel();
    std::unique_ptr<ITcpSocket> socket;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      socket = std::move(socket_);
    }
    if (socket) socket->Cancel();
    socket.reset();
    done.set_value();
  });
  done.get_future().wait();
  work_.reset();
  loop_.stop();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  connector_.reset();
}

void NetworkRecorder::Run() {
  kvlog::v3::SetCurrentThreadName(kThreadName);
  for (;;) {
    try {
      loop_.run();
      break;
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "Exception when {}", e.what());
    }
  }
  KVLOGI(kLogTag, "thread {} exit", kThreadName);
}

std::string NetworkRecorder::GetName() const { return kName; }

void NetworkRecorder::SetOutput(AudioOutputCallback output) {
  std::lock_guard<std::mutex> lock(mutex_);
  output_ = std::move(output);
}

void NetworkRecorder::SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> policy) {
  std::lock_guard<std::mutex> lock(mutex_);
  policy_ = std::move(policy);
}

bool NetworkRecorder::Init() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ready_) return true;
  connector_ = CreateTcpConnector(loop_);
  const auto endpoint = Config::GetNetworkRecorderEndpoint();
  if (endpoint.first.empty() || endpoint.second == 0) {
    KVLOGE(kLogTag, "invalid network recorder endpoint");
    return false;
  }
  KVLOGI(kLogTag, "start connect, ip:{}, port:{}", endpoint.first, endpoint.second);
  connector_->AsyncConnect(
      endpoint.first, endpoint.second,
      Guard([this](std::unique_ptr<ITcpSocket> socket, std::error_code ec) { ConnectHandler(std::move(socket), ec); }));
  return true;
}

PcmFormat NetworkRecorder::GetPcmFormat() const { return format_; }

bool NetworkRecorder::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_) return true;
  running_ = true;
  if (ready_) {
    if (socket_) socket_->Send(SerializeJsonBinary(StartMessage(), {}));
  } else {
    KVLOGI(kLogTag, "no ready, will delay start when ready");
  }
  return true;
}

void NetworkRecorder::Stop() {
  KVLOGI(kLogTag, "stop 0");
  std::lock_guard<std::mutex> lock(mutex_);
  KVLOGI(kLogTag, "stop 1");
  if (!running_) return;
  running_ = false;
  if (ready_) {
    auto frame = SerializeJsonBinary(StopMessage(), {});
    KVLOGI(kLogTag, "stop 2");
    if (socket_) socket_->Send(frame);
    KVLOGI(kLogTag, "stop 3");
  }
}

void NetworkRecorder::ConnectHandler(std::unique_ptr<ITcpSocket> socket, std::error_code ec) {
  if (ec || !socket) {
    if (!ec) ec = std::make_error_code(std::errc::not_connected);
    KVLOGE(kLogTag, "connect failed, ec:{}({})", ec.value(), ec.message());
    asio::post(loop_, Guard([this] { RetryConnect(); }));
    return;
  }
  KVLOGI(kLogTag, "connected");
  // Bytes left from an earlier connection are no frame of this one.
  stream_.Clear();
  recv_buffer_->assign(kReceiveSize, 0);
  socket->AsyncReceiveSome(recv_buffer_, Guard([this](std::error_code e, size_t n) { RecvHandler(e, n); }));
  const auto request = HandshakeRequestMessage(Config::GetNetworkRecorderUsage());
  std::vector<uint8_t> frame;
  try {
    frame = SerializeJsonBinary(request, {});
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when {}", e.what());
  }
  if (!frame.empty()) {
    KVLOGI(kLogTag, "send message:{}", request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    socket->Send(frame);
  }
  std::unique_ptr<ITcpSocket> previous;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    previous = std::move(socket_);
    socket_ = std::move(socket);
  }
}

void NetworkRecorder::RecvHandler(std::error_code ec, size_t count) {
  if (ec) {
    KVLOGE(kLogTag, "recv failed, ec:{}({})", ec.value(), ec.message());
    asio::post(loop_, Guard([this] { RetryConnect(); }));
    return;
  }
  recv_buffer_->resize(count);
  if (!DataHandler(*recv_buffer_)) {
    asio::post(loop_, Guard([this] { RetryConnect(); }));
    return;
  }
  recv_buffer_->assign(kReceiveSize, 0);
  std::lock_guard<std::mutex> lock(mutex_);
  ArmReceive();
}

void NetworkRecorder::ArmReceive() {
  if (!socket_) return;
  socket_->AsyncReceiveSome(recv_buffer_, Guard([this](std::error_code e, size_t n) { RecvHandler(e, n); }));
}

bool NetworkRecorder::DataHandler(const std::vector<uint8_t>& bytes) {
  stream_.PushData(bytes);
  auto& buffer = stream_.Buffer();
  try {
    for (;;) {
      if (JsonBinaryFrameTooLarge(buffer)) {
        KVLOGE(kLogTag, "frame too large, json:{} binary:{} limit:{}",
               (uint32_t{buffer[0]} << 24) | (uint32_t{buffer[1]} << 16) | (uint32_t{buffer[2]} << 8) | buffer[3],
               (uint32_t{buffer[4]} << 24) | (uint32_t{buffer[5]} << 16) | (uint32_t{buffer[6]} << 8) | buffer[7],
               kMaxJsonBinaryBuffer);
        stream_.Clear();
        return false;
      }
      nlohmann::json json;
      std::vector<uint8_t> binary;
      const size_t used = UnserializeJsonBinary(buffer, json, binary);
      if (used == 0) break;
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
      HandlePackets(json, binary);
    }
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when {}", e.what());
    stream_.Clear();
    return false;
  }
  return true;
}

void NetworkRecorder::HandlePackets(const nlohmann::json& json, const std::vector<uint8_t>& binary) {
  if (!json.is_object() || !json.contains("type")) return;
  const auto type = json.at("type").get<std::string>();
  if (type == "PCM_DATA") {
    HandlePcmData(json, binary);
  } else if (type == "HANDSHAKE_RESPONSE") {
    HandleHandshakeResponseMessage(json);
  }
}

void NetworkRecorder::HandleHandshakeResponseMessage(const nlohmann::json& json) {
  KVLOGI(kLogTag, "handshake response:{}", json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  const auto code = platform::GetJsonInteger<int32_t>(json.at("errorCode"));
  if (code != 0) {
    KVLOGE(kLogTag, "handshake failed, ec: {}", code);
    asio::post(loop_, Guard([this] { RetryConnect(); }));
    return;
  }
  const auto& f = json.at("pcmFormat");
  PcmFormat actual;
  actual.sampleRate = platform::GetJsonInteger<uint32_t>(f.at("sampleRate"));
  actual.channels = platform::GetJsonInteger<uint32_t>(f.at("channels"));
  actual.samplesPerPacket = platform::GetJsonInteger<uint32_t>(f.at("samplesPerPacket"));
  actual.bitDepth = platform::GetJsonInteger<uint32_t>(f.at("bitDepth"));
  if (actual == format_) {
    ready_ = true;
    if (running_) {
      KVLOGI(kLogTag, "delay start");
      running_ = false;
      Start();
    }
    return;
  }
  KVLOGE(kLogTag, "format not match, expect:{} actual:{}", nlohmann::json(format_).dump(), nlohmann::json(actual).dump());
}

void NetworkRecorder::HandlePcmData(const nlohmann::json&, const std::vector<uint8_t>& binary) {
  AudioOutputCallback output;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_ || !running_ || !output_) return;
    output = output_;
  }
  output(binary.data(), static_cast<uint32_t>(binary.size()));
}

void NetworkRecorder::RetryConnect() {
  ready_ = false;
  KVLOGI(kLogTag, "retry connect after {}s", std::chrono::duration<double>(retry_delay_).count());
  retry_timer_.expires_after(retry_delay_);
  retry_timer_.async_wait(Guard([this](std::error_code ec) {
    if (ec) return;
    KVLOGI(kLogTag, "retrying connect, ready:{}, running:{}", BoolText(ready_), BoolText(running_));
    Init();
  }));
}

}  // namespace audiosource

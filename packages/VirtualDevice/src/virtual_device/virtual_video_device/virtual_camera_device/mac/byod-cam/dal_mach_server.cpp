#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/dal_mach_server.h"

#include "kvlog/log_fmt.h"
#include "platform/main_queue.h"
#include "virtual_device/log_tag.h"

#define SERVER_LOG(function, ...) \
  ::kvlog::Logd(::kvlog::FileName(__FILE__), __LINE__, function, kLogTag, ::fmt::format(__VA_ARGS__))

namespace virtual_device {

namespace {

constexpr const char* kRun = "-[DALMachServer run]";
constexpr const char* kHandle = "-[DALMachServer handlePortMessage:]";
constexpr const char* kFanOut = "-[DALMachServer sendMessageToClientsWithMsgId:components:]";
constexpr const char* kSendH264 = "-[DALMachServer sendH264HDVFrame:length:]";
constexpr const char* kRGB = "-[DALMachServer sendRGBFrame:length:size:]";
constexpr const char* kSendI420 =
    "-[DALMachServer sendI420Frame:linesizeY:uBuffer:linesizeU:vBuffer:linesizeV:width:height:timestamp:"
    "fpsNumerator:fpsDenominator:]";
constexpr const char* kFlush = "-[DALMachServer flush]";
constexpr const char* kStop = "-[DALMachServer stop]";
constexpr const char* kDealloc = "-[DALMachServer dealloc]";

}  // namespace

DALMachServer::DALMachServer() = default;

DALMachServer::~DALMachServer() {
  SERVER_LOG(kDealloc, "tearing down MachServer");
  std::shared_ptr<platform::ReceivePort> port = this->port();
  platform::SerialQueue* loop = runLoop();
  if (port && loop) port->RemoveFrom(loop);
  if (port) {
    port->Invalidate();
    port->SetDelegate({});
  }
}

void DALMachServer::Run() {
  if (port()) {
    SERVER_LOG(kRun, "mach server already running!");
    return;
  }
  std::shared_ptr<platform::ReceivePort> port = platform::ReceivePort::RegisterService(kDALMachServiceName);
  setPort(port);
  if (!port) {
    SERVER_LOG(kRun, "Unable to open mach server port.");
    return;
  }
  port->SetDelegate(weak_from_this());
  setRunLoop(&platform::MainQueue());
  port->ScheduleIn(runLoop());
  SERVER_LOG(kRun, "mach server running!");
}

void DALMachServer::HandlePortMessage(const platform::PortMessage& message) {
  if (message.msgid != kDALMachMessageConnect) {
    SERVER_LOG(kHandle, "Unexpected mach message ID {}", message.msgid);
    return;
  }
  if (!message.sendPort) return;
  SERVER_LOG(kHandle, "mach server received connect message from port {}!", message.sendPort->Number());
  std::lock_guard<std::mutex> lock(_portsLock);
  std::lock_guard<std::mutex> fields(_fieldsLock);
  _clientPorts.insert(message.sendPort);
  _clientCount = _clientPorts.size();
}

void DALMachServer::SendMessageToClientsWithMsgId(uint32_t msgId, const std::vector<platform::PortData>* components) {
  static const std::vector<platform::PortData> kNone;
  const std::vector<platform::PortData>& blocks = components != nullptr ? *components : kNone;
  std::lock_guard<std::mutex> lock(_portsLock);
  const ClientSet clients = clientPorts();
  if (clients.empty()) {
    SERVER_LOG(kFanOut, "clientPorts is nil");
    return;
  }
  ClientSet removal;
  const std::chrono::milliseconds timeout = _sendTimeout.load();
  for (const auto& client : clients) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    switch (client->Send(msgId, "", blocks, deadline)) {
      case platform::PortSendResult::kSent:
        break;
      case platform::PortSendResult::kTimedOut:
        SERVER_LOG(kFanOut, "failed to send message to {}, removing it from the clients!", client->Number());
        removal.insert(client);
        break;
      case platform::PortSendResult::kPortDead:
        // A dead port is what makes the platform's send raise.
        SERVER_LOG(kFanOut, "failed to send message (exception) to {}, removing it from the clients!",
                   client->Number());
        removal.insert(client);
        break;
    }
  }
  std::lock_guard<std::mutex> fields(_fieldsLock);
  for (const auto& gone : removal) _clientPorts.erase(gone);
  _clientCount = _clientPorts.size();
}

void DALMachServer::SendFrameWithSize(double width, double height, uint64_t timestamp, uint32_t fpsNumerator,
                                      uint32_t fpsDenominator, const uint8_t* frameBytes) {
  if (ClientCountUnlocked() == 0) return;
  const auto frameLength = static_cast<uint64_t>(width * height * 2);
  const std::vector<platform::PortData> components = {
      platform::PortData::Value(width),        platform::PortData::Value(height),
      platform::PortData::Value(timestamp),    platform::PortData::NoCopy(frameBytes, frameLength),
      platform::PortData::Value(fpsNumerator), platform::PortData::Value(fpsDenominator),
  };
  SendMessageToClientsWithMsgId(kDALMachMessageFrame, &components);
}

void DALMachServer::SendH264HDVFrame(const uint8_t* frameBytes, uint32_t length) {
  if (ClientCountUnlocked() == 0 || length == 0 || frameBytes == nullptr) {
    SERVER_LOG(kSendH264, "clientPorts is nil");
    return;
  }
  const std::vector<platform::PortData> components = {platform::PortData::Value(length),
                                                      platform::PortData::Copy(frameBytes, length)};
  SendMessageToClientsWithMsgId(kDALMachMessageH264Frame, &components);
}

void DALMachServer::SendRGBFrame(const uint8_t* frameBytes, uint32_t length, double width, double height) {
  if (ClientCountUnlocked() == 0 || length == 0 || frameBytes == nullptr) {
    SERVER_LOG(kRGB, "clientPorts is nil");
    return;
  }
  const std::vector<platform::PortData> components = {platform::PortData::Value(width),
                                                      platform::PortData::Value(height),
                                                      platform::PortData::Copy(frameBytes, length)};
  SendMessageToClientsWithMsgId(kDALMachMessageRGBFrame, &components);
}

void DALMachServer::SendI420Frame(const uint8_t* yBuffer, uint64_t linesizeY, const uint8_t* uBuffer,
                                  uint64_t linesizeU, const uint8_t* vBuffer, uint64_t linesizeV, int32_t width,
                                  int32_t height, uint64_t timestamp, uint32_t fpsNumerator,
                                  uint32_t fpsDenominator) {
  if (ClientCountUnlocked() == 0 || width <= 0 || height <= 0) {
    SERVER_LOG(kSendI420, "clientPorts is nil");
    return;
  }
  const uint64_t h = static_cast<uint64_t>(height);
  const auto ly = static_cast<uint32_t>(linesizeY);
  const auto lu = static_cast<uint32_t>(linesizeU);
  const auto lv = static_cast<uint32_t>(linesizeV);
  const std::vector<platform::PortData> components = {
      platform::PortData::Value(width),
      platform::PortData::Value(height),
      platform::PortData::Value(timestamp),
      platform::PortData::Value(fpsNumerator),
      platform::PortData::Value(fpsDenominator),
      platform::PortData::Copy(yBuffer, linesizeY * h),
      platform::PortData::Value(ly),
      platform::PortData::Copy(uBuffer, (linesizeU * h) / 2),
      platform::PortData::Value(lu),
      platform::PortData::Copy(vBuffer, (linesizeV * h) / 2),
      platform::PortData::Value(lv),
  };
  SERVER_LOG(kSendI420, "sendI420Frame width = {}, height = {}, linesizeY = {}, linesizeU = {}, linesizeV = {}", width,
             height, ly, lu, lv);
  SendMessageToClientsWithMsgId(kDALMachMessageI420Frame, &components);
}

void DALMachServer::Flush() {
  SERVER_LOG(kFlush, "sending flush message to {} clients", ClientCountUnlocked());
  SendMessageToClientsWithMsgId(kDALMachMessageFlush, nullptr);
}

void DALMachServer::Stop() {
  SERVER_LOG(kStop, "sending stop message to {} clients", ClientCountUnlocked());
  SendMessageToClientsWithMsgId(kDALMachMessageStop, nullptr);
}

std::shared_ptr<platform::ReceivePort> DALMachServer::port() const {
  std::lock_guard<std::mutex> lock(_fieldsLock);
  return _port;
}

void DALMachServer::setPort(std::shared_ptr<platform::ReceivePort> port) {
  std::lock_guard<std::mutex> lock(_fieldsLock);
  _port = std::move(port);
}

DALMachServer::ClientSet DALMachServer::clientPorts() const {
  std::lock_guard<std::mutex> lock(_fieldsLock);
  return _clientPorts;
}

void DALMachServer::setClientPorts(ClientSet clients) {
  std::lock_guard<std::mutex> lock(_fieldsLock);
  _clientPorts = std::move(clients);
  _clientCount = _clientPorts.size();
}

platform::SerialQueue* DALMachServer::runLoop() const {
  std::lock_guard<std::mutex> lock(_fieldsLock);
  return _runLoop;
}

void DALMachServer::setRunLoop(platform::SerialQueue* runLoop) {
  std::lock_guard<std::mutex> lock(_fieldsLock);
  _runLoop = runLoop;
}

}  // namespace virtual_device

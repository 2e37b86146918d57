// Frame server of the legacy camera plug-in: registers the service name
// "com.corvane.mac-virtualcam.server", takes connect messages (id 1) on the
// main loop, and sends frames, flush and stop to every connected client's
// reply port. Held by std::shared_ptr (it is its port's delegate).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/port/bootstrap_port.h"
#include "platform/serial_queue.h"

namespace virtual_device {

inline constexpr char kDALMachServiceName[] = "com.corvane.mac-virtualcam.server";

enum DALMachMessageId : uint32_t {
  kDALMachMessageConnect = 1,
  kDALMachMessageFrame = 2,
  kDALMachMessageStop = 3,
  kDALMachMessageH264Frame = 4,
  kDALMachMessageRGBFrame = 5,
  kDALMachMessageI420Frame = 6,
  kDALMachMessageFlush = 7,
};

class DALMachServer : public platform::PortDelegate, public std::enable_shared_from_this<DALMachServer> {
 public:
  using ClientSet = std::set<std::shared_ptr<platform::SendPort>>;

  DALMachServer();
  ~DALMachServer() override;

  void Run();
  // On the main loop.
  void HandlePortMessage(const platform::PortMessage& message) override;

  // Null components: none.
  void SendMessageToClientsWithMsgId(uint32_t msgId, const std::vector<platform::PortData>* components);
  // Message 2; the frame (width × height × 2 bytes) is sent from the
  // caller's memory, which must stay valid until the call returns.
  void SendFrameWithSize(double width, double height, uint64_t timestamp, uint32_t fpsNumerator,
                         uint32_t fpsDenominator, const uint8_t* frameBytes);
  void SendH264HDVFrame(const uint8_t* frameBytes, uint32_t length);
  void SendRGBFrame(const uint8_t* frameBytes, uint32_t length, double width, double height);
  void SendI420Frame(const uint8_t* yBuffer, uint64_t linesizeY, const uint8_t* uBuffer, uint64_t linesizeU,
                     const uint8_t* vBuffer, uint64_t linesizeV, int32_t width, int32_t height, uint64_t timestamp,
                     uint32_t fpsNumerator, uint32_t fpsDenominator);
  void Flush();
  void Stop();

  std::shared_ptr<platform::ReceivePort> port() const;
  void setPort(std::shared_ptr<platform::ReceivePort> port);
  ClientSet clientPorts() const;
  void setClientPorts(ClientSet clients);
  platform::SerialQueue* runLoop() const;
  void setRunLoop(platform::SerialQueue* runLoop);
  std::mutex& portsLock() { return _portsLock; }

  // How long one send may wait for a client (1 s).
  void SetSendTimeout(std::chrono::milliseconds timeout) { _sendTimeout = timeout; }

 private:
  size_t ClientCountUnlocked() const { return _clientCount.load(); }

  mutable std::mutex _fieldsLock;  // the atomic properties
  std::shared_ptr<platform::ReceivePort> _port;
  ClientSet _clientPorts;
  platform::SerialQueue* _runLoop = nullptr;
  std::mutex _portsLock;
  // The size of _clientPorts, for the checks made without the lock.
  std::atomic<size_t> _clientCount{0};
  std::atomic<std::chrono::milliseconds> _sendTimeout{std::chrono::milliseconds(1000)};
};

}  // namespace virtual_device

// A presentation panel for tests: listens on 127.0.0.1 or the given IPv4
// address (an ephemeral port unless one is given), takes one client at a time, records what the client
// sends in X5 or X3 and sends page commands back.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testpeer {

class PresentationPanel {
 public:
  enum class Protocol { kX5, kX3 };

  // An unstuffed X5 frame as the panel checked it.
  struct X5Frame {
    uint16_t kind = 0;
    uint16_t length = 0;  // the length field
    std::array<uint8_t, 16> session{};
    uint16_t sequence = 0;
    std::vector<uint8_t> body;
    bool length_ok = false;  // the frame holds exactly the length field's body and a check byte
    bool check_ok = false;   // the check byte is the XOR of all bytes before it
  };
  struct X3Message {
    uint32_t mode = 0;
    std::string uid;
  };

  struct Options {
    std::string address = "127.0.0.1";  // IPv4 listen address
    uint16_t port = 0;        // 0: ephemeral
    bool never_read = false;  // accepts, then never reads
    int receive_buffer = 0;   // SO_RCVBUF when > 0
  };

  PresentationPanel(Protocol protocol, Options options);
  explicit PresentationPanel(Protocol protocol) : PresentationPanel(protocol, Options()) {}
  ~PresentationPanel();
  PresentationPanel(const PresentationPanel&) = delete;
  PresentationPanel& operator=(const PresentationPanel&) = delete;

  uint16_t Port() const { return port_; }
  int Connections() const { return connections_.load(); }
  // The current client's stream has ended (it closed or shut down).
  bool StreamEnded() const { return ended_.load(); }
  std::vector<X5Frame> X5Frames() const;
  std::vector<X3Message> X3Messages() const;
  // Bytes received since the current client connected.
  size_t BytesReceived() const;

  // Page commands: count messages of that kind (X5) or mode (X3), in one write.
  bool SendCommand(uint32_t kind_or_mode, int count = 1);
  bool SendRaw(const std::vector<uint8_t>& bytes);
  // Closes the current client's connection.
  void CloseClient();

  // Waits until the predicate over the recorded messages holds.
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  void Run();
  void Consume(const uint8_t* data, size_t length);

  Protocol protocol_;
  Options options_;
  int listen_fd_ = -1;
  int wake_pipe_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::atomic<int> client_fd_{-1};
  std::atomic<int> connections_{0};
  std::atomic<bool> ended_{false};
  mutable std::mutex mutex_;
  std::vector<X5Frame> x5_;
  std::vector<X3Message> x3_;
  size_t received_ = 0;
  std::thread thread_;
};

}  // namespace testpeer

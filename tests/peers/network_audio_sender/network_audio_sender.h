// Audio sender on 127.0.0.1 (ephemeral port): answers handshakes, sends
// PCM_DATA packets between START and STOP and records what it receives.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

#include "AudioSource/pcm_format.h"

namespace testpeer {

class NetworkAudioSender {
 public:
  struct Options {
    int32_t error_code = 0;
    audiosource::PcmFormat format{48000, 2, 960, 16};
    bool answer = true;                         // answer handshakes at all
    std::chrono::milliseconds answer_delay{0};  // before each answer
    std::chrono::milliseconds pcm_period{20};   // between PCM packets
    uint32_t packet_bytes = 3840;
  };

  NetworkAudioSender();
  explicit NetworkAudioSender(Options options);
  ~NetworkAudioSender();

  uint16_t port() const { return port_; }
  void SetOptions(const Options& options);

  // Acts on the current connection, on the sender's thread.
  void CloseConnection();
  void SendRaw(std::vector<uint8_t> bytes);
  void SendFrame(const nlohmann::json& json, const std::vector<uint8_t>& binary = {});
  void SendHandshakeResponse(int32_t error_code, const audiosource::PcmFormat& format);

  // Messages received so far (JSON parts, all connections).
  std::vector<nlohmann::json> Received() const;
  int Count(const std::string& type) const;
  int Connections() const;
  size_t PcmSent() const { return pcm_sent_; }
  // The payload of the n-th packet sent.
  static std::vector<uint8_t> Packet(uint64_t n, uint32_t bytes);

  // Waits until pred holds (checked under the record lock) or the time is up.
  bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const;

 private:
  struct Conn;
  void Accept();
  void Read(std::shared_ptr<Conn> conn);
  void Handle(const std::shared_ptr<Conn>& conn, const nlohmann::json& json);
  void Answer(const std::shared_ptr<Conn>& conn);
  void Pump(const std::shared_ptr<Conn>& conn);
  void Write(const std::shared_ptr<Conn>& conn, std::vector<uint8_t> bytes);

  asio::io_context loop_;
  asio::ip::tcp::acceptor acceptor_;
  uint16_t port_ = 0;
  std::shared_ptr<Conn> conn_;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  Options options_;
  std::vector<nlohmann::json> received_;
  int connections_ = 0;
  std::atomic<size_t> pcm_sent_{0};
  std::thread thread_;
};

}  // namespace testpeer

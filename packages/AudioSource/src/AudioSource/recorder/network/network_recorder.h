// Recorder that takes PCM from an audio sender over TCP: connects to the
// configured endpoint, performs the handshake, starts and stops the sender's
// stream and reconnects after every failure.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <nlohmann/json_fwd.hpp>

#include "AudioSource/recorder/i_audio_recorder.h"
#include "AudioSource/recorder/network/json_binary_protocol.h"
#include "AudioSource/recorder/network/socket/i_tcp_socket.h"
#include "AudioSource/recorder/network/socket/life.h"

namespace audiosource {

class NetworkRecorder : public IAudioRecorder, public Life {
 public:
  class Builder : public IAudioRecorder::IBuilder {
   public:
    std::string GetName() const override;
    int32_t GetPriority() const override;
    std::unique_ptr<IAudioRecorder> Build() override;
  };

  static constexpr std::chrono::milliseconds kDefaultRetryDelay{1000};

  explicit NetworkRecorder(std::chrono::milliseconds retry_delay = kDefaultRetryDelay);
  // Must not run on the recorder's own thread (e.g. from the output callback).
  ~NetworkRecorder() override;

  std::string GetName() const override;
  void SetOutput(AudioOutputCallback output) override;
  void SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> policy) override;
  bool Init() override;
  PcmFormat GetPcmFormat() const override;
  bool Start() override;
  void Stop() override;

 private:
  friend struct NetworkRecorderProbe;  // fuzzing of the frame dispatch

  void Run();
  void ConnectHandler(std::unique_ptr<ITcpSocket> socket, std::error_code ec);
  void RecvHandler(std::error_code ec, size_t count);
  // False when the stream broke the protocol; the connection is then retried.
  bool DataHandler(const std::vector<uint8_t>& bytes);
  void HandlePackets(const nlohmann::json& json, const std::vector<uint8_t>& binary);
  void HandleHandshakeResponseMessage(const nlohmann::json& json);
  void HandlePcmData(const nlohmann::json& json, const std::vector<uint8_t>& binary);
  void RetryConnect();
  void ArmReceive();  // mutex held

  asio::io_context loop_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
  std::mutex mutex_;
  asio::steady_timer retry_timer_;
  const std::chrono::milliseconds retry_delay_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> running_{false};
  StreamUnserializeWrapper stream_;
  std::shared_ptr<std::vector<uint8_t>> recv_buffer_;
  std::unique_ptr<ITcpConnector> connector_;
  std::unique_ptr<ITcpSocket> socket_;
  AudioOutputCallback output_;
  const PcmFormat format_{48000, 2, 960, 16};
  std::shared_ptr<const IAudioDeviceControlPolicy> policy_;
};

}  // namespace audiosource

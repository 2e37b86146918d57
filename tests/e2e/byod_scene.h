// What the BYOD step needs around the program: a computer with both drivers
// current (system root, application bundle) before macOS 12.3, where the
// camera goes through the frame server; the receiver's BYOD server with a
// camera of a known picture and a microphone playing a 1 kHz tone; the
// virtual microphone's listener on 127.0.0.1; and the checks of what arrives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dal_client.h"
#include "frame/sandbox.h"
#include "receiver/byod_server.h"
#include "testsupport/temp_dir.h"

namespace e2e {

// The BYOD server's devices.
constexpr uint64_t kCameraId = 1;
constexpr uint64_t kMicId = 3;
// The camera units' size.
constexpr int kCameraWidth = 1280;
constexpr int kCameraHeight = 720;

// A computer as the program's driver checks see it: the speaker driver and
// the DAL camera plug-in shipped in the application and installed at the
// same versions, at system version 12.2.0; a folder for the named ports.
class ByodComputer {
 public:
  ByodComputer();
  const std::string& root() const { return root_; }
  const std::string& app() const { return app_; }
  const std::string& ports() const { return ports_; }
  // The program's environment for it, the virtual microphone at the port.
  frametest::Env Env(uint16_t mic_port) const;

 private:
  testsupport::TempDir dir_{"e2e-computer"};
  std::string root_;
  std::string app_;
  std::string ports_;
};

// The receiver's BYOD server: a camera (1280 x 720 pattern pictures) and a
// microphone (Opus of a 1 kHz tone), both started with success.
std::shared_ptr<testpeer::ByodServer> MakeByodServer();
// Start requests (message 2) the server received for the device.
size_t Starts(const testpeer::ByodServer& server, uint64_t device);

// Frames of the frame server (message 2) at the camera units' size whose
// quadrant centres hold the pattern's colours.
size_t MatchingCameraFrames(const std::vector<testpeer::DalMessage>& messages);

// A UDP socket on 127.0.0.1 taking the virtual microphone's datagrams
// (48 kHz stereo float32), kept on a thread of its own.
class PcmListener {
 public:
  PcmListener();
  ~PcmListener();
  PcmListener(const PcmListener&) = delete;
  PcmListener& operator=(const PcmListener&) = delete;

  uint16_t port() const { return port_; }
  // The left channel of every datagram, in order.
  std::vector<float> Left() const;
  size_t Datagrams() const;

 private:
  void Receive();

  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> running_{true};
  mutable std::mutex mutex_;
  std::vector<float> left_;
  size_t datagrams_ = 0;
  std::thread thread_;
};

// The speaker driver's side of the program's system-audio recorder: the
// driver's signal (TestAudioDriver's) to 127.0.0.1 at the recorder's port,
// 10 ms a datagram at the real pace, from a thread of its own.
class SpeakerFeed {
 public:
  explicit SpeakerFeed(uint16_t port);
  ~SpeakerFeed();
  SpeakerFeed(const SpeakerFeed&) = delete;
  SpeakerFeed& operator=(const SpeakerFeed&) = delete;

 private:
  std::atomic<bool> running_{true};
  std::thread thread_;
};

// The loudest sample's size.
float Peak(const std::vector<float>& samples);

}  // namespace e2e

#include "byod_scene.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "h264_fixture.h"
#include "platform/bundle/plist.h"
#include "platform/capture/test_pattern.h"
#include "platform/video/pixel_buffer.h"
#include "receiver/opus_tone.h"
#include "test_audio_driver.h"

namespace e2e {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

void WriteBundle(const std::string& path, const std::vector<std::pair<std::string, std::string>>& keys) {
  fs::create_directories(path + "/Contents");
  std::vector<std::pair<std::string, platform::PlistValue>> entries;
  for (const auto& [key, value] : keys) entries.emplace_back(key, platform::PlistValue::String(value));
  platform::WritePlistFile(path + "/Contents/Info.plist", platform::PlistValue::Dict(entries));
}

template <typename T>
T As(const std::vector<uint8_t>& bytes) {
  T v{};
  if (bytes.size() == sizeof(T)) std::memcpy(&v, bytes.data(), sizeof(T));
  return v;
}

// (y, u, v) at pixel (x, y) of a UYVY picture of the camera's width.
std::array<int, 3> UyvyAt(const std::vector<uint8_t>& p, int x, int y) {
  const size_t at = size_t(y) * kCameraWidth * 2 + size_t(x & ~1) * 2;
  return {p[at + 1 + size_t(x & 1) * 2], p[at], p[at + 2]};
}

}  // namespace

ByodComputer::ByodComputer() : root_(dir_.path() + "/root"), app_(dir_.path() + "/Corvane.app"), ports_(dir_.path() + "/ports") {
  const std::vector<std::pair<std::string, std::string>> speaker = {{"CFBundleDisplayName", "ZentorAudio"},
                                                                    {"CFBundleShortVersionString", "2.0"}};
  const std::vector<std::pair<std::string, std::string>> camera = {{"CFBundleName", "VirtualCam"},
                                                                   {"CFBundleShortVersionString", "3.0"}};
  WriteBundle(app_ + "/Contents/Resources/ZentorAudio.driver", speaker);
  WriteBundle(root_ + "/Library/Audio/Plug-Ins/HAL/ZentorAudio.driver", speaker);
  WriteBundle(app_ + "/Contents/Resources/corvane-mac-virtualcam.plugin", camera);
  WriteBundle(root_ + "/Library/CoreMediaIO/Plug-Ins/DAL/corvane-mac-virtualcam.plugin", camera);
  fs::create_directories(ports_);
  fs::permissions(ports_, fs::perms::owner_all, fs::perm_options::replace);
}

frametest::Env ByodComputer::Env(uint16_t mic_port) const {
  return {{"PLATFORM_SYSTEM_ROOT", root_},
          {"PLATFORM_MAIN_BUNDLE", app_},
          {"PLATFORM_SYSTEM_VERSION", "12.2.0"},
          {"PLATFORM_SERVICE_PORT_DIR", ports_},
          {"PLATFORM_AUDIO_HAL_MIC_PORT", std::to_string(mic_port)}};
}

std::shared_ptr<testpeer::ByodServer> MakeByodServer() {
  auto server = std::make_shared<testpeer::ByodServer>();
  const auto device = [](uint64_t id, int type, const std::string& name) {
    return json{{"id", id}, {"type", type}, {"name", name}, {"default", false}, {"inUse", false}};
  };
  const json mode = {{"resolution", {{"width", kCameraWidth}, {"height", kCameraHeight}}},
                     {"maxFps", 30},
                     {"codec", "h264"},
                     {"pixelFormat", "NV12"}};
  server->SetDevices(json::array({device(kCameraId, 1, "camera 1"), device(kMicId, 2, "mic 3")}),
                     json::array({{{"id", kCameraId}, {"capabilities", json::array({mode})}}}));
  server->SetStartReply(kCameraId, {{"resultType", 0}, {"deviceSessionSeq", 3}});
  server->SetStartReply(kMicId, {{"resultType", 0},
                                 {"deviceSessionSeq", 4},
                                 {"codec", 0},
                                 {"pcmFormat",
                                  {{"sampleRate", 48000}, {"channels", 2}, {"samplesPerPacket", 960}, {"bitDepth", 16}}}});
  h264fixture::Options options;
  options.width = kCameraWidth;
  options.height = kCameraHeight;
  options.frames = 90;
  server->SetCameraUnits(h264fixture::Encode(options).accessUnits);
  server->SetMicPackets(testpeer::OpusTonePackets(500));
  return server;
}

size_t Starts(const testpeer::ByodServer& server, uint64_t device) {
  size_t n = 0;
  for (const auto& m : server.MessagesOf(2)) n += m.content.value("deviceId", uint64_t{0}) == device;
  return n;
}

size_t MatchingCameraFrames(const std::vector<testpeer::DalMessage>& messages) {
  // The pattern's quadrant centres, off the moving square's band.
  platform::PixelBuffer* pb = nullptr;
  if (platform::PixelBuffer::Create(kCameraWidth, kCameraHeight, platform::kPixelFormat420YpCbCr8BiPlanar, &pb) != 0 ||
      !pb) {
    return 0;
  }
  platform::TestPattern::Fill(pb, 0);
  const int xs[4] = {kCameraWidth / 4, kCameraWidth * 3 / 4, kCameraWidth * 3 / 4, kCameraWidth / 4};
  const int ys[4] = {kCameraHeight / 4, kCameraHeight / 4, kCameraHeight * 3 / 4, kCameraHeight * 3 / 4};
  std::array<std::array<int, 3>, 4> want{};
  for (int q = 0; q < 4; ++q) {
    const uint8_t* yp = pb->BaseAddressOfPlane(0) + size_t(ys[q]) * pb->BytesPerRowOfPlane(0) + size_t(xs[q]);
    const uint8_t* uv = pb->BaseAddressOfPlane(1) + size_t(ys[q] / 2) * pb->BytesPerRowOfPlane(1) + size_t(xs[q]);
    want[size_t(q)] = {yp[0], uv[0], uv[1]};
  }
  pb->Release();
  size_t n = 0;
  for (const auto& m : messages) {
    if (m.id != 2 || m.components.size() < 4) continue;
    if (As<double>(m.components[0]) != kCameraWidth || As<double>(m.components[1]) != kCameraHeight) continue;
    if (m.components[3].size() != size_t(kCameraWidth) * kCameraHeight * 2) continue;
    bool match = true;
    for (int q = 0; q < 4 && match; ++q) {
      const auto got = UyvyAt(m.components[3], xs[q], ys[q]);
      for (size_t c = 0; c < 3; ++c) match = match && std::abs(got[c] - want[size_t(q)][c]) <= 12;
    }
    n += match ? 1 : 0;
  }
  return n;
}

PcmListener::PcmListener() {
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Receive(); });
}

PcmListener::~PcmListener() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

void PcmListener::Receive() {
  std::vector<uint8_t> buffer(65536);
  while (running_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t got = ::recv(fd_, buffer.data(), buffer.size(), 0);
    if (got <= 0) continue;
    const size_t frames = size_t(got) / (2 * sizeof(float));
    std::lock_guard<std::mutex> lock(mutex_);
    ++datagrams_;
    for (size_t i = 0; i < frames; ++i) {
      float v = 0;
      std::memcpy(&v, buffer.data() + i * 2 * sizeof(float), sizeof(float));
      left_.push_back(v);
    }
  }
}

std::vector<float> PcmListener::Left() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return left_;
}

size_t PcmListener::Datagrams() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return datagrams_;
}

SpeakerFeed::SpeakerFeed(uint16_t port) {
  thread_ = std::thread([this, port] {
    constexpr uint32_t kFrames = 480;
    std::vector<float> pcm(kFrames * 2);
    uint64_t first = 0;
    auto next = std::chrono::steady_clock::now();
    while (running_) {
      testpeer::TestAudioDriver::Signal(first, kFrames, pcm.data());
      testpeer::TestAudioDriver::SendTo(port, pcm.data(), pcm.size() * sizeof(float));
      first += kFrames;
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
  });
}

SpeakerFeed::~SpeakerFeed() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

}  // namespace e2e

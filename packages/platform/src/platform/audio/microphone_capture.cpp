#include "platform/audio/microphone_capture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "kvlog/log_fmt.h"
#include "platform/audio/portaudio_microphone.h"
#include "platform/backend.h"

namespace platform {

namespace {

constexpr char kMicrophoneTag[] = "PLATFORM";

struct SimulatedState {
  std::mutex mutex;
  std::vector<SimulatedMicrophone> devices;
  double speed = 1;
  uint32_t block_frames = 480;
  int failures[4] = {0, 0, 0, 0};
  std::vector<std::string> opened;
  std::string started;
  std::atomic<uint64_t> delivered{0};
};

SimulatedState& Sim() {
  static SimulatedState* state = new SimulatedState();
  return *state;
}

int Failure(SimulatedMicrophones::Operation op) {
  SimulatedState& s = Sim();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.failures[static_cast<int>(op)];
}

bool ReadRawFile(const std::string& path, std::vector<int16_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  out->resize(bytes.size() / 2);
  for (size_t i = 0; i < out->size(); ++i) {
    auto lo = static_cast<uint8_t>(bytes[2 * i]);
    auto hi = static_cast<uint8_t>(bytes[2 * i + 1]);
    (*out)[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
  return true;
}

struct PlayPlan {
  std::string name;
  std::vector<int16_t> content;
  bool loop = true;
  double speed = 1;
  uint32_t block_frames = 480;
  bool simulated = false;  // counts in SimulatedMicrophones and takes its failures
};

// Plays its content in blocks at a pace on a thread of its own.
class PlayingStream : public MicrophoneStream {
 public:
  PlayingStream(PlayPlan plan, MicrophoneCapture::DataCallback data, MicrophoneCapture::NotificationCallback note)
      : plan_(std::move(plan)), data_(std::move(data)), note_(std::move(note)) {
    if (plan_.block_frames == 0) plan_.block_frames = 480;
    if (!(plan_.speed > 0)) plan_.speed = 1;
  }
  ~PlayingStream() override { Halt(); }

  std::string Name() const override { return plan_.name; }
  MicrophoneState State() const override { return state_.load(); }

  int Start() override {
    if (plan_.simulated) {
      if (int code = Failure(SimulatedMicrophones::Operation::kStart)) return code;
    }
    if (state_.load() == MicrophoneState::kStarted) return 0;
    state_ = MicrophoneState::kStarting;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = false;
    }
    thread_ = std::thread([this] { Play(); });
    state_ = MicrophoneState::kStarted;
    if (plan_.simulated) {
      std::lock_guard<std::mutex> lock(Sim().mutex);
      Sim().started = plan_.name;
    }
    if (note_) note_(MicrophoneNotification::kStarted);
    return 0;
  }

  int Stop() override {
    if (plan_.simulated) {
      if (int code = Failure(SimulatedMicrophones::Operation::kStop)) return code;
    }
    if (state_.load() != MicrophoneState::kStarted) return 0;
    Halt();
    if (note_) note_(MicrophoneNotification::kStopped);
    return 0;
  }

 private:
  void Halt() {
    if (!thread_.joinable()) return;
    state_ = MicrophoneState::kStopping;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    state_ = MicrophoneState::kStopped;
    if (plan_.simulated) {
      std::lock_guard<std::mutex> lock(Sim().mutex);
      if (Sim().started == plan_.name) Sim().started.clear();
    }
  }

  void Play() {
    kvlog::v3::SetCurrentThreadName("sim-mic");
    const uint32_t frames = plan_.block_frames;
    std::vector<int16_t> block(frames);
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frames / (kMicrophoneSampleRate * plan_.speed)));
    auto next = std::chrono::steady_clock::now();
    while (true) {
      for (uint32_t i = 0; i < frames; ++i) {
        if (position_ >= plan_.content.size() && plan_.loop) position_ = 0;
        block[i] = position_ < plan_.content.size() ? plan_.content[position_++] : 0;
      }
      next += period;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_until(lock, next, [this] { return stop_; })) return;
      }
      data_(block.data(), frames);
      if (plan_.simulated) Sim().delivered += frames;
    }
  }

  PlayPlan plan_;
  MicrophoneCapture::DataCallback data_;
  MicrophoneCapture::NotificationCallback note_;
  std::atomic<MicrophoneState> state_{MicrophoneState::kStopped};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  size_t position_ = 0;
};

class SimulatedMicrophoneCapture : public MicrophoneCapture {
 public:
  std::string Name() const override { return "SIMULATED"; }

  int ListDevices(std::vector<MicrophoneDeviceInfo>* devices) override {
    if (int code = Failure(SimulatedMicrophones::Operation::kList)) return code;
    SimulatedState& s = Sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    devices->clear();
    for (size_t i = 0; i < s.devices.size(); ++i) {
      const auto& d = s.devices[i];
      devices->push_back({d.name, d.is_default, d.native_format_count, "sim-mic-" + std::to_string(i)});
    }
    return 0;
  }

  int Open(const std::string* id, DataCallback data, NotificationCallback note,
           std::unique_ptr<MicrophoneStream>* stream) override {
    if (int code = Failure(SimulatedMicrophones::Operation::kOpen)) return code;
    SimulatedState& s = Sim();
    SimulatedMicrophone device;
    PlayPlan plan;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.devices.empty()) return kMicrophoneNoDevice;
      size_t index = 0;
      if (id == nullptr) {
        // The default device: the last one marked, else the first.
        for (size_t i = 0; i < s.devices.size(); ++i) {
          if (s.devices[i].is_default) index = i;
        }
      } else {
        index = s.devices.size();
        for (size_t i = 0; i < s.devices.size(); ++i) {
          if (*id == "sim-mic-" + std::to_string(i)) index = i;
        }
        if (index == s.devices.size()) return kMicrophoneNoDevice;
      }
      device = s.devices[index];
      plan.speed = s.speed;
      plan.block_frames = s.block_frames;
    }
    plan.name = device.name;
    plan.loop = device.loop;
    plan.simulated = true;
    if (!device.pcm_file.empty()) {
      if (!ReadRawFile(device.pcm_file, &plan.content)) {
        KVLOGE(kMicrophoneTag, "cannot read microphone file {}", device.pcm_file);
        return kMicrophoneError;
      }
    } else {
      plan.content = std::move(device.samples);
    }
    *stream = std::make_unique<PlayingStream>(std::move(plan), std::move(data), std::move(note));
    std::lock_guard<std::mutex> lock(s.mutex);
    s.opened.push_back(device.name);
    return 0;
  }
};

const char kPcmFileVariable[] = "PLATFORM_MICROPHONE_PCM_FILE";
const char kPcmFileDeviceName[] = "PCM file microphone";

class PcmFileMicrophoneCapture : public MicrophoneCapture {
 public:
  std::string Name() const override { return "PCM_FILE"; }

  int ListDevices(std::vector<MicrophoneDeviceInfo>* devices) override {
    devices->assign(1, MicrophoneDeviceInfo{kPcmFileDeviceName, true, 1, "pcm-file"});
    return 0;
  }

  int Open(const std::string* id, DataCallback data, NotificationCallback note,
           std::unique_ptr<MicrophoneStream>* stream) override {
    if (id != nullptr && *id != "pcm-file") return kMicrophoneNoDevice;
    const char* path = std::getenv(kPcmFileVariable);
    PlayPlan plan;
    plan.name = kPcmFileDeviceName;
    if (path == nullptr || !ReadRawFile(path, &plan.content)) {
      KVLOGE(kMicrophoneTag, "{} names no readable file", kPcmFileVariable);
      return kMicrophoneError;
    }
    *stream = std::make_unique<PlayingStream>(std::move(plan), std::move(data), std::move(note));
    return 0;
  }
};

bool Forced(const char* variable) { return std::getenv(variable) != nullptr; }

std::vector<BackendBuilder<MicrophoneCapture>> MicrophoneBuilders() {
  return {
      {"PCM_FILE", [] { return 0; }, [] { return std::make_shared<PcmFileMicrophoneCapture>(); }},
      // A forced simulated back end needs no probe of the sound system.
      {"PORTAUDIO",
       [] {
         if (Forced("PLATFORM_USE_SIMULATED_MICROPHONE") || Forced("PLATFORM_USE_PCM_FILE_MICROPHONE")) return 0;
         return PortAudioHasCaptureDevice() ? 50 : 0;
       },
       [] { return MakePortAudioMicrophoneCapture(); }},
      {"SIMULATED", [] { return 1; }, [] { return std::make_shared<SimulatedMicrophoneCapture>(); }},
  };
}

std::mutex g_microphone_mutex;
std::shared_ptr<MicrophoneCapture> g_microphone;

}  // namespace

std::shared_ptr<MicrophoneCapture> MicrophoneCapture::Get() {
  std::lock_guard<std::mutex> lock(g_microphone_mutex);
  if (!g_microphone) g_microphone = ChooseBackend<MicrophoneCapture>("MICROPHONE", MicrophoneBuilders());
  return g_microphone;
}

std::shared_ptr<MicrophoneCapture> MicrophoneCapture::Set(std::shared_ptr<MicrophoneCapture> capture) {
  std::lock_guard<std::mutex> lock(g_microphone_mutex);
  std::swap(g_microphone, capture);
  return capture;
}

std::shared_ptr<MicrophoneCapture> MicrophoneCapture::Make(const std::string& name) {
  return MakeBackend(name, MicrophoneBuilders());
}

void SimulatedMicrophones::Set(std::vector<SimulatedMicrophone> devices) {
  std::lock_guard<std::mutex> lock(Sim().mutex);
  Sim().devices = std::move(devices);
}

void SimulatedMicrophones::Reset() {
  SimulatedState& s = Sim();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.devices.clear();
  s.speed = 1;
  s.block_frames = 480;
  std::fill(std::begin(s.failures), std::end(s.failures), 0);
  s.opened.clear();
  s.delivered = 0;
}

void SimulatedMicrophones::SetSpeed(double speed) {
  std::lock_guard<std::mutex> lock(Sim().mutex);
  Sim().speed = speed > 0 ? speed : 1;
}

void SimulatedMicrophones::SetBlockFrames(uint32_t frames) {
  std::lock_guard<std::mutex> lock(Sim().mutex);
  Sim().block_frames = frames > 0 ? frames : 480;
}

void SimulatedMicrophones::SetFailure(Operation operation, int code) {
  std::lock_guard<std::mutex> lock(Sim().mutex);
  Sim().failures[static_cast<int>(operation)] = code;
}

std::vector<std::string> SimulatedMicrophones::OpenedNames() {
  std::lock_guard<std::mutex> lock(Sim().mutex);
  return Sim().opened;
}

std::string SimulatedMicrophones::StartedName() {
  std::lock_guard<std::mutex> lock(Sim().mutex);
  return Sim().started;
}

uint64_t SimulatedMicrophones::DeliveredFrames() { return Sim().delivered.load(); }

}  // namespace platform

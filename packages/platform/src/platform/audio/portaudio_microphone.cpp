#include "platform/audio/portaudio_microphone.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <portaudio.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "kvlog/log_fmt.h"
#include "platform/audio/microphone_capture.h"

namespace platform {

namespace {

constexpr char kPortAudioTag[] = "PLATFORM";

// Pa_Initialize and Pa_Terminate are counted but not thread-safe.
std::mutex& PaMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

// The sound libraries' own reports go to the log at debug, not to the terminal.
void AlsaReport(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512] = {0};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  KVLOGD(kPortAudioTag, "ALSA {}:{}:({}) {}{}", file ? file : "", line, function ? function : "", text,
         err != 0 ? std::string(": ") + snd_strerror(err) : std::string());
}

void JackReport(const char* text) { KVLOGD(kPortAudioTag, "JACK {}", text ? text : ""); }

void QuietSoundLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Probing JACK must not start a JACK server: PrepareMicrophoneEnvironment
    // set the variable at start (threads may run now).
    if (std::getenv("JACK_NO_START_SERVER") == nullptr) {
      KVLOGD(kPortAudioTag, "JACK_NO_START_SERVER is not set: probing JACK may start a server");
    }
    snd_lib_error_set_handler(&AlsaReport);
    // PortAudio brings libjack when it was built with it.
    using JackReporter = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
      if (auto set = reinterpret_cast<JackReporter>(::dlsym(RTLD_DEFAULT, name))) set(&JackReport);
    }
  });
}

// One reference to the library while it lives.
class PaSession {
 public:
  PaSession() {
    std::lock_guard<std::mutex> lock(PaMutex());
    QuietSoundLibraries();
    error_ = Pa_Initialize();
    if (error_ != paNoError) KVLOGE(kPortAudioTag, "Pa_Initialize: {}", Pa_GetErrorText(error_));
  }
  ~PaSession() {
    if (error_ != paNoError) return;
    std::lock_guard<std::mutex> lock(PaMutex());
    Pa_Terminate();
  }
  PaSession(const PaSession&) = delete;
  PaSession& operator=(const PaSession&) = delete;
  bool ok() const { return error_ == paNoError; }
  int error() const { return error_; }

 private:
  PaError error_;
};

std::string DeviceId(PaDeviceIndex index) { return "pa-" + std::to_string(index); }

class PortAudioStream : public MicrophoneStream {
 public:
  PortAudioStream(std::unique_ptr<PaSession> session, std::string name, MicrophoneCapture::DataCallback data,
                  MicrophoneCapture::NotificationCallback note)
      : session_(std::move(session)), name_(std::move(name)), data_(std::move(data)), note_(std::move(note)) {}

  ~PortAudioStream() override {
    if (stream_ == nullptr) return;
    if (state_.load() == MicrophoneState::kStarted) Pa_StopStream(stream_);
    Pa_CloseStream(stream_);
  }

  int OpenDevice(PaDeviceIndex index) {
    PaStreamParameters in{};
    in.device = index;
    in.channelCount = 1;
    in.sampleFormat = paInt16;
    in.suggestedLatency = Pa_GetDeviceInfo(index)->defaultLowInputLatency;
    PaError err = Pa_OpenStream(&stream_, &in, nullptr, kMicrophoneSampleRate, paFramesPerBufferUnspecified,
                                paNoFlag, &PortAudioStream::Callback, this);
    if (err != paNoError) {
      KVLOGE(kPortAudioTag, "Pa_OpenStream: {}", Pa_GetErrorText(err));
      stream_ = nullptr;
      return err;
    }
    return 0;
  }

  std::string Name() const override { return name_; }
  MicrophoneState State() const override { return state_.load(); }

  int Start() override {
    if (state_.load() == MicrophoneState::kStarted) return 0;
    state_ = MicrophoneState::kStarting;
    PaError err = Pa_StartStream(stream_);
    if (err != paNoError) {
      state_ = MicrophoneState::kStopped;
      KVLOGE(kPortAudioTag, "Pa_StartStream: {}", Pa_GetErrorText(err));
      return err;
    }
    state_ = MicrophoneState::kStarted;
    if (note_) note_(MicrophoneNotification::kStarted);
    return 0;
  }

  int Stop() override {
    if (state_.load() != MicrophoneState::kStarted) return 0;
    state_ = MicrophoneState::kStopping;
    PaError err = Pa_StopStream(stream_);
    if (err != paNoError) {
      state_ = MicrophoneState::kStarted;
      KVLOGE(kPortAudioTag, "Pa_StopStream: {}", Pa_GetErrorText(err));
      return err;
    }
    state_ = MicrophoneState::kStopped;
    if (note_) note_(MicrophoneNotification::kStopped);
    return 0;
  }

 private:
  static int Callback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* user) {
    auto* self = static_cast<PortAudioStream*>(user);
    if (input != nullptr && self->data_) self->data_(static_cast<const int16_t*>(input), static_cast<uint32_t>(frames));
    return paContinue;
  }

  std::unique_ptr<PaSession> session_;
  std::string name_;
  MicrophoneCapture::DataCallback data_;
  MicrophoneCapture::NotificationCallback note_;
  PaStream* stream_ = nullptr;
  std::atomic<MicrophoneState> state_{MicrophoneState::kStopped};
};

class PortAudioMicrophoneCapture : public MicrophoneCapture {
 public:
  std::string Name() const override { return "PORTAUDIO"; }

  int ListDevices(std::vector<MicrophoneDeviceInfo>* devices) override {
    devices->clear();
    PaSession session;
    if (!session.ok()) return session.error();
    PaDeviceIndex count = Pa_GetDeviceCount();
    if (count < 0) return count;
    PaDeviceIndex default_input = Pa_GetDefaultInputDevice();
    for (PaDeviceIndex i = 0; i < count; ++i) {
      const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
      if (info == nullptr || info->maxInputChannels < 1) continue;
      devices->push_back({info->name != nullptr ? info->name : "", i == default_input, 1, DeviceId(i)});
    }
    return 0;
  }

  int Open(const std::string* id, DataCallback data, NotificationCallback note,
           std::unique_ptr<MicrophoneStream>* stream) override {
    auto session = std::make_unique<PaSession>();
    if (!session->ok()) return session->error();
    PaDeviceIndex index = paNoDevice;
    if (id == nullptr) {
      index = Pa_GetDefaultInputDevice();
    } else {
      for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        if (DeviceId(i) == *id) index = i;
      }
    }
    if (index == paNoDevice) return kMicrophoneNoDevice;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    if (info == nullptr || info->maxInputChannels < 1) return kMicrophoneNoDevice;
    auto opened = std::make_unique<PortAudioStream>(std::move(session), info->name != nullptr ? info->name : "",
                                                    std::move(data), std::move(note));
    if (int err = opened->OpenDevice(index)) return err;
    *stream = std::move(opened);
    return 0;
  }
};

}  // namespace

void PrepareMicrophoneEnvironment() { ::setenv("JACK_NO_START_SERVER", "1", 0); }

bool PortAudioHasCaptureDevice() {
  PortAudioMicrophoneCapture capture;
  std::vector<MicrophoneDeviceInfo> devices;
  return capture.ListDevices(&devices) == 0 && !devices.empty();
}

std::shared_ptr<MicrophoneCapture> MakePortAudioMicrophoneCapture() {
  return std::make_shared<PortAudioMicrophoneCapture>();
}

}  // namespace platform

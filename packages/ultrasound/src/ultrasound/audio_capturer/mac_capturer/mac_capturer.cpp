#include "ultrasound/audio_capturer/mac_capturer/mac_capturer.h"

#include "kvlog/log_fmt.h"
#include "platform/system_version.h"
#include "ultrasound/miniaudio/miniaudio_capturer.h"
#include "ultrasound/tag.h"

namespace ultrasound {

namespace {
constexpr char kUnsupported[] = "MacOS12 and below, not support x86_64";
}  // namespace

class MacOSAudioCapturer::MacOSAudioCapturerImpl {
 public:
  MacOSAudioCapturerImpl() {
    KVLOGI(kTag, "");
    supported_ = platform::SystemVersion::Current().major >= 12;
    if (!supported_) KVLOGW(kTag, kUnsupported);
  }
  ~MacOSAudioCapturerImpl() { KVLOGI(kTag, ""); }

  void SetStatusCallback(std::unique_ptr<StatusCallback>&& callback) {
    KVLOGI(kTag, "SetStatusCallback");
    if (!Supported()) return;
    capturer_.SetStatusCallback(std::move(callback));
  }
  void SetHandler(AudioHandler&& handler) {
    KVLOGI(kTag, "SetHandler");
    if (!Supported()) return;
    capturer_.SetHandler(std::move(handler));
  }
  void Start() {
    KVLOGI(kTag, "Start");
    if (!Supported()) return;
    capturer_.Start();
  }
  void Stop() {
    KVLOGI(kTag, "Stop");
    if (!Supported()) return;
    capturer_.Stop();
  }

 private:
  bool Supported() const {
    if (!supported_) KVLOGW(kTag, kUnsupported);
    return supported_;
  }

  MiniAudioCapturer capturer_;
  bool supported_ = false;
};

MacOSAudioCapturer::MacOSAudioCapturer() : impl_(std::make_unique<MacOSAudioCapturerImpl>()) {}

MacOSAudioCapturer::~MacOSAudioCapturer() = default;

void MacOSAudioCapturer::SetStatusCallback(std::unique_ptr<StatusCallback>&& callback) {
  impl_->SetStatusCallback(std::move(callback));
}

void MacOSAudioCapturer::SetHandler(AudioHandler&& handler) { impl_->SetHandler(std::move(handler)); }

void MacOSAudioCapturer::Init() {}

void MacOSAudioCapturer::Start() { impl_->Start(); }

void MacOSAudioCapturer::Stop() { impl_->Stop(); }

}  // namespace ultrasound

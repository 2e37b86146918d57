#include "AudioSource/recorder/sck/sck_recorder.h"

#include <atomic>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace audiosource {
namespace {
std::atomic<uint64_t> g_sent{0};
}  // namespace

SckAudioRecorder::~SckAudioRecorder() { stopSckEngine(); }

void SckAudioRecorder::setOutput(AudioOutputCallback* output) {
  if (output) output_ = std::move(*output);
}

void SckAudioRecorder::Emit(const uint8_t* data, size_t size) {
  if (output_) output_(data, static_cast<uint32_t>(size));
  if (++g_sent % 500 == 0) KVLOGI(kLogTag, "send pcm 500 packets");
}

std::atomic<bool>& SckAudioRecorder::FormatLogged() {
  static std::atomic<bool> logged{false};
  return logged;
}

class SCKRecorder::SCKRecorderImpl {
 public:
  SCKRecorderImpl() : recorder(std::make_shared<SckAudioRecorder>()) {}
  ~SCKRecorderImpl() { recorder->stop(); }
  bool Start() {
    KVLOGI(kLogTag, "start");
    if (!started.exchange(true)) recorder->start();
    return true;
  }
  void Stop() {
    KVLOGI(kLogTag, "stop");
    if (started.exchange(false)) recorder->stop();
  }

  PcmFormat format{48000, 2, 960, 32};
  std::atomic<bool> started{false};
  std::shared_ptr<SckAudioRecorder> recorder;
  std::shared_ptr<const IAudioDeviceControlPolicy> policy;
};

SCKRecorder::SCKRecorder() {
  if (SckAudioAvailable()) impl_ = std::make_unique<SCKRecorderImpl>();
}
SCKRecorder::~SCKRecorder() = default;
std::string SCKRecorder::GetName() const { return impl_ ? "SCK" : ""; }
void SCKRecorder::SetOutput(AudioOutputCallback output) {
  if (impl_) impl_->recorder->setOutput(&output);
}
void SCKRecorder::SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> policy) {
  if (impl_) impl_->policy = std::move(policy);
}
bool SCKRecorder::Init() { return impl_ != nullptr; }
PcmFormat SCKRecorder::GetPcmFormat() const { return impl_ ? impl_->format : PcmFormat{}; }
bool SCKRecorder::Start() { return impl_ ? impl_->Start() : false; }
void SCKRecorder::Stop() {
  if (impl_) impl_->Stop();
}

std::string SCKRecorder::Builder::GetName() const { return "SCK"; }
int32_t SCKRecorder::Builder::GetPriority() const { return SckAudioAvailable() ? 65 : 0; }
std::unique_ptr<IAudioRecorder> SCKRecorder::Builder::Build() {
  auto r = std::make_unique<SCKRecorder>();
  if (!r->Init()) {
    KVLOGI(kLogTag, "Fail to create {} recorder", r->GetName());
    return nullptr;
  }
  return r;
}

}  // namespace audiosource

#include "ultrasound/ultra_receiver.h"

#include <climits>

#include "kvlog/log_fmt.h"
#include "ultrasound/tag.h"

namespace ultrasound {

namespace {
constexpr int64_t kMaxFeedMicros = 10000;
}  // namespace

UltraReceiver::UltraReceiver(const std::string& config) {
  KVLOGI(kTag, "");
  capturer_ = std::make_unique<MacOSAudioCapturer>();
  demodulator_ = CreateDemodulator(config);
  capturer_->SetHandler([this](const short* samples, unsigned long count) { OnAudio(samples, count); });
}

UltraReceiver::~UltraReceiver() {
  KVLOGI(kTag, "");
  capturer_.reset();
  demodulator_.reset();
}

void UltraReceiver::SetStatusCallback(std::unique_ptr<StatusCallback>&& callback) {
  capturer_->SetStatusCallback(std::move(callback));
}

void UltraReceiver::Init() {
  KVLOGI(kTag, "");
  capturer_->Init();
}

void UltraReceiver::Start() {
  KVLOGI(kTag, "");
  capturer_->Start();
}

void UltraReceiver::Stop() {
  KVLOGI(kTag, "");
  capturer_->Stop();
}

void UltraReceiver::OnAudio(const short* samples, unsigned long count) {
  if (!demodulator_) {
    WarnNoDemodulator();
    return;
  }
  // Blocks larger than an int are fed in parts.
  while (count > 0) {
    int part = count > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    auto begin = clock_();
    demodulator_->Feed(samples, part);
    auto end = clock_();
    int64_t used = std::chrono::duration_cast<std::chrono::microseconds>(end - begin).count();
    if (used > kMaxFeedMicros) KVLOGW(kTag, "use time({}μs) > 10ms!", used);
    samples += part;
    count -= static_cast<unsigned long>(part);
  }
}

void UltraReceiver::WarnNoDemodulator() {
  if (!warned_.exchange(true)) KVLOGW(kTag, "no demodulator: results and audio are ignored");
}

}  // namespace ultrasound

#include "AudioSource/recorder/virtual_driver/virtual_driver_recorder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "AudioSource/device/macos/device_id.h"
#include "AudioSource/recorder/virtual_driver/tp_circular_buffer.h"
#include "kvlog/log_fmt.h"
#include "platform/audio/audio_hal.h"
#include "platform/read_source.h"
#include "platform/serial_queue.h"

namespace audiosource {
namespace {

std::atomic<uint16_t> gReceivePort{0};
std::atomic<uint32_t> gPacketCount{0};

constexpr uint32_t kRingLength = 0x8000;
constexpr int kReceiveBufferSize = 0xFFFF;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct VirtualDriverRecorder::Run {
  int fd = -1;
  uint32_t packet_size = 0;
  TPCircularBuffer ring{};
};

std::string VirtualDriverRecorder::Builder::GetName() const { return "VirtualDriver"; }
int32_t VirtualDriverRecorder::Builder::GetPriority() const { return 80; }

std::unique_ptr<IAudioRecorder> VirtualDriverRecorder::Builder::Build() {
  auto recorder = std::make_unique<VirtualDriverRecorder>();
  if (recorder->Init()) return recorder;
  KVLOGI("AUDIO_SOURCE", "Fail to create {} recorder", recorder->GetName());
  return nullptr;
}

VirtualDriverRecorder::VirtualDriverRecorder(double clear_after_seconds)
    : clear_after_(clear_after_seconds), queue_(std::make_shared<platform::SerialQueue>("com.zentor.audio_io")) {}

VirtualDriverRecorder::~VirtualDriverRecorder() {
  if (source_) {
    source_->Cancel();
    source_.reset();
  }
  // Waits for a handler in progress and the cancel handler.
  queue_->Sync([] {});
}

std::string VirtualDriverRecorder::GetName() const { return "VirtualDriver"; }

void VirtualDriverRecorder::SetOutput(AudioOutputCallback output) {
  // The handlers read the callback on the queue.
  auto holder = std::make_shared<AudioOutputCallback>(std::move(output));
  auto assign = [this, holder] { output_ = std::move(*holder); };
  if (queue_->IsCurrent()) {
    queue_->Async(assign);
  } else {
    queue_->Sync(assign);
  }
}

void VirtualDriverRecorder::SetAudioDevicePolicy(std::shared_ptr<const IAudioDeviceControlPolicy> policy) {
  policy_ = std::move(policy);
}

bool VirtualDriverRecorder::Init() { return true; }

PcmFormat VirtualDriverRecorder::GetPcmFormat() const { return format_; }

uint16_t VirtualDriverRecorder::GetRecordPort() { return gReceivePort.load(); }

bool VirtualDriverRecorder::Start() {
  if (started_) return true;
  started_ = true;
  KVLOGI("AUDIO_SOURCE", "Start audio recorder");

  // A failed step leaves the recorder stopped with nothing open.
  auto fail = [this](int fd) {
    if (fd >= 0) close(fd);
    started_ = false;
    return false;
  };

  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    KVLOGE("AUDIO_SOURCE", "Error setting socket opts: {}", std::strerror(errno));
    return fail(fd);
  }
  int flags = fcntl(fd, F_GETFL, 0);
  int rcvbuf = kReceiveBufferSize;
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof(rcvbuf)) < 0) {
    KVLOGE("AUDIO_SOURCE", "Error setting socket opts: {}", std::strerror(errno));
    return fail(fd);
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0) {
    KVLOGI("AUDIO_SOURCE", "Error binding socket: {}", std::strerror(errno));
    return fail(fd);
  }
  socklen_t len = sizeof(addr);
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) < 0) {
    KVLOGI("AUDIO_SOURCE", "Error binding socket: {}", std::strerror(errno));
    return fail(fd);
  }
  const uint16_t port = ntohs(addr.sin_port);
  gReceivePort.store(port);
  KVLOGI("AUDIO_SOURCE", "Audio virtual driver port = {}", port);

  const std::string id = policy_ ? policy_->GetId() : std::string();
  if (auto device = ParseDeviceId(id)) {
    auto hal = platform::CurrentAudioHal();
    const double rate = format_.sampleRate;
    hal->SetPropertyData(*device, {platform::audio_selector::kNominalSampleRate, platform::audio_scope::kGlobal, 0},
                         0, nullptr, sizeof(rate), &rate);
    const int32_t port_value = port;
    hal->SetPropertyData(*device, {platform::audio_selector::kPort, platform::audio_scope::kGlobal, 0}, 0, nullptr,
                         sizeof(port_value), &port_value);
  }

  auto run = std::make_shared<Run>();
  run->fd = fd;
  run->packet_size = format_.samplesPerPacket * 8;
  if (!TPCircularBufferInit(&run->ring, kRingLength)) return fail(fd);

  source_ = std::make_unique<platform::ReadSource>(fd, queue_);
  source_->SetEventHandler([this, run] { OnReadable(*run); });
  source_->SetCancelHandler([run] {
    TPCircularBufferCleanup(&run->ring);
    close(run->fd);
    run->fd = -1;
  });
  source_->Resume();
  return true;
}

void VirtualDriverRecorder::Stop() {
  if (!started_) return;
  source_->Cancel();
  source_.reset();
  started_ = false;
}

void VirtualDriverRecorder::OnReadable(Run& run) {
  if (Now() - last_receive_time_ > clear_after_) {
    TPCircularBufferClear(&run.ring);
    KVLOGI("AUDIO_SOURCE", "clear");
  }
  uint32_t space = 0;
  void* head = TPCircularBufferHead(&run.ring, &space);
  if (head) {
    ssize_t n = recv(run.fd, head, space, 0);
    if (n > 0) TPCircularBufferProduce(&run.ring, static_cast<uint32_t>(n));
  } else {
    // No room: the datagram is dropped so the source does not spin.
    uint8_t scratch;
    (void)!recv(run.fd, &scratch, sizeof(scratch), 0);
  }
  uint32_t stored = 0;
  void* tail = TPCircularBufferTail(&run.ring, &stored);
  while (tail && stored >= run.packet_size) {
    if (++gPacketCount % 500 == 0) KVLOGI("AUDIO_SOURCE", "send pcm 500 packets");
    if (output_) output_(static_cast<const uint8_t*>(tail), run.packet_size);
    TPCircularBufferConsume(&run.ring, run.packet_size);
    tail = TPCircularBufferTail(&run.ring, &stored);
  }
  last_receive_time_ = Now();
}

}  // namespace audiosource

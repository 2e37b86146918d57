#include "platform/audio/pulse_stream_audio.h"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "kvlog/log_fmt.h"
#include "platform/audio/pulse_connection.h"
#include "platform/capture/stream_capture.h"
#include "platform/log_tag.h"
#include "platform/serial_queue.h"

namespace platform {

namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kChannels = 2;

// ---- waiting for one answer ----

using Answer = PulseAnswer;

void DefaultSinkAnswer(pa_context*, const pa_server_info* info, void* data) {
  auto* a = static_cast<Answer*>(data);
  if (info && info->default_sink_name) a->text = info->default_sink_name;
  a->success = info != nullptr;
  a->connection->Signal();
}

void SinkIndexAnswer(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* a = static_cast<Answer*>(data);
  if (info) {
    a->index = info->index;
    a->success = true;
  }
  if (eol) a->connection->Signal();
}

struct SinkInput {
  uint32_t index;
  uint32_t sink;
  uint32_t client;
  long pid;  // -1 when unknown
};

SinkInput Describe(const pa_sink_input_info* info) {
  long pid = -1;
  if (const char* p = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end && *end == '\0' && v > 0) pid = v;
  }
  return SinkInput{info->index, info->sink, info->client, pid};
}

struct SinkInputList {
  explicit SinkInputList(PulseConnection* c) : connection(c) {}
  PulseConnection* connection = nullptr;
  std::vector<SinkInput> inputs;
};

void SinkInputListAnswer(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
  auto* l = static_cast<SinkInputList*>(data);
  if (info) l->inputs.push_back(Describe(info));
  if (eol) l->connection->Signal();
}

// ---- the router: the capture sink, its loopback and the moved streams ----

class PulseRouter {
 public:
  static std::shared_ptr<PulseRouter> Acquire(bool exclude_own);
  ~PulseRouter() { Teardown(); }

  PulseConnection& connection() { return *connection_; }
  std::string monitor() const { return null_name_ + ".monitor"; }

 private:
  explicit PulseRouter(bool exclude_own) : exclude_own_(exclude_own) {}
  bool Setup();
  void Teardown();
  // Loop thread or under the lock.
  bool Qualifies(const SinkInput& input) const;
  void MoveIn(const SinkInput& input);
  void OnEvent(int event, uint32_t index);
  static void NewInputAnswer(pa_context*, const pa_sink_input_info* info, int eol, void* data);

  std::unique_ptr<PulseConnection> connection_;
  const bool exclude_own_;
  std::string user_sink_;
  std::string null_name_;
  uint32_t null_module_ = PA_INVALID_INDEX;
  uint32_t loopback_module_ = PA_INVALID_INDEX;
  uint32_t null_sink_ = PA_INVALID_INDEX;
  std::map<uint32_t, uint32_t> moved_;  // sink input -> the sink it came from
  bool closing_ = false;
};

// Making and ending routers is serialised, so a new router never sees the
// streams of one that is still putting them back.
// Recursive: a router that fails to set up ends inside Acquire.
std::recursive_mutex g_router_mutex;
std::weak_ptr<PulseRouter> g_router;

std::shared_ptr<PulseRouter> PulseRouter::Acquire(bool exclude_own) {
  std::lock_guard<std::recursive_mutex> lock(g_router_mutex);
  if (auto router = g_router.lock()) {
    if (router->exclude_own_ != exclude_own)
      KVLOGW(kLogTag, "stream audio: a running capture decides whether this process's audio is left out");
    return router;
  }
  std::shared_ptr<PulseRouter> router(new PulseRouter(exclude_own), [](PulseRouter* r) {
    std::lock_guard<std::recursive_mutex> lock(g_router_mutex);
    delete r;
  });
  if (!router->Setup()) return nullptr;
  g_router = router;
  return router;
}

bool PulseRouter::Qualifies(const SinkInput& input) const {
  if (input.client == PA_INVALID_INDEX) return false;  // a module's stream, e.g. our loopback
  if (input.sink == null_sink_) return false;
  if (exclude_own_ && input.pid == static_cast<long>(getpid())) return false;
  return true;
}

void PulseRouter::MoveIn(const SinkInput& input) {
  moved_[input.index] = input.sink;
  KVLOGD(kLogTag, "stream audio: sink input {} moves from sink {} to the capture sink", input.index, input.sink);
  if (pa_operation* o =
          pa_context_move_sink_input_by_index(connection_->context(), input.index, null_sink_, nullptr, nullptr))
    pa_operation_unref(o);
}

void PulseRouter::NewInputAnswer(pa_context*, const pa_sink_input_info* info, int, void* data) {
  auto* self = static_cast<PulseRouter*>(data);
  if (!info || self->closing_) return;
  SinkInput input = Describe(info);
  if (self->Qualifies(input) && !self->moved_.count(input.index)) self->MoveIn(input);
}

void PulseRouter::OnEvent(int event, uint32_t index) {
  if (closing_ || (event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT) return;
  switch (event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) {
    case PA_SUBSCRIPTION_EVENT_NEW:
      if (pa_operation* o = pa_context_get_sink_input_info(connection_->context(), index, NewInputAnswer, this))
        pa_operation_unref(o);
      break;
    case PA_SUBSCRIPTION_EVENT_REMOVE:
      moved_.erase(index);
      break;
    default:
      break;
  }
}

bool PulseRouter::Setup() {
  connection_ = PulseConnection::Connect("stream capture");
  if (!connection_) return false;
  static std::atomic<int> serial{0};
  null_name_ = "kv_stream_capture_" + std::to_string(getpid()) + "_" + std::to_string(serial.fetch_add(1));
  PulseLock lock(*connection_);
  pa_context* ctx = connection_->context();
  Answer server{connection_.get()};
  if (!connection_->Wait(pa_context_get_server_info(ctx, DefaultSinkAnswer, &server)) || server.text.empty()) {
    KVLOGE(kLogTag, "stream audio: the server has no default sink");
    return false;
  }
  user_sink_ = server.text;

  Answer null{connection_.get()};
  const std::string null_args = "sink_name=" + null_name_ +
                                " rate=48000 channels=2 format=float32le"
                                " sink_properties=device.description=KvStreamCapture";
  if (!connection_->Wait(pa_context_load_module(ctx, "module-null-sink", null_args.c_str(), PulseIndexAnswer, &null)) ||
      !null.success) {
    KVLOGE(kLogTag, "stream audio: cannot load the capture sink: {}", connection_->LastError());
    return false;
  }
  null_module_ = null.index;
  Answer sink{connection_.get()};
  connection_->Wait(pa_context_get_sink_info_by_name(ctx, null_name_.c_str(), SinkIndexAnswer, &sink));
  if (!sink.success) {
    KVLOGE(kLogTag, "stream audio: the capture sink did not appear");
    return false;
  }
  null_sink_ = sink.index;

  // What the other clients play still reaches the user's sink.
  Answer loop{connection_.get()};
  const std::string loop_args = "source=" + monitor() + " sink=" + user_sink_ +
                                " source_dont_move=true sink_dont_move=true latency_msec=20";
  if (!connection_->Wait(pa_context_load_module(ctx, "module-loopback", loop_args.c_str(), PulseIndexAnswer, &loop)) ||
      !loop.success) {
    KVLOGE(kLogTag, "stream audio: cannot load the loopback: {}", connection_->LastError());
    return false;
  }
  loopback_module_ = loop.index;
  // A new null sink renders its first block at its largest latency (2 s)
  // before anyone asks for less, and records would start only after it. A
  // suspend and resume restarts its clock at the loopback's latency.
  for (int suspend : {1, 0}) {
    Answer done{connection_.get()};
    connection_->Wait(pa_context_suspend_sink_by_index(ctx, null_sink_, suspend, PulseSuccessAnswer, &done));
  }

  // A new sink may have become the default one; the user's stays it.
  Answer now{connection_.get()};
  connection_->Wait(pa_context_get_server_info(ctx, DefaultSinkAnswer, &now));
  if (now.text != user_sink_) {
    Answer set{connection_.get()};
    connection_->Wait(pa_context_set_default_sink(ctx, user_sink_.c_str(), PulseSuccessAnswer, &set));
  }

  connection_->OnEvent([this](int event, uint32_t index) { OnEvent(event, index); });
  Answer subscribed{connection_.get()};
  connection_->Wait(pa_context_subscribe(ctx, PA_SUBSCRIPTION_MASK_SINK_INPUT, PulseSuccessAnswer, &subscribed));
  SinkInputList list{connection_.get()};
  connection_->Wait(pa_context_get_sink_input_info_list(ctx, SinkInputListAnswer, &list));
  for (const auto& input : list.inputs) {
    if (Qualifies(input) && !moved_.count(input.index)) MoveIn(input);
  }
  KVLOGI(kLogTag, "stream audio: capturing {} (played on to {}), {} streams moved", monitor(), user_sink_,
         moved_.size());
  return true;
}

void PulseRouter::Teardown() {
  if (!connection_) return;
  {
    PulseLock lock(*connection_);
    closing_ = true;
    pa_context* ctx = connection_->context();
    if (connection_->Good()) {
      Answer unsubscribed{connection_.get()};
      connection_->Wait(pa_context_subscribe(ctx, PA_SUBSCRIPTION_MASK_NULL, PulseSuccessAnswer, &unsubscribed));
      SinkInputList list{connection_.get()};
      connection_->Wait(pa_context_get_sink_input_info_list(ctx, SinkInputListAnswer, &list));
      for (const auto& input : list.inputs) {
        if (null_sink_ == PA_INVALID_INDEX || input.sink != null_sink_) continue;
        auto it = moved_.find(input.index);
        Answer back{connection_.get()};
        if (it != moved_.end()) {
          connection_->Wait(pa_context_move_sink_input_by_index(ctx, input.index, it->second, PulseSuccessAnswer, &back));
        }
        if (!back.success) {  // its sink is gone, or it came here on its own
          connection_->Wait(
              pa_context_move_sink_input_by_name(ctx, input.index, user_sink_.c_str(), PulseSuccessAnswer, &back));
        }
        if (!back.success) KVLOGW(kLogTag, "stream audio: sink input {} could not be moved back", input.index);
      }
      for (uint32_t module : {loopback_module_, null_module_}) {
        if (module == PA_INVALID_INDEX) continue;
        Answer unloaded{connection_.get()};
        connection_->Wait(pa_context_unload_module(ctx, module, PulseSuccessAnswer, &unloaded));
        if (!unloaded.success) KVLOGW(kLogTag, "stream audio: module {} could not be unloaded", module);
      }
    }
    connection_->OnEvent(nullptr);
  }
  KVLOGI(kLogTag, "stream audio: {} released, {} streams moved back", null_name_, moved_.size());
  connection_.reset();
}

// ---- one capture: a record stream on the router's monitor ----

class PulseCapture : public StreamAudioCapture {
 public:
  PulseCapture(std::shared_ptr<PulseRouter> router, StreamAudio::Sink sink)
      : router_(std::move(router)),
        sink_(std::make_shared<StreamAudio::Sink>(std::move(sink))),
        queue_(std::make_unique<SerialQueue>("StreamAudioPulse")) {}

  ~PulseCapture() override {
    if (stream_) {
      PulseLock lock(router_->connection());
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    // Runs the records already queued, then no sink call follows.
    queue_.reset();
    router_.reset();
  }

  bool Start() {
    PulseConnection& c = router_->connection();
    PulseLock lock(c);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
    stream_ = pa_stream_new(c.context(), "stream capture", &spec, nullptr);
    if (!stream_) return false;
    pa_stream_set_state_callback(stream_, StateChanged, this);
    pa_stream_set_read_callback(stream_, Readable, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = kStreamAudioFragmentBytes;
    const std::string monitor = router_->monitor();
    if (pa_stream_connect_record(stream_, monitor.c_str(), &attr,
                                 static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE)) <
        0) {
      KVLOGE(kLogTag, "stream audio: cannot record {}: {}", monitor, c.LastError());
      return false;
    }
    pa_stream_state_t state;
    while ((state = pa_stream_get_state(stream_)) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(c.loop());
    if (state != PA_STREAM_READY) {
      KVLOGE(kLogTag, "stream audio: cannot record {}: {}", monitor, c.LastError());
      return false;
    }
    if (const pa_buffer_attr* got = pa_stream_get_buffer_attr(stream_)) fragment_ = got->fragsize;
    KVLOGI(kLogTag, "stream audio: recording {} in fragments of {} bytes", monitor, fragment_.load());
    return true;
  }

  uint32_t FragmentBytes() const override { return fragment_.load(); }

 private:
  static void StateChanged(pa_stream* stream, void* self) {
    auto* capture = static_cast<PulseCapture*>(self);
    capture->router_->connection().Signal();
    if (pa_stream_get_state(stream) == PA_STREAM_FAILED) KVLOGW(kLogTag, "stream audio: the record stream failed");
  }

  static void Readable(pa_stream* stream, size_t, void* self) {
    auto* capture = static_cast<PulseCapture*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0) {
      if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
      if (data) capture->Deliver(static_cast<const float*>(data), bytes / (kChannels * sizeof(float)));
      pa_stream_drop(stream);
    }
  }

  // Cuts interleaved frames into planar records of at most one fragment.
  void Deliver(const float* samples, size_t frames) {
    while (frames > 0) {
      const uint32_t n = static_cast<uint32_t>(std::min<size_t>(frames, kStreamAudioFragmentFrames));
      auto buffer = std::make_shared<AudioSampleBuffer>();
      buffer->frames = n;
      buffer->format = AudioFormatDescription{double(kRate), kChannels, 32};
      buffer->planes.assign(kChannels, std::vector<float>(n));
      for (uint32_t f = 0; f < n; ++f) {
        for (uint32_t ch = 0; ch < kChannels; ++ch) buffer->planes[ch][f] = samples[f * kChannels + ch];
      }
      samples += size_t{n} * kChannels;
      frames -= n;
      std::shared_ptr<const AudioSampleBuffer> record = std::move(buffer);
      auto sink = sink_;
      queue_->Async([sink, record] {
        if (*sink) (*sink)(record);
      });
    }
  }

  std::shared_ptr<PulseRouter> router_;
  std::shared_ptr<StreamAudio::Sink> sink_;
  std::unique_ptr<SerialQueue> queue_;
  pa_stream* stream_ = nullptr;
  std::atomic<uint32_t> fragment_{0};
};

class PulseStreamAudio : public StreamAudio {
 public:
  std::string Name() const override { return "PULSEAUDIO"; }
  std::unique_ptr<StreamAudioCapture> Start(bool exclude_own_audio, Sink sink) override {
    auto router = PulseRouter::Acquire(exclude_own_audio);
    if (!router) {
      KVLOGE(kLogTag, "stream audio: no PulseAudio capture");
      return nullptr;
    }
    auto capture = std::make_unique<PulseCapture>(std::move(router), std::move(sink));
    if (!capture->Start()) return nullptr;
    return capture;
  }
};

}  // namespace

std::shared_ptr<StreamAudio> MakePulseStreamAudio() {
  if (!PulseServerAnswers()) return nullptr;
  return std::make_shared<PulseStreamAudio>();
}

}  // namespace platform

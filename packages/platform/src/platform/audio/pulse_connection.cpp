#include "platform/audio/pulse_connection.h"

#include <pulse/pulseaudio.h>

#include <atomic>

#include "kvlog/log_fmt.h"
#include "platform/log_tag.h"

namespace platform {

namespace {

std::atomic<int64_t> g_default_limit_ms{2000};

struct Deadline {
  bool passed = false;
  pa_threaded_mainloop* loop = nullptr;
};

void DeadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
  auto* d = static_cast<Deadline*>(data);
  d->passed = true;
  pa_threaded_mainloop_signal(d->loop, 0);
}

void EventCallback(pa_context*, pa_subscription_event_type_t event, uint32_t index, void* self) {
  static_cast<PulseConnection*>(self)->DispatchEvent(static_cast<int>(event), index);
}
}  // namespace

std::chrono::milliseconds PulseConnection::DefaultLimit() {
  return std::chrono::milliseconds(g_default_limit_ms.load());
}

std::chrono::milliseconds PulseConnection::SetDefaultLimit(std::chrono::milliseconds limit) {
  return std::chrono::milliseconds(g_default_limit_ms.exchange(limit.count()));
}

std::unique_ptr<PulseConnection> PulseConnection::Connect(const std::string& client_name,
                                                          std::chrono::milliseconds limit) {
  std::unique_ptr<PulseConnection> c(new PulseConnection);
  c->loop_ = pa_threaded_mainloop_new();
  if (!c->loop_) return nullptr;
  pa_proplist* props = pa_proplist_new();
  pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, client_name.c_str());
  c->context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(c->loop_), client_name.c_str(), props);
  pa_proplist_free(props);
  if (!c->context_) return nullptr;
  pa_context_set_state_callback(c->context_, &PulseConnection::StateCallback, c.get());
  pa_context_set_subscribe_callback(c->context_, EventCallback, c.get());
  if (pa_threaded_mainloop_start(c->loop_) < 0) return nullptr;

  PulseLock lock(*c);
  if (pa_context_connect(c->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    KVLOGD(kLogTag, "no PulseAudio server: {}", pa_strerror(pa_context_errno(c->context_)));
    return nullptr;
  }
  Deadline deadline;
  deadline.loop = c->loop_;
  pa_time_event* timer = pa_context_rttime_new(
      c->context_, pa_rtclock_now() + static_cast<pa_usec_t>(limit.count()) * PA_USEC_PER_MSEC, DeadlinePassed,
      &deadline);
  pa_context_state_t state;
  while ((state = pa_context_get_state(c->context_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) &&
         !deadline.passed) {
    pa_threaded_mainloop_wait(c->loop_);
  }
  if (timer) pa_threaded_mainloop_get_api(c->loop_)->time_free(timer);
  if (state != PA_CONTEXT_READY) {
    KVLOGD(kLogTag, "no PulseAudio server: {}",
           deadline.passed ? "time-out" : pa_strerror(pa_context_errno(c->context_)));
    return nullptr;
  }
  return c;
}

PulseConnection::~PulseConnection() {
  if (loop_) pa_threaded_mainloop_stop(loop_);
  if (context_) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_) pa_threaded_mainloop_free(loop_);
}

bool PulseConnection::Good() const { return pa_context_get_state(context_) == PA_CONTEXT_READY; }

bool PulseConnection::Wait(pa_operation* operation) {
  if (!operation) return false;
  pa_operation_state_t state;
  while ((state = pa_operation_get_state(operation)) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop_);
  pa_operation_unref(operation);
  return state == PA_OPERATION_DONE;
}

void PulseConnection::Signal() { pa_threaded_mainloop_signal(loop_, 0); }

void PulseConnection::OnEvent(std::function<void(int event, uint32_t index)> handler) {
  on_event_ = std::move(handler);
}

std::string PulseConnection::LastError() const { return pa_strerror(pa_context_errno(context_)); }

bool PulseConnection::InLoopThread() const { return pa_threaded_mainloop_in_thread(loop_) != 0; }

void PulseConnection::StateCallback(pa_context*, void* self) {
  static_cast<PulseConnection*>(self)->Signal();
}

void PulseConnection::DispatchEvent(int event, uint32_t index) {
  if (on_event_) on_event_(event, index);
}

PulseLock::PulseLock(const PulseConnection& connection) : loop_(connection.loop()) { pa_threaded_mainloop_lock(loop_); }

PulseLock::~PulseLock() { pa_threaded_mainloop_unlock(loop_); }

bool PulseServerAnswers() { return PulseConnection::Connect("probe") != nullptr; }

void PulseSuccessAnswer(pa_context*, int success, void* answer) {
  auto* a = static_cast<PulseAnswer*>(answer);
  a->success = success != 0;
  a->connection->Signal();
}

void PulseIndexAnswer(pa_context*, uint32_t index, void* answer) {
  auto* a = static_cast<PulseAnswer*>(answer);
  a->index = index;
  a->success = index != PA_INVALID_INDEX;
  a->connection->Signal();
}

}  // namespace platform

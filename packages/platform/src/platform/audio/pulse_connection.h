// One connection to a PulseAudio server on a threaded main loop of its own,
// shared by the PulseAudio back ends. Never spawns a server. Callbacks run
// on the loop's thread with the loop locked; other threads take the lock
// (PulseLock) before they touch the context.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

namespace platform {

class PulseConnection {
 public:
  // Null when no server answers within the limit.
  static std::unique_ptr<PulseConnection> Connect(const std::string& client_name,
                                                  std::chrono::milliseconds limit = DefaultLimit());
  // Connect's limit when none is given: 2 s unless set. Returns the old one.
  static std::chrono::milliseconds DefaultLimit();
  static std::chrono::milliseconds SetDefaultLimit(std::chrono::milliseconds limit);
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_threaded_mainloop* loop() const { return loop_; }
  pa_context* context() const { return context_; }
  // Under the lock: the context is still connected.
  bool Good() const;
  // Under the lock: waits until the operation has finished and releases it;
  // false for no operation, or one cancelled by a lost connection.
  bool Wait(pa_operation* operation);
  // Wakes the waiters (from callbacks).
  void Signal();
  // Runs on the loop's thread for each subscribed event (facility|type, index).
  void OnEvent(std::function<void(int event, uint32_t index)> handler);
  // From the loop: hands a subscribed event to the handler.
  void DispatchEvent(int event, uint32_t index);
  // Under the lock: the last error's text.
  std::string LastError() const;
  // True on the loop's own thread.
  bool InLoopThread() const;

 private:
  PulseConnection() = default;
  static void StateCallback(pa_context* context, void* self);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  std::function<void(int, uint32_t)> on_event_;
};

// Holds the loop's lock of a connection while it lives.
class PulseLock {
 public:
  explicit PulseLock(const PulseConnection& connection);
  ~PulseLock();
  PulseLock(const PulseLock&) = delete;
  PulseLock& operator=(const PulseLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

// One answer awaited with PulseConnection::Wait: whether it succeeded, an
// index (UINT32_MAX, the invalid index, when none), a text.
struct PulseAnswer {
  explicit PulseAnswer(PulseConnection* c) : connection(c) {}
  PulseConnection* connection;
  bool success = false;
  uint32_t index = UINT32_MAX;
  std::string text;
};
// Callbacks filling a PulseAnswer and waking its waiter.
void PulseSuccessAnswer(pa_context* context, int success, void* answer);
void PulseIndexAnswer(pa_context* context, uint32_t index, void* answer);

// A server answers (a short connection attempt, no spawn).
bool PulseServerAnswers();

}  // namespace platform

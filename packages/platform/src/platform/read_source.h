// A read source on a file descriptor, in place of a libdispatch read source:
// while the descriptor is readable the event handler is queued on the target
// queue, one run at a time. Cancel stops further events and queues the cancel
// handler, after which the descriptor may be closed (by that handler). The
// source starts suspended until Resume. Handlers are released after the
// cancel handler has run.
#pragma once

#include <functional>
#include <memory>

#include "platform/serial_queue.h"

namespace platform {

class ReadSource {
 public:
  ReadSource(int fd, std::shared_ptr<SerialQueue> queue);
  // Cancels.
  ~ReadSource();
  ReadSource(const ReadSource&) = delete;
  ReadSource& operator=(const ReadSource&) = delete;

  // Set before Resume.
  void SetEventHandler(std::function<void()> handler);
  void SetCancelHandler(std::function<void()> handler);
  void Resume();
  void Cancel();
  bool IsCancelled() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform

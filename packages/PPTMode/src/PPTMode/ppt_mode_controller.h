// Presentation mode towards one receiver: a TCP connection speaking X5 or X3,
// the presenting state the slide-show monitor detects, heartbeats, and the
// panel's page commands turned into key presses.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PPTMode/ppt_mode_settings.h"

namespace platform {
class PointerEvents;
}  // namespace platform

namespace ppt {

class IProtocol;
class PPTModeMonitor;
class PPTEventHandler;

class PPTModeController {
 public:
  // Settings from the process-wide record, the process-wide key posting.
  explicit PPTModeController(const std::string& address);
  PPTModeController(const std::string& address, const PPTModeSettings& settings,
                    std::shared_ptr<platform::PointerEvents> events = nullptr);
  ~PPTModeController();
  PPTModeController(const PPTModeController&) = delete;
  PPTModeController& operator=(const PPTModeController&) = delete;

  void SetUUID(const std::string& uuid);
  // Port 0 tries the X5 then the X3 port lists; another port only itself, with X5.
  void StartRun(uint16_t port);
  // Returns once the worker, heartbeat and monitor threads have ended.
  void StopRun();
  void SendPPTModeToServer(bool presenting);
  bool ConnectToServer(uint16_t port);

 private:
  void Worker(uint16_t port);
  void Heartbeat();
  void ReceiveLoop();
  void HandleMessage(const std::vector<uint8_t>& message);
  // Connects without a time-out of its own; StopRun ends the wait.
  bool ConnectSocket(int fd, uint32_t address_be, uint16_t port);
  // Sends all bytes on the current socket; the bytes sent, or -1. Called
  // under send_mutex_.
  int64_t SendLocked(const std::vector<uint8_t>& bytes);
  // Wakes every wait of this run; cleared by the next StartRun.
  void SignalStop();
  bool StopSignalled() const;
  void CloseRunSocket();

  std::string address_;
  std::atomic<bool> x3_selected_{false};
  std::atomic<bool> x5_selected_{false};
  std::mutex mutex_;  // StartRun, StopRun
  std::future<void> worker_;
  std::future<void> heartbeat_;
  std::atomic<bool> running_{false};
  // The socket senders use; -1 once stopped or once the stream has ended.
  std::atomic<int> socket_{-1};
  std::unique_ptr<PPTModeMonitor> monitor_;
  std::shared_ptr<PPTEventHandler> event_handler_;
  std::unique_ptr<IProtocol> protocol_;

  PPTModeSettings settings_;
  // One lock over building a message and sending it: sequence numbers go out
  // in order and the socket is not replaced under a sender.
  std::mutex send_mutex_;
  // The descriptor of this run, closed only after its threads have ended.
  int run_fd_ = -1;
  int wake_fd_ = -1;  // eventfd, readable once StopRun has begun
};

}  // namespace ppt

// A relay in front of an X server that goes away for its clients at a
// chosen moment: it passes each connection's set-up both ways, then the
// given number of the client's writes after it (file descriptors passed
// along); at the next one it closes every connection and takes no more. With
// 0 writes the first connection is lost while it opens (inside
// XOpenDisplay); with kBeforeSetUpReply it goes once it read the client's
// set-up request, which the server never gets, nor the client a reply. Clients reach it as display(), an abstract
// socket of this network namespace; it reaches the server through the server's abstract socket. One thread of its own,
// ended with the relay.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace x11rig {

class CutRelay {
 public:
  static constexpr int kBeforeSetUpReply = -1;

  // `server_display` is ":N".
  explicit CutRelay(const std::string& server_display, int writes_after_set_up = 0);
  ~CutRelay();
  CutRelay(const CutRelay&) = delete;
  CutRelay& operator=(const CutRelay&) = delete;

  // ":M"; empty when no display number could be taken.
  const std::string& display() const { return display_; }
  // Connections that were open when the relay went (0 before).
  int cuts() const { return cuts_.load(); }

 private:
  void Run();

  std::string server_socket_;
  int writes_after_set_up_;
  std::string display_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<int> cuts_{0};
  std::thread thread_;
};

}  // namespace x11rig

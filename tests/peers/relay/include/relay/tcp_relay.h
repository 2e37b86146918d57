// A TCP relay on 127.0.0.1 for tests: each accepted connection is joined to a
// new connection to the target, and the test decides what happens to the
// traffic (forward, swallow, close in order, reset). A reset sets SO_LINGER 0
// before closing, so the peer sees a connection reset rather than end-of-file.
// One thread; every method may be called from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test_relay {

class TcpRelay {
 public:
  enum class Mode {
    kForward,      // copy both ways
    kSwallow,      // read both ways and discard
    kClose,        // close both sides in order (end-of-file at each end)
    kResetBoth,    // reset both sides
    kResetClient,  // reset the accepted side only; the target side stays open and is drained
  };

  // Listens on 127.0.0.1:listenPort (0: an ephemeral port). Throws when it
  // cannot listen.
  TcpRelay(const std::string& targetIp, uint16_t targetPort, uint16_t listenPort = 0);
  ~TcpRelay();
  TcpRelay(const TcpRelay&) = delete;
  TcpRelay& operator=(const TcpRelay&) = delete;

  uint16_t Port() const;

  // kForward and kSwallow last; the others act once on the open connections,
  // after which new connections are forwarded again.
  void SetMode(Mode mode);
  // Applies mode once this many more bytes have been read from the accepted
  // side; the bytes beyond that point are dropped.
  void SetModeAfter(uint64_t clientBytes, Mode mode);

  // Bytes read from the accepted side / from the target side, in total.
  uint64_t ClientBytes() const;
  uint64_t TargetBytes() const;
  // Bytes of the accepted side written to the target.
  uint64_t ForwardedToTarget() const;
  size_t Accepted() const;
  // When the last one-shot mode (close or reset) was applied; epoch if never.
  std::chrono::steady_clock::time_point LastCut() const;

  // Recording mode: every byte forwarded from now on, kept apart per
  // direction, without a limit; cutting modes still act. Off stops adding.
  enum class Direction { kToTarget, kToClient };
  void SetRecording(bool on);
  void ClearRecorded();
  std::vector<uint8_t> Recorded(Direction direction) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace test_relay

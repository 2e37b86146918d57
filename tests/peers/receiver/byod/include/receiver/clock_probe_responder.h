// The panel's clock-probe server for tests: UDP on a 127.0.0.0/8 address,
// answering every 8-byte request with t0 echoed and t1, t2 of its own clock
// (the steady clock in ms plus a settable offset). Switches make it slow,
// silent, stop after n answers or send one datagram of another size. One
// thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testpeer {

class ClockProbeResponder {
 public:
  // Binds ip:port (0: ephemeral). Throws when it cannot bind.
  explicit ClockProbeResponder(const std::string& ip = "127.0.0.1", uint16_t port = 0);
  ~ClockProbeResponder();
  ClockProbeResponder(const ClockProbeResponder&) = delete;
  ClockProbeResponder& operator=(const ClockProbeResponder&) = delete;

  std::string Ip() const;
  uint16_t Port() const;

  void SetOffset(int64_t offsetMs);
  // Waits this long after a request before stamping and answering it.
  void SetDelay(std::chrono::milliseconds delay);
  // Answers only the first n requests from now on (-1: all).
  void SetAnswerLimit(int64_t n);
  void SetSilent(bool silent);
  // The next answer goes out with this many bytes (cut or zero-padded).
  void SetNextAnswerSize(size_t size);

  size_t Requests() const;
  size_t Answers() const;
  // Where the last request came from.
  std::pair<std::string, uint16_t> LastRequester() const;
  // Sends bytes from this responder's socket.
  void SendTo(const std::vector<uint8_t>& bytes, const std::string& ip, uint16_t port);
  // A well-formed answer of this responder's clock for a given t0.
  std::vector<uint8_t> MakeAnswer(uint64_t t0) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testpeer

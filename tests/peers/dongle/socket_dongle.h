// Runs the socket requests of the dongle's socket records on host sockets,
// each descriptor's receives on a worker of its own, and answers them under
// their op ids. Host sockets stay on loopback: they bind to 127.0.0.1, and
// connect or sendto outside 127.0.0.0/8 gets result -1.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "test_dongle.h"

namespace testpeer {

class SocketDongle {
 public:
  // A scripted reaction to the next request of one command code.
  struct Step {
    enum Kind {
      kRun,      // run it normally
      kSilent,   // no answer at all
      kEmpty,    // an answer of zero bytes
      kResult,   // answer this result without running it
      kRaw,      // answer these bytes
      kHold,     // no answer until ReleaseHeld (then run)
    };
    Kind kind = kRun;
    int32_t result = 0;
    std::vector<uint8_t> raw;
  };
  struct Parsed {
    uint16_t code = 0;
    int32_t fd = 0;
    int32_t a = 0, b = 0, c = 0;  // socket: domain, type, protocol; send/recv: length, flags
    uint8_t family = 0;
    uint16_t port = 0;            // host order
    uint32_t address = 0;         // host order
    std::vector<uint8_t> data;
  };

  explicit SocketDongle(TestDongle& dongle);
  ~SocketDongle();

  // Steps for the next requests of a code, in order.
  void Script(uint16_t code, std::vector<Step> steps);
  // A step for every request of a code once the script is used up.
  void SetDefault(uint16_t code, Step step);
  void ClearDefault(uint16_t code);
  // Receives return at most this many bytes (0: no cap).
  void SetRecvCap(size_t cap);
  // Bind to these ports gets -1.
  void RefuseBindPorts(std::set<uint16_t> ports);
  // Off: requests are no longer kept (for long runs).
  void SetRecording(bool on);
  // Runs held requests now.
  void ReleaseHeld();

  static Parsed Parse(const std::vector<uint8_t>& record);
  // Requests of a code received so far (parsed).
  std::vector<Parsed> Requests(uint16_t code) const;
  size_t Count(uint16_t code) const { return Requests(code).size(); }
  // Host port of a dongle descriptor's socket (0 when unbound).
  uint16_t LocalPort(int fd) const;
  // Receives of a descriptor that are waiting on the host socket.
  int WaitingReceives() const;

  static std::vector<uint8_t> ResultAnswer(int32_t result, const std::vector<uint8_t>& tail = {});

 private:
  struct HostSocket;
  struct Job {
    uint32_t op_id;
    Parsed req;
  };

  std::optional<std::vector<uint8_t>> OnRequest(const TestDongle::Request& request);
  void Enqueue(Job job);
  void RunControl();
  void Execute(const Job& job);
  void RunReceive(const Job& job, HostSocket* s);
  std::shared_ptr<HostSocket> Find(int fd) const;
  void Abandon(int fd);
  void Reply(uint32_t op_id, const std::vector<uint8_t>& answer);

  TestDongle& dongle_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::deque<Job> control_;
  std::vector<Job> held_;
  std::map<uint16_t, std::deque<Step>> scripts_;
  std::map<uint16_t, Step> defaults_;
  std::vector<Parsed> records_;
  std::map<int, std::shared_ptr<HostSocket>> sockets_;
  std::set<uint16_t> refused_ports_;
  size_t recv_cap_ = 0;
  bool recording_ = true;
  int next_fd_ = 3;
  int waiting_ = 0;
  std::thread control_thread_;
};

}  // namespace testpeer

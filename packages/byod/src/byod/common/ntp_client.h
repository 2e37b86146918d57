// Clock-offset probe: an NTP-like exchange over UDP with the panel's probe
// servers. A probe phase of 20 rounds picks the server with the lowest mean
// round trip; a loop phase then asks that server once a minute and
// publishes the offset (panel clock minus local steady clock, ms).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "byod/common/steady_clock.h"

namespace vexa {
namespace v1 {
class IUdpSocket;
}  // namespace v1

namespace byod {

// The answer: t0 echoed, t1 and t2 of the panel's clock; 64-bit big-endian each.
struct NtpRespPacket {
  uint64_t t0 = 0;
  uint64_t t1 = 0;
  uint64_t t2 = 0;
};
static_assert(sizeof(NtpRespPacket) == 24, "three 64-bit fields");

// Waits of the probe; the defaults are the production values.
struct NtpTimings {
  std::chrono::milliseconds roundInterval{10};
  std::chrono::milliseconds probeTimeout{700};
  std::chrono::milliseconds loopInterval{60000};
};

class NtpClient {
 public:
  static constexpr int32_t kProbeRounds = 20;
  static constexpr size_t kMinSamples = 10;
  static constexpr size_t kRecvBufferSize = 1500;

  using ProbeTable = std::map<std::string, std::vector<int32_t>>;

  explicit NtpClient(NtpTimings timings = {});
  ~NtpClient();
  NtpClient(const NtpClient&) = delete;
  NtpClient& operator=(const NtpClient&) = delete;

  void SetServerEndpoint(const std::vector<std::string>& ips, uint16_t port);
  void Run();
  std::shared_ptr<std::atomic<int32_t>> GetTimeOffset() const { return offset_; }

  // Round trip and offset of one exchange, 64-bit wrap-around arithmetic cut
  // to 32 bits; the halving rounds toward minus infinity.
  static void Measure(uint64_t t0, uint64_t t1, uint64_t t2, uint64_t t3, int32_t* rtt, int32_t* offset);
  // The address with the lowest mean of at least kMinSamples samples; the
  // first in text order on equal means; "" when none qualifies.
  static std::string ChooseTheBest(const ProbeTable& table);

  // Handles one datagram as if it had arrived from the sender, on the probe
  // thread, and waits for it. For tests and fuzzing.
  void InjectDatagram(const std::vector<uint8_t>& bytes, const std::string& address, uint16_t port);

 private:
  void DoRecv();
  void OnRecv(const std::error_code& ec, size_t bytes, const std::string& address, uint16_t port);
  void OnDatagram(const std::vector<uint8_t>& bytes, size_t size, const std::string& address, uint16_t port);
  void HandleData(const uint8_t* data, const std::string& address, uint16_t port);
  void DoRequest(const std::string& address, uint16_t port);
  void RequestProbe(int32_t left);
  void RequestLoop(const std::string& address, uint16_t port);
  void EndProbe();
  bool Accepts(const std::string& address, uint16_t port) const;

  NtpTimings timings_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::thread thread_;
  asio::steady_timer timer_;
  uint16_t port_ = 0;
  std::vector<std::string> server_ips_;
  std::unique_ptr<ProbeTable> table_;  // probe thread, probe phase only
  std::string chosen_;                 // probe thread, loop phase
  bool looping_ = false;               // probe thread
  std::unique_ptr<vexa::v1::IUdpSocket> socket_;
  std::shared_ptr<std::vector<uint8_t>> buffer_;
  std::shared_ptr<std::atomic<int32_t>> offset_;
  std::atomic<int64_t> lastIgnoredLog_{0};
};

}  // namespace byod
}  // namespace vexa

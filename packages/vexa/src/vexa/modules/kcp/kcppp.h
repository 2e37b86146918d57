// One end of a KCP conversation driven by an asio io_context: fixed
// configuration (stream mode, nodelay, 10 ms clock, fast resend 2, no
// congestion window), clock from a steady timer, std::function callbacks.
// Every call and callback runs on the io_context's thread.
#pragma once

#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kvlog/log.h"
#include "vexa/executor/life.h"
#include "vexa/modules/kcp/ikcp.h"

namespace vexa {

class Kcppp : public v1::Life, public kvlog::Throttler<3> {
 public:
  static constexpr int kMtu = 1400;
  static constexpr int kInterval = 10;
  static constexpr uint32_t kBusyBytes = 90000;

  Kcppp(asio::io_context& io, uint32_t conv);
  ~Kcppp() override;
  Kcppp(const Kcppp&) = delete;
  Kcppp& operator=(const Kcppp&) = delete;

  // Received stream data reaches the reader before Input returns.
  void Input(const std::vector<uint8_t>& datagram);
  // Input without the flush: what the datagram calls for (acknowledgements,
  // segments its acknowledgements let into the window) waits for Flush, so a
  // run of datagrams costs one flush and its acknowledgements share datagrams.
  void Feed(const std::vector<uint8_t>& datagram);
  // Sends what is due now.
  void Flush();
  void Write(const std::vector<uint8_t>& bytes);
  // True while more than kBusyBytes wait to be sent or acknowledged.
  bool IsBusy() const;
  void SetReader(std::function<void(std::vector<uint8_t>&&)> reader);
  void SetOutput(std::function<void(const std::vector<uint8_t>&)> output);

 private:
  friend struct KcpppProbe;  // tests read the engine's counters

  void Update();
  // Gives the datagram to the engine; false when there is no conversation.
  bool Take(const std::vector<uint8_t>& datagram);
  void Deliver();
  static IUINT32 Now();
  static int OnOutput(const char* buf, int len, IKCPCB* kcp, void* user);
  static void OnLog(const char* text, IKCPCB* kcp, void* user);

  uint32_t conv_;
  IKCPCB* kcp_ = nullptr;
  std::unique_ptr<asio::basic_waitable_timer<std::chrono::steady_clock>> timer_;
  std::function<void(std::vector<uint8_t>&&)> reader_;
  std::function<void(const std::vector<uint8_t>&)> output_;
  std::vector<uint8_t> receive_buffer_;
};

}  // namespace vexa

#include "vexa/modules/kcp/kcppp.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "kvlog/log_fmt.h"

namespace vexa {

namespace {
constexpr auto kThrottlePeriod = std::chrono::milliseconds(10000);
}

Kcppp::Kcppp(asio::io_context& io, uint32_t conv)
    : conv_(conv), timer_(std::make_unique<asio::basic_waitable_timer<std::chrono::steady_clock>>(io)) {
  KVLOGI("VEXA", "create kcp node, conv = {}", conv);
  kcp_ = ikcp_create(conv, this);
  if (kcp_ == nullptr) {
    KVLOGE("VEXA", "Error(-1) when ikcp_create");
    return;
  }
  ikcp_setoutput(kcp_, &Kcppp::OnOutput);
  kcp_->writelog = &Kcppp::OnLog;
  ikcp_setmtu(kcp_, kMtu);
  ikcp_nodelay(kcp_, 1, kInterval, 2, 1);
  kcp_->stream = 1;
  Update();
}

Kcppp::~Kcppp() {
  ikcp_release(kcp_);
  kcp_ = nullptr;
  timer_.reset();
}

IUINT32 Kcppp::Now() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<IUINT32>(ms.count());
}

void Kcppp::Update() {
  if (kcp_ == nullptr || !timer_) return;
  const IUINT32 now = Now();
  ikcp_update(kcp_, now);
  KVLOG_THROTTLE_SLOT(1, kThrottlePeriod, "VEXA",
                      "KCP status: snd_una = {}, snd_nxt = {}, rcv_nxt = {}, snd_wnd = {},rcv_wnd = {}, rmt_wnd = {}, "
                      "xmit = {}, nrcv_buf = {}, nsnd_buf = {}, nrcv_que = {}, nsnd_que = {}, rx_rto = {}, cwnd = {}",
                      kcp_->snd_una, kcp_->snd_nxt, kcp_->rcv_nxt, kcp_->snd_wnd, kcp_->rcv_wnd, kcp_->rmt_wnd,
                      kcp_->xmit, kcp_->nrcv_buf, kcp_->nsnd_buf, kcp_->nrcv_que, kcp_->nsnd_que, kcp_->rx_rto,
                      kcp_->cwnd);
  const IUINT32 next = ikcp_check(kcp_, now);
  const IUINT32 wait = std::min<IUINT32>(next - now, kcp_->interval);
  timer_->expires_after(std::chrono::milliseconds(wait));
  timer_->async_wait(Guard([this](const std::error_code& ec) {
    if (!ec) {
      if (timer_) Update();
      return;
    }
    KVLOGE("VEXA", "Error({}) when timer async_wait: {}", ec.value(), ec.message());
  }));
}

bool Kcppp::Take(const std::vector<uint8_t>& datagram) {
  if (conv_ == 0 || kcp_ == nullptr) return false;
  const int rc = ikcp_input(kcp_, reinterpret_cast<const char*>(datagram.data()), static_cast<long>(datagram.size()));
  if (rc < 0) KVLOGE("VEXA", "Error({}) when ikcp_input", rc);
  return true;
}

void Kcppp::Input(const std::vector<uint8_t>& datagram) {
  if (!Take(datagram)) return;
  Flush();
  Deliver();
}

void Kcppp::Feed(const std::vector<uint8_t>& datagram) {
  if (Take(datagram)) Deliver();
}

void Kcppp::Flush() {
  if (conv_ == 0 || kcp_ == nullptr) return;
  ikcp_update(kcp_, Now());
  ikcp_flush(kcp_);
}

void Kcppp::Deliver() {
  for (;;) {
    // The reader may destroy nothing here but may write: re-read the size.
    const int size = ikcp_peeksize(kcp_);
    if (size < 1) break;
    receive_buffer_.resize(static_cast<size_t>(size));
    const int n = ikcp_recv(kcp_, reinterpret_cast<char*>(receive_buffer_.data()), size);
    if (n > 0) {
      receive_buffer_.resize(static_cast<size_t>(n));
      if (reader_) reader_(std::move(receive_buffer_));
      receive_buffer_.clear();
      continue;
    }
    if (n < -1) KVLOG_THROTTLE_SLOT(0, kThrottlePeriod, "VEXA", "Error({}) when ikcp_recv", n);
    break;
  }
}

void Kcppp::Write(const std::vector<uint8_t>& bytes) {
  if (conv_ == 0 || kcp_ == nullptr) return;
  const size_t chunk = static_cast<size_t>(kcp_->rcv_wnd - 1) * kcp_->mss;
  size_t offset = 0;
  do {
    const size_t n = std::min(chunk, bytes.size() - offset);
    const int rc = ikcp_send(kcp_, reinterpret_cast<const char*>(bytes.data()) + offset, static_cast<int>(n));
    if (rc < 0) {
      KVLOGE("VEXA", "Error({}) when ikcp_send", rc);
      return;
    }
    offset += n;
  } while (offset < bytes.size());
  ikcp_update(kcp_, Now());
  ikcp_flush(kcp_);
}

bool Kcppp::IsBusy() const {
  if (kcp_ == nullptr) return false;
  return static_cast<uint32_t>(ikcp_waitsnd(kcp_)) * kcp_->mss > kBusyBytes;
}

void Kcppp::SetReader(std::function<void(std::vector<uint8_t>&&)> reader) { reader_ = std::move(reader); }

void Kcppp::SetOutput(std::function<void(const std::vector<uint8_t>&)> output) { output_ = std::move(output); }

int Kcppp::OnOutput(const char* buf, int len, IKCPCB* /*kcp*/, void* user) {
  auto* self = static_cast<Kcppp*>(user);
  const std::vector<uint8_t> datagram(reinterpret_cast<const uint8_t*>(buf), reinterpret_cast<const uint8_t*>(buf) + len);
  if (self->output_) self->output_(datagram);
  return 0;
}

void Kcppp::OnLog(const char* text, IKCPCB* kcp, void* /*user*/) { KVLOGI("VEXA", "KCP {} log: {}", kcp->conv, text); }

}  // namespace vexa

#include "byod/common/ntp_client.h"

#include <algorithm>
#include <future>
#include <utility>

#include <asio/post.hpp>

#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace vexa {
namespace byod {
namespace {

constexpr std::chrono::milliseconds kIgnoredLogPeriod{5000};

uint64_t ReadBig(const uint8_t* in) {
  uint64_t value = 0;
  for (size_t i = 0; i < 8; ++i) value = (value << 8) | in[i];
  return value;
}

}  // namespace

NtpClient::NtpClient(NtpTimings timings)
    : timings_(timings),
      guard_(asio::make_work_guard(io_)),
      timer_(io_),
      buffer_(std::make_shared<std::vector<uint8_t>>()),
      offset_(std::make_shared<std::atomic<int32_t>>(0)) {
  thread_ = std::thread([this] { io_.run(); });
}

NtpClient::~NtpClient() {
  io_.stop();
  if (thread_.joinable()) thread_.join();
  socket_.reset();
}

void NtpClient::SetServerEndpoint(const std::vector<std::string>& ips, uint16_t port) {
  server_ips_ = ips;
  port_ = port;
}

void NtpClient::Run() {
  if (server_ips_.empty()) {
    KVLOGE(kLogTag, "server_ips_ is empty, ntp client run failed.");
    return;
  }
  auto socket = vexa::v1::CreateUdpSocket(io_, 0);
  if (!socket) {
    KVLOGE(kLogTag, "no udp socket, ntp client run failed.");
    return;
  }
  socket->Bind("0.0.0.0", 0);
  auto table = std::make_unique<ProbeTable>();
  for (const auto& ip : server_ips_) (*table)[ip];
  // Everything after the bind runs on the probe thread, which owns the
  // socket's receive, the table and the timer from here on.
  std::promise<void> started;
  asio::post(io_, [this, &started, socket = std::move(socket), table = std::move(table)]() mutable {
    socket_ = std::move(socket);
    table_ = std::move(table);
    looping_ = false;
    chosen_.clear();
    DoRecv();
    RequestProbe(kProbeRounds);
    started.set_value();
  });
  started.get_future().wait();
}

void NtpClient::Measure(uint64_t t0, uint64_t t1, uint64_t t2, uint64_t t3, int32_t* rtt, int32_t* offset) {
  const uint64_t r = (t3 - t0) - (t2 - t1);
  const uint64_t sum = t1 + t2 - t0 - t3;
  // Arithmetic shift of the two's-complement sum: toward minus infinity.
  const uint64_t half = static_cast<uint64_t>(static_cast<int64_t>(sum) >> 1);
  *rtt = static_cast<int32_t>(static_cast<uint32_t>(r));
  *offset = static_cast<int32_t>(static_cast<uint32_t>(half));
}

std::string NtpClient::ChooseTheBest(const ProbeTable& table) {
  std::string best;
  bool chosen = false;
  float bestMean = 0;
  for (const auto& entry : table) {
    if (entry.second.size() < kMinSamples) continue;
    int32_t sum = 0;
    for (int32_t sample : entry.second) sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(sample));
    const float mean = static_cast<float>(sum) / static_cast<float>(entry.second.size());
    if (!chosen || mean < bestMean) {
      chosen = true;
      bestMean = mean;
      best = entry.first;
    }
  }
  return best;
}

void NtpClient::InjectDatagram(const std::vector<uint8_t>& bytes, const std::string& address, uint16_t port) {
  std::promise<void> done;
  asio::post(io_, [&] {
    OnDatagram(bytes, bytes.size(), address, port);
    done.set_value();
  });
  done.get_future().wait();
}

void NtpClient::DoRecv() {
  if (!socket_) return;
  buffer_->resize(kRecvBufferSize);
  socket_->AsyncReceive(buffer_, [this](const std::error_code& ec, size_t bytes, const std::string& address,
                                        uint16_t port) { OnRecv(ec, bytes, address, port); });
}

void NtpClient::OnRecv(const std::error_code& ec, size_t bytes, const std::string& address, uint16_t port) {
  try {
    if (ec) {
      KVLOGE(kLogTag, "Error({}) when recv: {}", ec.value(), ec.message());
    } else {
      OnDatagram(*buffer_, bytes, address, port);
    }
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when handling ntp answer: {}", e.what());
  }
  DoRecv();
}

void NtpClient::OnDatagram(const std::vector<uint8_t>& bytes, size_t size, const std::string& address,
                           uint16_t port) {
  if (size != sizeof(NtpRespPacket) || bytes.size() < size) {
    KVLOGE(kLogTag, "bytes_transferred != sizeof(NtpRespPacket)");
    return;
  }
  HandleData(bytes.data(), address, port);
}

bool NtpClient::Accepts(const std::string& address, uint16_t port) const {
  if (port != port_) return false;
  if (table_) return std::find(server_ips_.begin(), server_ips_.end(), address) != server_ips_.end();
  return looping_ && !chosen_.empty() && address == chosen_;
}

void NtpClient::HandleData(const uint8_t* data, const std::string& address, uint16_t port) {
  if (!Accepts(address, port)) {
    kvlog::Throttle(lastIgnoredLog_, kIgnoredLogPeriod, kvlog::FileName(__FILE__), __LINE__, __func__, kLogTag,
                    fmt::format("ignore ntp answer from {}:{}", address, port));
    return;
  }
  const uint64_t t0 = ReadBig(data);
  const uint64_t t1 = ReadBig(data + 8);
  const uint64_t t2 = ReadBig(data + 16);
  const uint64_t t3 = SteadyMillis();
  int32_t rtt = 0;
  int32_t offset = 0;
  Measure(t0, t1, t2, t3, &rtt, &offset);
  if (table_) {
    KVLOGI(kLogTag, "probe----from:{}:{}, offset:{}, rtt:{}, t0:{}, t1:{}, t2:{}, t3:{}", address, port, offset, rtt, t0,
           t1, t2, t3);
    (*table_)[address].push_back(rtt);
    const bool complete = std::all_of(table_->begin(), table_->end(), [](const ProbeTable::value_type& entry) {
      return entry.second.size() == static_cast<size_t>(kProbeRounds);
    });
    if (complete) {
      timer_.cancel();
      EndProbe();
    }
    return;
  }
  KVLOGI(kLogTag, "from:{}:{}, offset:{}, rtt:{}, t0:{}, t1:{}, t2:{}, t3:{}", address, port, offset, rtt, t0, t1, t2,
         t3);
  offset_->exchange(offset);
}

void NtpClient::DoRequest(const std::string& address, uint16_t port) {
  if (!socket_) return;
  const uint64_t t0 = SteadyMillis();
  KVLOGI(kLogTag, "send req to {}:{}, t0:{}", address, port, t0);
  std::vector<uint8_t> request(8);
  for (size_t i = 0; i < 8; ++i) request[i] = static_cast<uint8_t>(t0 >> (8 * (7 - i)));
  socket_->SendTo(request, address, port);
}

void NtpClient::RequestProbe(int32_t left) {
  if (left > 0) {
    for (const auto& ip : server_ips_) DoRequest(ip, port_);
    timer_.expires_after(timings_.roundInterval);
    timer_.async_wait([this, left](const std::error_code& ec) {
      if (ec) {
        KVLOGW(kLogTag, "request ntp timer error:{}", ec.message());
        return;
      }
      RequestProbe(left - 1);
    });
    return;
  }
  timer_.expires_after(timings_.probeTimeout);
  timer_.async_wait([this](const std::error_code& ec) {
    if (ec) {
      KVLOGW(kLogTag, "request ntp timer error:{}", ec.message());
      return;
    }
    if (!table_) return;
    KVLOGW(kLogTag, "ntp probe timeout[{}ms].", timings_.probeTimeout.count());
    for (const auto& entry : *table_) {
      KVLOGW(kLogTag, "[{}] ntp probe count: {}/{}", entry.first, entry.second.size(), kProbeRounds);
    }
    EndProbe();
  });
}

void NtpClient::EndProbe() {
  const std::string best = ChooseTheBest(*table_);
  table_.reset();
  chosen_ = best;
  looping_ = true;
  RequestLoop(best, port_);
}

void NtpClient::RequestLoop(const std::string& address, uint16_t port) {
  DoRequest(address, port);
  timer_.cancel();
  timer_.expires_after(timings_.loopInterval);
  timer_.async_wait([this, address, port](const std::error_code& ec) {
    if (ec) {
      KVLOGE(kLogTag, "request ntp timer error:{}", ec.message());
      return;
    }
    RequestLoop(address, port);
  });
}

}  // namespace byod
}  // namespace vexa

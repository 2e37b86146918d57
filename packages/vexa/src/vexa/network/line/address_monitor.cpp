#include "vexa/network/line/address_monitor.h"

#include <arpa/inet.h>

#include <cstring>

#include <asio/post.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/base/le32.h"
#include "vexa/base/steady_ms.h"

namespace vexa {

namespace {

void PutLe32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

AddressMonitor::AddressMonitor(asio::io_context& io, uint32_t conv, uint16_t port,
                               std::shared_ptr<platform::InterfaceAddresses> source,
                               std::chrono::milliseconds resend)
    : io_(io), conv_(conv), port_(port), resend_(resend) {
  ip_monitor_ = std::make_unique<IpMonitor>(
      [this](const IpMonitor::Addresses& addresses) { OnIpChanged(addresses); }, std::move(source));
}

AddressMonitor::~AddressMonitor() {
  local_addresses_.clear();
  ip_monitor_.reset();
  retry_timer_.reset();
  output_ = nullptr;
  notify_ = nullptr;
}

void AddressMonitor::SetOutput(std::function<void(const std::vector<uint8_t>&)> output) {
  output_ = std::move(output);
}

void AddressMonitor::SetNotify(std::function<void(const std::vector<std::string>&, uint16_t)> notify) {
  notify_ = std::move(notify);
}

bool AddressMonitor::Input(const std::string&, uint16_t, const std::vector<uint8_t>& datagram) {
  if (datagram.size() < 8 || ReadLe32(datagram.data()) != conv_) return false;
  uint32_t kind = ReadLe32(datagram.data() + 4);
  if (kind == kAck) {
    if (datagram.size() >= 16) OnNotifyAcked(datagram);
    return true;
  }
  if (kind == kNotify) {
    if (datagram.size() >= 16) OnNotifyReceived(datagram);
    return true;
  }
  return false;
}

void AddressMonitor::OnIpChanged(const std::map<std::string, std::string>& addresses) {
  std::string text;
  for (const auto& [name, ip] : addresses) {
    if (!text.empty()) text += ", ";
    text += name + " = " + ip;
  }
  KVLOGI("VEXA", "Local address changed: {}", text);
  asio::post(io_, Guard([this, addresses]() {
               local_addresses_ = addresses;
               local_ts_ = SteadyNowMs();
               SendNotify();
             }));
}

void AddressMonitor::SendNotify() {
  KVLOGI("VEXA", "Send address changed notify");
  std::vector<uint8_t> d;
  d.reserve(16 + 4 * local_addresses_.size());
  PutLe32(d, conv_);
  PutLe32(d, kNotify);
  PutLe32(d, local_ts_);
  PutLe32(d, port_);
  for (const auto& entry : local_addresses_) {
    in_addr a{};
    if (inet_pton(AF_INET, entry.second.c_str(), &a) != 1) a.s_addr = 0;
    uint8_t b[4];
    std::memcpy(b, &a.s_addr, 4);
    d.insert(d.end(), b, b + 4);
  }
  if (output_) output_(d);
  retry_timer_ = std::make_unique<asio::steady_timer>(io_);
  retry_timer_->expires_after(resend_);
  retry_timer_->async_wait(Guard([this](const std::error_code& ec) {
    if (!ec) {
      SendNotify();
    } else {
      KVLOGD("VEXA", "address notifier timer: {}", ec.message());
    }
  }));
}

void AddressMonitor::SendAck(const std::vector<uint8_t>& notify) {
  KVLOGI("VEXA", "Send ack, ts = {}", received_ts_);
  std::vector<uint8_t> ack(notify.begin(), notify.begin() + 16);
  ack[4] = static_cast<uint8_t>(kAck);
  ack[5] = static_cast<uint8_t>(kAck >> 8);
  ack[6] = static_cast<uint8_t>(kAck >> 16);
  ack[7] = static_cast<uint8_t>(kAck >> 24);
  if (output_) output_(ack);
}

void AddressMonitor::OnNotifyReceived(const std::vector<uint8_t>& datagram) {
  uint32_t ts = ReadLe32(datagram.data() + 8);
  if (ts == received_ts_) {
    SendAck(datagram);
    return;
  }
  received_ts_ = ts;
  std::vector<std::string> ips;
  size_t n = (datagram.size() - 16) / 4;
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    char buf[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, datagram.data() + 16 + 4 * i, buf, sizeof(buf))) continue;
    ips.emplace_back(buf);
    if (!text.empty()) text += ", ";
    text += buf;
  }
  KVLOGI("VEXA", "Remote address chanegd, {}", text);
  SendAck(datagram);
  if (notify_) notify_(ips, static_cast<uint16_t>(ReadLe32(datagram.data() + 12) & 0xFFFF));
}

void AddressMonitor::OnNotifyAcked(const std::vector<uint8_t>& datagram) {
  uint32_t ts = ReadLe32(datagram.data() + 8);
  KVLOGI("VEXA", "Recv notify ack, local ts = {}, ack ts = {}", local_ts_, ts);
  if (ts == local_ts_) retry_timer_.reset();
}

}  // namespace vexa

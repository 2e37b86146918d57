#include "vexa/network/channel/tcp_repairman.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <exception>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/log_tag.h"
#include "vexa/network/line/history_queue.h"
#include "vexa/network/line/tcp_line.h"
#include "vexa/network/socket/i_tcp_acceptor.h"
#include "vexa/network/socket/i_tcp_connector.h"
#include "vexa/network/station/port.h"

namespace vexa {

namespace {
constexpr std::chrono::milliseconds kLogPeriod{1000};

uint64_t ReadUnsigned(const nlohmann::json& json, const char* key, uint64_t max) {
  const nlohmann::json& value = json.at(key);
  if (!value.is_number_unsigned()) {
    throw std::invalid_argument(std::string("\"") + key + "\" is not an unsigned integer");
  }
  const auto number = platform::JsonInteger<uint64_t>(value);
  if (!number || *number > max) throw std::out_of_range(std::string("\"") + key + "\" is out of range");
  return *number;
}
}  // namespace

struct TcpRepairman::TimerHolder {
  explicit TimerHolder(asio::io_context& io) : timer(io) {}
  asio::steady_timer timer;
};

TcpRepairman::TcpRepairman(asio::io_context& io, std::shared_ptr<Port> port, std::chrono::milliseconds requestPeriod)
    : io_(io),
      port_(std::move(port)),
      timer_(std::make_unique<TimerHolder>(io)),
      request_period_(requestPeriod),
      makers_{[](asio::io_context& context) { return v1::CreateTcpConnector(context); },
              [](asio::io_context& context) { return v1::CreateTcpAcceptor(context, false, false); }} {}

TcpRepairman::~TcpRepairman() {
  if (repairing_) *repairing_ = false;
  timer_.reset();
  history_.reset();
  replacement_.reset();
  port_.reset();
}

void TcpRepairman::SetRemoteIp(const std::string& ip) { remote_ip_ = ip; }

void TcpRepairman::SetSocketMakers(SocketMakers makers) { makers_ = std::move(makers); }

void TcpRepairman::SetRepairNotify(std::function<void()> notify) { repair_notify_ = std::move(notify); }

void TcpRepairman::SetRepairResult(RepairResult result) { repair_result_ = std::move(result); }

void TcpRepairman::Run() { ArmRecv(); }

void TcpRepairman::ArmRecv() {
  if (!port_) return;
  port_->Recv(Guard([this](std::vector<std::vector<uint8_t>>&& batch) { OnBatch(std::move(batch)); }));
}

void TcpRepairman::OnBatch(std::vector<std::vector<uint8_t>>&& batch) {
  auto alive = Guard<bool>([] { return true; });
  // Only the first message of a batch is a request; the others are dropped.
  if (!batch.empty()) HandleRequest(std::string(batch.front().begin(), batch.front().end()));
  if (alive()) ArmRecv();
}

std::string TcpRepairman::MakeRequest(uint16_t port, uint64_t rx, uint32_t seq) {
  nlohmann::json request;
  request["port"] = port;
  request["rx"] = rx;
  request["seq"] = seq;
  return request.dump();
}

TcpRepairman::Request TcpRepairman::ParseRequest(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  if (!json.is_object()) throw std::invalid_argument("not an object");
  Request request;
  request.port = static_cast<uint16_t>(ReadUnsigned(json, "port", std::numeric_limits<uint16_t>::max()));
  request.rx = ReadUnsigned(json, "rx", std::numeric_limits<uint64_t>::max());
  request.seq = static_cast<uint32_t>(ReadUnsigned(json, "seq", std::numeric_limits<uint32_t>::max()));
  return request;
}

void TcpRepairman::HandleRequest(const std::string& text) {
  KVLOG_THROTTLE_SLOT(1, kLogPeriod, kLogTag, "Recv request: {}", text);
  Request request;
  try {
    request = ParseRequest(text);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when OnRecv {}: {}", text, e.what());
    return;
  }
  if (request.seq < repair_count_) {
    KVLOGI(kLogTag, "Ignore old repair request");
    return;
  }
  remote_rx_ = request.rx;
  if (IsRepairing()) {
    BuildLine(request.port);
    return;
  }
  // The peer lost the connection: this side gives its line up too.
  if (repair_notify_) repair_notify_();
}

void TcpRepairman::Repair(std::unique_ptr<v1::ILine>&& line) {
  if (IsRepairing()) return;
  repairing_ = std::make_shared<bool>(true);
  KVLOGI(kLogTag, "Start repair broken line: {}", repair_count_);
  auto* tcp = dynamic_cast<TcpLine*>(line.get());
  if (tcp != nullptr) {
    std::tie(local_tx_, local_rx_) = tcp->GetSendAndRecvBytes();
    history_ = tcp->GetHistory();
  } else {
    KVLOGE(kLogTag, "The broken line is no tcp line, nothing to resend from");
    local_tx_ = 0;
    local_rx_ = 0;
    history_.reset();
  }
  auto broken = std::move(line);
  broken.reset();
  SendRequest();
}

void TcpRepairman::SendRequest() {
  if (!port_) return;
  const std::string text = MakeRequest(listen_port_, local_rx_, repair_count_);
  KVLOG_THROTTLE_SLOT(2, kLogPeriod, kLogTag, "Send request: {}", text);
  port_->Send(std::make_shared<std::vector<uint8_t>>(text.begin(), text.end()),
              Guard([this, cycle = repairing_](bool ok) { OnSendResult(ok, cycle); }));
}

void TcpRepairman::OnSendResult(bool ok, const std::shared_ptr<bool>& cycle) {
  // A result of an ended cycle changes nothing.
  if (!cycle || !*cycle) return;
  if (!ok) {
    Finish(nullptr);
    return;
  }
  timer_->timer.expires_after(request_period_);
  timer_->timer.async_wait(Guard([this, cycle](const std::error_code& ec) {
    if (!*cycle) return;
    if (ec) {
      KVLOGE(kLogTag, "Error({}) when {}: {}", ec.value(), "operator()", ec.message());
      return;
    }
    SendRequest();
  }));
}

void TcpRepairman::BuildLine(uint16_t port) {
  if (replacement_) return;
  auto connected = Guard([this](bool ok) { OnLineConnected(ok); });
  if (!remote_ip_.empty()) {
    // The listening side has not advertised a port yet.
    if (port == 0) return;
    std::unique_ptr<v1::ITcpConnector> connector = makers_.connector ? makers_.connector(io_) : nullptr;
    if (!connector) {
      KVLOGE(kLogTag, "No tcp connector to repair with");
      return;
    }
    replacement_ = std::make_unique<TcpLine>(std::shared_ptr<v1::ITcpConnector>(std::move(connector)), remote_ip_,
                                             port, std::move(connected));
    KVLOGI(kLogTag, "Repair client, port = {}", port);
    return;
  }
  std::unique_ptr<v1::ITcpAcceptor> acceptor = makers_.acceptor ? makers_.acceptor(io_) : nullptr;
  if (!acceptor) {
    KVLOGE(kLogTag, "No tcp acceptor to repair with");
    return;
  }
  // A failed listen is tried again on the next request.
  if (acceptor->Listen("", 0)) return;
  listen_port_ = acceptor->GetLocalEndpoint().second;
  replacement_ = std::make_unique<TcpLine>(std::shared_ptr<v1::ITcpAcceptor>(std::move(acceptor)),
                                           std::move(connected));
  KVLOGI(kLogTag, "Repair server, port = {}", listen_port_);
}

void TcpRepairman::OnLineConnected(bool connected) {
  std::unique_ptr<TcpLine> line = std::move(replacement_);
  if (!line) return;
  // A connect to a port of this host that nobody listens on can meet itself
  // (TCP simultaneous open) when the local port is taken from the same range.
  if (connected && line->GetLocalEndpoint() == line->GetRemoteEndpoint()) {
    KVLOGW(kLogTag, "Repair line is connected to itself, drop it");
    connected = false;
  }
  if (!connected) {
    // The cycle goes on; the next request builds a line again.
    line.reset();
    return;
  }
  if (!IsRepairing()) return;
  Finish(std::move(line));
}

void TcpRepairman::Finish(std::unique_ptr<TcpLine> line) {
  *repairing_ = false;
  ++repair_count_;
  replacement_.reset();
  timer_->timer.cancel();
  RepairResult result = repair_result_;
  if (!line) {
    KVLOGE(kLogTag, "Fail to repair");
    history_.reset();
    if (result) result(nullptr, {});
    return;
  }
  if (remote_rx_ > local_tx_) {
    history_.reset();
    line.reset();
    if (result) result(nullptr, {});
    return;
  }
  const uint64_t count = local_tx_ - remote_rx_;
  std::vector<uint8_t> resend;
  if (count != 0) {
    if (history_) resend = history_->GetLastBytes(static_cast<size_t>(count));
    history_.reset();
    if (resend.size() < count) {
      line.reset();
      if (result) result(nullptr, {});
      return;
    }
  }
  const auto local = line->GetLocalEndpoint();
  const auto remote = line->GetRemoteEndpoint();
  KVLOGI(kLogTag,
         "Repaire successfully, new line: {}:{} -> {}:{}, local tx = {}, local rx = {}, remote rx = {}, resend bytes = "
         "{}",
         local.first, local.second, remote.first, remote.second, local_tx_, local_rx_, remote_rx_, count);
  if (result) result(std::move(line), std::move(resend));
}

}  // namespace vexa

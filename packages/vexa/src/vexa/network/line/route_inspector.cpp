#include "vexa/network/line/route_inspector.h"

#include "kvlog/log_fmt.h"
#include "vexa/base/le32.h"
#include "vexa/base/steady_ms.h"

namespace vexa {

namespace {

std::vector<uint8_t> Probe(uint32_t id, uint32_t kind, uint32_t seq, uint32_t ts) {
  std::vector<uint8_t> d(16);
  WriteLe32(d.data(), id);
  WriteLe32(d.data() + 4, kind);
  WriteLe32(d.data() + 8, seq);
  WriteLe32(d.data() + 12, ts);
  return d;
}

}  // namespace

RouteInspector::Route::Route(uint32_t id_, std::string ip_, uint16_t port_, Output output_, bool eligible_)
    : id(id_), ip(std::move(ip_)), port(port_), output(std::move(output_)), eligible(eligible_) {}

RouteInspector::Route::~Route() {
  KVLOGI("VEXA", "Route {}:{} removed", ip, port);
  if (!output) return;
  auto end = Probe(id, kEnd, 0, 0);
  for (int i = 0; i < 5; ++i) output(end, ip, port);
}

void RouteInspector::Route::SendPing() {
  KVLOGD("VEXA", "[{}:{}] Send ping, seq = {}", ip, port, next_seq);
  if (index != (next_seq - 1) % kSamples) {
    samples[index] = kMissed;
    index = (index + 1) % kSamples;
  }
  auto ping = Probe(id, kPing, next_seq, SteadyNowMs());
  ++next_seq;
  if (output) output(ping, ip, port);
}

void RouteInspector::Route::HandlePing(const std::vector<uint8_t>& datagram) {
  if (datagram.size() != 16) return;
  KVLOGD("VEXA", "[{}:{}] Handle ping, seq = {}", ip, port, ReadLe32(datagram.data() + 8));
  std::vector<uint8_t> pong = datagram;
  WriteLe32(pong.data() + 4, kPong);
  if (output) output(pong, ip, port);
}

void RouteInspector::Route::HandlePong(const std::vector<uint8_t>& datagram) {
  if (datagram.size() < 16) return;
  uint32_t seq = ReadLe32(datagram.data() + 8);
  KVLOGD("VEXA", "[{}:{}] Handle pong, seq = {}", ip, port, seq);
  // Only an answer to the latest ping counts; before the first ping there is
  // nothing to answer.
  if (next_seq == 1 || seq + 1 != next_seq) return;
  samples[index] = static_cast<uint16_t>(SteadyNowMs() - ReadLe32(datagram.data() + 12));
  index = (index + 1) % kSamples;
  eligible = true;
}

uint32_t RouteInspector::Route::Score() const {
  uint32_t sum = 0;
  for (uint16_t s : samples) sum += s;
  return sum;
}

RouteInspector::RouteInspector(asio::io_context& io, uint16_t id, std::chrono::milliseconds tick)
    : id_(id), tick_(tick), timer_(io) {
  Arm();
}

RouteInspector::~RouteInspector() {
  while (!routes_.empty()) routes_.pop_back();
  timer_.cancel();
  output_ = nullptr;
}

void RouteInspector::Arm() {
  timer_.expires_after(tick_);
  timer_.async_wait(Guard([this](const std::error_code& ec) {
    if (ec) return;
    for (auto& r : routes_) r->SendPing();
    Arm();
  }));
}

void RouteInspector::SetOutput(Output output) { output_ = std::move(output); }

RouteInspector::Route* RouteInspector::Find(const std::string& ip, uint16_t port) const {
  for (const auto& r : routes_) {
    if (r->ip == ip && r->port == port) return r.get();
  }
  return nullptr;
}

void RouteInspector::AddRoute(const std::string& ip, uint16_t port, bool trusted) {
  if (Route* r = Find(ip, port)) {
    if (trusted) r->eligible = true;
    return;
  }
  KVLOGI("VEXA", "Create new route, remote endpoint = {}:{}", ip, port);
  routes_.push_back(std::make_unique<Route>(id_, ip, port, output_, trusted));
}

void RouteInspector::AddRoutes(const std::vector<std::string>& ips, uint16_t port, bool trusted) {
  for (const auto& ip : ips) AddRoute(ip, port, trusted);
}

bool RouteInspector::Input(const std::string& ip, uint16_t port, const std::vector<uint8_t>& datagram) {
  if (datagram.size() < 8 || ReadLe32(datagram.data()) != id_) return false;
  uint32_t kind = ReadLe32(datagram.data() + 4);
  if (kind != kPing && kind != kPong && kind != kEnd) return false;
  if (kind == kEnd) {
    // Only a known route may end the line.
    if (!Find(ip, port)) return true;
    KVLOGI("VEXA", "Recv EOF packet");
    eof_ = true;
    return true;
  }
  AddRoute(ip, port);
  Route* r = Find(ip, port);
  if (kind == kPing) {
    r->HandlePing(datagram);
  } else {
    r->HandlePong(datagram);
  }
  return true;
}

std::pair<std::string, uint16_t> RouteInspector::ChooseBestRoute() const {
  const Route* best = nullptr;
  for (const auto& r : routes_) {
    if (!r->eligible) continue;
    if (!best || r->Score() < best->Score()) best = r.get();
  }
  if (!best) {
    KVLOG_THROTTLE(std::chrono::seconds(1), "VEXA", "Path inspectors is empty");
    return {"", 0};
  }
  return {best->ip, best->port};
}

std::vector<uint16_t> RouteInspector::SamplesOf(const std::string& ip, uint16_t port) const {
  const Route* r = Find(ip, port);
  if (!r) return {};
  return std::vector<uint16_t>(r->samples.begin(), r->samples.end());
}

}  // namespace vexa

#include "vexa/network/line/route_inspector.h"

#include "kvlog/log_fmt.h"

namespace vexa {

namespace {

uint32_t InspectorReadLe32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

void InspectorWriteLe32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t InspectorNowMs() {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::vector<uint8_t> Probe(uint32_t id, uint32_t kind, uint32_t seq, uint32_t ts) {
  std::vector<uint8_t> d(16);
  InspectorWriteLe32(d, 0, id);
  InspectorWriteLe32(d, 4, kind);
  InspectorWriteLe32(d, 8, seq);
  InspectorWriteLe32(d, 12, ts);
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
  auto ping = Probe(id, kPing, next_seq, InspectorNowMs());
  ++next_seq;
  if (output) output(ping, ip, port);
}

void RouteInspector::Route::HandlePing(const std::vector<uint8_t>& datagram) {
  if (datagram.size() != 16) return;
  KVLOGD("VEXA", "[{}:{}] Handle ping, seq = {}", ip, port, InspectorReadLe32(datagram, 8));
  std::vector<uint8_t> pong = datagram;
  InspectorWriteLe32(pong, 4, kPong);
  if (output) output(pong, ip, port);
}

void RouteInspector::Route::HandlePong(const std::vector<uint8_t>& datagram) {
  if (datagram.size() < 16) return;
  uint32_t seq = InspectorReadLe32(datagram, 8);
  KVLOGD("VEXA", "[{}:{}] Handle pong, seq = {}", ip, port, seq);
  // Only an answer to the latest ping counts; before the first ping there is
  // nothing to answer.
  if (next_seq == 1 || seq + 1 != next_seq) return;
  samples[index] = static_cast<uint16_t>(InspectorNowMs() - InspectorReadLe32(datagram, 12));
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
  if (datagram.size() < 8 || InspectorReadLe32(datagram, 0) != id_) return false;
  uint32_t kind = InspectorReadLe32(datagram, 4);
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

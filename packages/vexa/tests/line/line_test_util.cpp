#include "line_test_util.h"

#include <poll.h>

#include "vexa/base/config.h"

namespace line_test {

namespace {
std::unique_ptr<asio::ip::tcp::acceptor> Listen(asio::io_context& io, uint16_t port) {
  auto a = std::make_unique<asio::ip::tcp::acceptor>(io);
  std::error_code ec;
  a->open(asio::ip::tcp::v4(), ec);
  a->set_option(asio::socket_base::reuse_address(true), ec);
  a->bind({asio::ip::address_v4::any(), port}, ec);
  if (!ec) a->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return nullptr;
  return a;
}
}  // namespace

uint16_t FirstFreeTcpPort() {
  asio::io_context io;
  for (uint32_t p = kFirstUsable; p <= kHigh; ++p) {
    if (Listen(io, static_cast<uint16_t>(p))) return static_cast<uint16_t>(p);
  }
  return 0;
}

RangeHolder::RangeHolder() {
  for (uint32_t p = kFirstUsable; p <= kHigh; ++p) {
    auto a = Listen(io_, static_cast<uint16_t>(p));
    if (a) held_.push_back(std::move(a));
  }
}

void TwoExecutors::SetUp() {
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({kLow, kHigh}));
  vexa_ = std::make_unique<vexa::v1::Executor>("Vexa");
  panel_ = std::make_unique<vexa::v1::Executor>("Panel");
}

void TwoExecutors::TearDown() {
  if (vexa_) Drop(*vexa_, client_);
  if (panel_) Drop(*panel_, server_);
  vexa_.reset();
  panel_.reset();
}

void TwoExecutors::Drop(vexa::v1::Executor& e, std::unique_ptr<vexa::v1::ILine>& line) {
  OnIo(e, [&] { line.reset(); });
}

void TwoExecutors::Connect(bool noDelay) {
  Records<bool> accepted;
  Records<bool> connected;
  OnCore(*panel_, [&] { server_ = vexa::CreateServerTcpLine(nullptr, [&](bool ok) { accepted.Add(ok); }, noDelay); });
  ASSERT_TRUE(server_);
  const uint16_t port = server_->GetLocalEndpoint().second;
  OnCore(*vexa_, [&] {
    client_ = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", port, [&](bool ok) { connected.Add(ok); });
  });
  ASSERT_TRUE(client_);
  ASSERT_TRUE(accepted.WaitSize(1));
  ASSERT_TRUE(connected.WaitSize(1));
  ASSERT_TRUE(accepted.Get()[0]);
  ASSERT_TRUE(connected.Get()[0]);
}

namespace {
void ReadOn(vexa::v1::ILine* line, std::shared_ptr<Records<Reader::Read>> reads) {
  line->Receive([line, reads](const std::error_code& ec, uint8_t stream, const Bytes& bytes) {
    reads->Add(Reader::Read{ec, stream, bytes});
    if (!ec) ReadOn(line, reads);
    return true;
  });
}
}  // namespace

void Reader::Start(vexa::v1::ILine* line) { ReadOn(line, reads); }

Bytes Reader::All() const {
  Bytes out;
  for (const auto& r : reads->Get()) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
  return out;
}

UdpPeer::UdpPeer(const std::string& ip) : socket_(io_, asio::ip::udp::endpoint(asio::ip::make_address(ip), 0)) {}

uint16_t UdpPeer::port() const { return socket_.local_endpoint().port(); }

void UdpPeer::SendTo(const Bytes& data, uint16_t port) {
  socket_.send_to(asio::buffer(data), asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), port));
}

bool UdpPeer::Receive(Bytes& out, std::chrono::milliseconds limit) {
  pollfd p{socket_.native_handle(), POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return false;
  out.resize(65536);
  asio::ip::udp::endpoint from;
  out.resize(socket_.receive_from(asio::buffer(out), from));
  return true;
}

}  // namespace line_test

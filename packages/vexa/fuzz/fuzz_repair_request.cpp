// Arbitrary bytes as a repair request into an idle and a repairing
// repairman, each on the connecting and on the listening side. Line building
// gets stub sockets that never connect; nothing leaves the process.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexa/executor/executor.h"
#include "vexa/network/channel/tcp_repairman.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/socket/i_tcp_acceptor.h"
#include "vexa/network/socket/i_tcp_connector.h"
#include "vexa/network/station/port.h"

namespace {

class StubConnector : public vexa::v1::ITcpConnector {
 public:
  std::unique_ptr<vexa::v1::ITcpSocket> Connect(const std::string&, uint16_t, std::error_code& error) override {
    error = std::make_error_code(std::errc::operation_not_supported);
    return nullptr;
  }
  void AsyncConnect(const std::string&, uint16_t, ConnectCallback) override {}
  void Cancel() override {}
  Endpoint GetLocalEndpoint() const override { return {"", 0}; }
  Endpoint GetRemoteEndpoint() const override { return {"", 0}; }
};

class StubAcceptor : public vexa::v1::ITcpAcceptor {
 public:
  std::error_code Listen(const std::string&, uint16_t) override { return {}; }
  std::unique_ptr<vexa::v1::ITcpSocket> Accept(std::error_code& error) override {
    error = std::make_error_code(std::errc::operation_not_supported);
    return nullptr;
  }
  void AsyncAccept(AcceptCallback) override {}
  void Cancel() override {}
  Endpoint GetLocalEndpoint() const override { return {"127.0.0.1", 4321}; }
  Endpoint GetRemoteEndpoint() const override { return {"", 0}; }
};

vexa::v1::Executor& Fuzzer() {
  static auto* executor = new vexa::v1::Executor("Fuzz");
  return *executor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> input(data, data + size);
  Fuzzer().Io("fuzz", [&input] {
    auto& io = vexa::v1::Executor::GetIoContext();
    for (bool connecting : {false, true}) {
      for (bool repairing : {false, true}) {
        auto port = std::make_shared<vexa::Port>(9, vexa::v1::Requirement{false, 3, -1});
        // Requests go nowhere and their send results never come.
        port->SetOutput(nullptr, [](uint32_t, std::shared_ptr<std::vector<uint8_t>>, std::function<void(bool)>) {});
        vexa::TcpRepairman repairman(io, port);
        if (connecting) repairman.SetRemoteIp("127.0.0.1");
        repairman.SetSocketMakers({[](asio::io_context&) { return std::make_unique<StubConnector>(); },
                                   [](asio::io_context&) { return std::make_unique<StubAcceptor>(); }});
        repairman.SetRepairNotify([] {});
        repairman.SetRepairResult([](std::unique_ptr<vexa::v1::ILine>, std::vector<uint8_t>&&) {});
        repairman.Run();
        if (repairing) repairman.Repair(std::unique_ptr<vexa::v1::ILine>());
        port->Input(std::make_shared<std::vector<uint8_t>>(input));
        port->Input(std::make_shared<std::vector<uint8_t>>(input));
      }
    }
  });
  return 0;
}

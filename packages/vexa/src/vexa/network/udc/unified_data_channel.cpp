#include "vexa/network/udc/unified_data_channel.h"

#include <asio/io_context.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"
#include "vexa/log_tag.h"
#include "vexa/network/channel/private_channel_processor.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/station/station.h"
#include "vexa/network/station/traversal_proxy.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/network/udc/private_pipe.h"

namespace vexa {

namespace {

constexpr const char* kLine = ".line";
constexpr const char* kTcpServer = ".tcp_server";
constexpr const char* kTcpClient = ".tcp_client";
constexpr const char* kUdpServer = ".udp_server";
constexpr const char* kUdpClient = ".udp_client";
constexpr const char* kPrivate = ".private";

std::string NameSuffix(const std::string& name) { return name.empty() ? std::string() : "." + name; }

// The flag a private pipe keeps; set on Core by the line's callback.
std::function<void(bool)> FlagSetter(const std::shared_ptr<bool>& flag) {
  return [flag](bool ok) { *flag = ok; };
}

}  // namespace

UnifiedDataChannel::UnifiedDataChannel(std::shared_ptr<Station> station, const std::string& local,
                                       const std::string& remote)
    : station_(station), local_(local), remote_(remote) {}

UnifiedDataChannel::UnifiedDataChannel(std::shared_ptr<Station> station, const std::string& local,
                                       const std::string& remote, const v1::Cipher& cipher)
    : station_(station), local_(local), remote_(remote), cipher_(std::make_unique<v1::Cipher>(cipher)) {}

UnifiedDataChannel::~UnifiedDataChannel() = default;

uint32_t UnifiedDataChannel::GeneratePid() {
  auto station = station_.lock();
  return station ? station->GeneratePid() : 0;
}

std::shared_ptr<PortProxy> UnifiedDataChannel::CreatePrivatePort(const std::shared_ptr<Station>& station,
                                                                 std::unique_ptr<v1::ILine> line,
                                                                 std::unique_ptr<v1::ITraversal> traversal,
                                                                 asio::io_context& io,
                                                                 const std::string& localSuffix,
                                                                 const std::string& remoteSuffix,
                                                                 uint16_t* localPort) {
  const uint32_t pid = station->GeneratePid();
  const size_t index =
      station->CreateChannel(std::move(line), std::make_unique<PrivateChannelProcessor>(pid), std::move(traversal));
  if (localPort != nullptr) *localPort = station->GetLocalEndpoint(index).second;
  // The pipe's traffic goes only over its own channel.
  auto port = station->CreatePort(pid, io, v1::Requirement{false, 0, static_cast<int32_t>(index)});
  port->SetStation(station);
  port->SetConsigner(local_ + localSuffix + kPrivate);
  port->SetConsignee(remote_ + remoteSuffix + kPrivate);
  return port;
}

// --- Pipes over a line of the caller ---

UnifiedDataChannel::BasePipePtr UnifiedDataChannel::CreatePipeWithLine(std::unique_ptr<v1::ILine> line,
                                                                       asio::io_context& io) {
  auto station = station_.lock();
  if (!station || !line) return nullptr;
  auto port = CreatePrivatePort(station, std::move(line), nullptr, io, kLine, kLine, nullptr);
  return std::make_unique<v1::BasePipe>(std::move(port), false);
}

// --- TCP ---

std::pair<UnifiedDataChannel::BasePipePtr, uint16_t> UnifiedDataChannel::CreatePipeWithTcpServer(
    asio::io_context& io) {
  return CreatePipeWithTcpServer(io, false);
}

std::pair<UnifiedDataChannel::BasePipePtr, uint16_t> UnifiedDataChannel::CreatePipeWithTcpServer(
    asio::io_context& io, bool noDelay) {
  auto station = station_.lock();
  if (!station) return {nullptr, 0};
  auto connected = std::make_shared<bool>(false);
  auto line = CreateServerTcpLine(&v1::Life::Always(), FlagSetter(connected), noDelay);
  if (!line) return {nullptr, 0};
  uint16_t localPort = 0;
  auto port = CreatePrivatePort(station, std::move(line), nullptr, io, kTcpServer, kTcpClient, &localPort);
  return {std::make_unique<v1::PrivatePipe>(std::move(port), std::move(connected)), localPort};
}

UnifiedDataChannel::BasePipePtr UnifiedDataChannel::CreatePipeWithTcpClient(const std::string& ip, uint16_t port,
                                                                            asio::io_context& io) {
  auto station = station_.lock();
  if (!station) return nullptr;
  auto connected = std::make_shared<bool>(false);
  auto line = CreateClientTcpLine(&v1::Life::Always(), ip, port, FlagSetter(connected));
  if (!line) return nullptr;
  auto proxy = CreatePrivatePort(station, std::move(line), nullptr, io, kTcpClient, kTcpServer, nullptr);
  return std::make_unique<v1::PrivatePipe>(std::move(proxy), std::move(connected));
}

// --- UDP ---

std::pair<UnifiedDataChannel::BasePipePtr, uint16_t> UnifiedDataChannel::CreatePipeWithUdpServer(
    std::unique_ptr<v1::ITraversal> traversal, asio::io_context& io) {
  auto station = station_.lock();
  if (!station) return {nullptr, 0};
  auto connected = std::make_shared<bool>(false);
  std::unique_ptr<v1::ITraversal> proxy = TraversalProxy::Create(std::move(traversal), connected);
  auto line = CreateUdpLine("", 0);
  if (!line) return {nullptr, 0};
  uint16_t localPort = 0;
  auto port = CreatePrivatePort(station, std::move(line), std::move(proxy), io, kUdpServer, kUdpClient, &localPort);
  return {std::make_unique<v1::PrivatePipe>(std::move(port), std::move(connected)), localPort};
}

UnifiedDataChannel::BasePipePtr UnifiedDataChannel::CreatePipeWithUdpClient(
    std::unique_ptr<v1::ITraversal> traversal, const std::string& ip, uint16_t port, asio::io_context& io) {
  auto station = station_.lock();
  if (!station) return nullptr;
  auto connected = std::make_shared<bool>(false);
  std::unique_ptr<v1::ITraversal> proxy = TraversalProxy::Create(std::move(traversal), connected);
  auto line = CreateUdpLine(ip, port);
  if (!line) return nullptr;
  auto portProxy = CreatePrivatePort(station, std::move(line), std::move(proxy), io, kUdpClient, kUdpServer, nullptr);
  return std::make_unique<v1::PrivatePipe>(std::move(portProxy), std::move(connected));
}

// --- Data-pipe twins: a new io context, the twin through the interface, a
// thread named after the local name ---

UnifiedDataChannel::DataPipePtr UnifiedDataChannel::CreatePipeWithLine(std::unique_ptr<v1::ILine> line) {
  auto io = std::make_unique<asio::io_context>();
  auto pipe = static_cast<v1::IUnifiedDataChannel*>(this)->CreatePipeWithLine(std::move(line), *io);
  if (!pipe) return nullptr;
  return std::make_unique<v1::DataPipe>(local_ + kLine, std::move(io), std::move(pipe));
}

std::pair<UnifiedDataChannel::DataPipePtr, uint16_t> UnifiedDataChannel::CreatePipeWithTcpServer() {
  return CreatePipeWithTcpServer(false);
}

std::pair<UnifiedDataChannel::DataPipePtr, uint16_t> UnifiedDataChannel::CreatePipeWithTcpServer(bool noDelay) {
  auto io = std::make_unique<asio::io_context>();
  auto result = static_cast<v1::IUnifiedDataChannel*>(this)->CreatePipeWithTcpServer(*io, noDelay);
  if (!result.first) return {nullptr, 0};
  return {std::make_unique<v1::DataPipe>(local_ + kTcpServer, std::move(io), std::move(result.first)),
          result.second};
}

UnifiedDataChannel::DataPipePtr UnifiedDataChannel::CreatePipeWithTcpClient(const std::string& ip, uint16_t port) {
  auto io = std::make_unique<asio::io_context>();
  auto pipe = static_cast<v1::IUnifiedDataChannel*>(this)->CreatePipeWithTcpClient(ip, port, *io);
  if (!pipe) return nullptr;
  return std::make_unique<v1::DataPipe>(local_ + kTcpClient, std::move(io), std::move(pipe));
}

std::pair<UnifiedDataChannel::DataPipePtr, uint16_t> UnifiedDataChannel::CreatePipeWithUdpServer(
    std::unique_ptr<v1::ITraversal> traversal) {
  auto io = std::make_unique<asio::io_context>();
  auto result = static_cast<v1::IUnifiedDataChannel*>(this)->CreatePipeWithUdpServer(std::move(traversal), *io);
  if (!result.first) return {nullptr, 0};
  return {std::make_unique<v1::DataPipe>(local_ + kUdpServer, std::move(io), std::move(result.first)),
          result.second};
}

UnifiedDataChannel::DataPipePtr UnifiedDataChannel::CreatePipeWithUdpClient(std::unique_ptr<v1::ITraversal> traversal,
                                                                            const std::string& ip, uint16_t port) {
  auto io = std::make_unique<asio::io_context>();
  auto pipe = static_cast<v1::IUnifiedDataChannel*>(this)->CreatePipeWithUdpClient(std::move(traversal), ip, port, *io);
  if (!pipe) return nullptr;
  return std::make_unique<v1::DataPipe>(local_ + kUdpClient, std::move(io), std::move(pipe));
}

// --- Pipes over the session's channels ---

UnifiedDataChannel::BasePipePtr UnifiedDataChannel::CreateBasePipe(uint32_t pid, const std::string& name,
                                                                   const v1::Requirement& requirement,
                                                                   asio::io_context& io) {
  return CreateBasePipe(pid, name, requirement, io, false);
}

UnifiedDataChannel::BasePipePtr UnifiedDataChannel::CreateBasePipe(uint32_t pid, const std::string& name,
                                                                   const v1::Requirement& requirement,
                                                                   asio::io_context& io, bool fireAndForget) {
  auto station = station_.lock();
  if (!station) {
    KVLOGW(kLogTag, "station is nullptr, create base pipe failed!");
    return nullptr;
  }
  if (pid == 0) pid = station->GeneratePid();
  KVLOGI(kLogTag, "Create base pipe, pid = {}, consigner = {}, consignee = {}", pid, local_, remote_);
  auto port = station->CreatePort(pid, io, requirement);
  port->SetStation(station);
  port->SetConsigner(local_ + NameSuffix(name));
  port->SetConsignee(remote_ + NameSuffix(name));
  return std::make_unique<v1::BasePipe>(std::move(port), fireAndForget);
}

UnifiedDataChannel::DataPipePtr UnifiedDataChannel::CreateDataPipe(uint32_t pid, const std::string& name,
                                                                   const v1::Requirement& requirement) {
  auto io = std::make_unique<asio::io_context>();
  auto pipe = static_cast<v1::IUnifiedDataChannel*>(this)->CreateBasePipe(pid, name, requirement, *io);
  if (!pipe) return nullptr;
  return std::make_unique<v1::DataPipe>(local_ + NameSuffix(name), std::move(io), std::move(pipe));
}

std::unique_ptr<v1::MessagePipe> UnifiedDataChannel::CreateMessagePipe(uint32_t pid, asio::io_context& io) {
  KVLOGI(kLogTag, "Create message pipe");
  auto pipe = CreateBasePipe(pid, "", v1::Requirement{true, 3, -1}, io, true);
  if (!pipe) return nullptr;
  auto message = std::make_unique<v1::MessagePipe>(std::move(pipe));
  if (cipher_) message->EnableCrypto(*cipher_);
  return message;
}

std::unique_ptr<v1::MessagePipe> UnifiedDataChannel::CreateMessagePipe(uint32_t pid) {
  return static_cast<v1::IUnifiedDataChannel*>(this)->CreateMessagePipe(pid, v1::Executor::GetCoreContext());
}

std::unique_ptr<v1::ControlPipe> UnifiedDataChannel::CreateControlPipe(uint32_t pid) {
  return CreateControlPipe(pid, std::make_unique<v1::IdContentConverter>());
}

std::unique_ptr<v1::ControlPipe> UnifiedDataChannel::CreateControlPipe(
    uint32_t pid, std::unique_ptr<v1::ControlPipe::IConverter> converter) {
  auto message = static_cast<v1::IUnifiedDataChannel*>(this)->CreateMessagePipe(pid);
  if (!message) return nullptr;
  return std::make_unique<v1::ControlPipe>(std::move(message), std::move(converter));
}

}  // namespace vexa

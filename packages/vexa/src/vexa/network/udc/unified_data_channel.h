// The pipe factory over a session's station. Ports are named local name +
// suffix (consigner) and remote name + suffix (consignee); data-pipe threads
// after the local name. The station is held weakly: once it is gone every
// operation gives an empty result. With a cipher whose method is not empty,
// message and control pipes are encrypted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "vexa/context/cipher.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {

class PortProxy;
class Station;

class UnifiedDataChannel : public v1::IUnifiedDataChannel {
 public:
  UnifiedDataChannel(std::shared_ptr<Station> station, const std::string& local, const std::string& remote);
  UnifiedDataChannel(std::shared_ptr<Station> station, const std::string& local, const std::string& remote,
                     const v1::Cipher& cipher);
  ~UnifiedDataChannel() override;

  uint32_t GeneratePid() override;

  BasePipePtr CreatePipeWithLine(std::unique_ptr<v1::ILine> line, asio::io_context& io) override;
  DataPipePtr CreatePipeWithLine(std::unique_ptr<v1::ILine> line) override;
  std::pair<BasePipePtr, uint16_t> CreatePipeWithTcpServer(asio::io_context& io) override;
  std::pair<DataPipePtr, uint16_t> CreatePipeWithTcpServer() override;
  std::pair<BasePipePtr, uint16_t> CreatePipeWithTcpServer(asio::io_context& io, bool noDelay) override;
  std::pair<DataPipePtr, uint16_t> CreatePipeWithTcpServer(bool noDelay) override;
  BasePipePtr CreatePipeWithTcpClient(const std::string& ip, uint16_t port, asio::io_context& io) override;
  DataPipePtr CreatePipeWithTcpClient(const std::string& ip, uint16_t port) override;
  std::pair<BasePipePtr, uint16_t> CreatePipeWithUdpServer(std::unique_ptr<v1::ITraversal> traversal,
                                                           asio::io_context& io) override;
  std::pair<DataPipePtr, uint16_t> CreatePipeWithUdpServer(std::unique_ptr<v1::ITraversal> traversal) override;
  BasePipePtr CreatePipeWithUdpClient(std::unique_ptr<v1::ITraversal> traversal, const std::string& ip,
                                      uint16_t port, asio::io_context& io) override;
  DataPipePtr CreatePipeWithUdpClient(std::unique_ptr<v1::ITraversal> traversal, const std::string& ip,
                                      uint16_t port) override;

  BasePipePtr CreateBasePipe(uint32_t pid, const std::string& name, const v1::Requirement& requirement,
                             asio::io_context& io) override;
  // As above with the base pipe's fire-and-forget flag.
  BasePipePtr CreateBasePipe(uint32_t pid, const std::string& name, const v1::Requirement& requirement,
                             asio::io_context& io, bool fireAndForget);
  DataPipePtr CreateDataPipe(uint32_t pid, const std::string& name, const v1::Requirement& requirement) override;
  std::unique_ptr<v1::MessagePipe> CreateMessagePipe(uint32_t pid) override;
  std::unique_ptr<v1::MessagePipe> CreateMessagePipe(uint32_t pid, asio::io_context& io) override;
  std::unique_ptr<v1::ControlPipe> CreateControlPipe(uint32_t pid) override;
  std::unique_ptr<v1::ControlPipe> CreateControlPipe(
      uint32_t pid, std::unique_ptr<v1::ControlPipe::IConverter> converter) override;

 private:
  // Steps shared by the pipes with a channel of their own: a pid, a channel
  // over line for it, its port named with the suffixes; the local port of the
  // channel's line when asked for.
  std::shared_ptr<PortProxy> CreatePrivatePort(const std::shared_ptr<Station>& station,
                                               std::unique_ptr<v1::ILine> line,
                                               std::unique_ptr<v1::ITraversal> traversal, asio::io_context& io,
                                               const std::string& localSuffix, const std::string& remoteSuffix,
                                               uint16_t* localPort);

  std::weak_ptr<Station> station_;
  std::string local_;
  std::string remote_;
  std::unique_ptr<v1::Cipher> cipher_;
};

}  // namespace vexa

// The pipe factory of one service of one session. Call it on a thread of the
// transport executor (Io or Core). Every result belongs to the caller; an
// empty result (null pipe, port 0) means the pipe could not be made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "vexa/network/line/requirement.h"
#include "vexa/network/udc/control_pipe.h"

namespace asio {
class io_context;
}

namespace vexa {
namespace v1 {

class ILine;
class ITraversal;
class BasePipe;
class DataPipe;
class MessagePipe;

class IUnifiedDataChannel {
 public:
  using BasePipePtr = std::unique_ptr<BasePipe>;
  using DataPipePtr = std::unique_ptr<DataPipe>;

  virtual ~IUnifiedDataChannel() = default;

  // 0 when the station is gone.
  virtual uint32_t GeneratePid() = 0;

  // Pipes with a channel of their own; the overloads without an io context
  // give a data pipe with a thread of its own. The server ones also answer
  // the local port the peer connects or sends to.
  virtual BasePipePtr CreatePipeWithLine(std::unique_ptr<ILine> line, asio::io_context& io) = 0;
  virtual DataPipePtr CreatePipeWithLine(std::unique_ptr<ILine> line) = 0;
  virtual std::pair<BasePipePtr, uint16_t> CreatePipeWithTcpServer(asio::io_context& io) = 0;
  virtual std::pair<DataPipePtr, uint16_t> CreatePipeWithTcpServer() = 0;
  virtual std::pair<BasePipePtr, uint16_t> CreatePipeWithTcpServer(asio::io_context& io, bool noDelay) = 0;
  virtual std::pair<DataPipePtr, uint16_t> CreatePipeWithTcpServer(bool noDelay) = 0;
  virtual BasePipePtr CreatePipeWithTcpClient(const std::string& ip, uint16_t port, asio::io_context& io) = 0;
  virtual DataPipePtr CreatePipeWithTcpClient(const std::string& ip, uint16_t port) = 0;
  virtual std::pair<BasePipePtr, uint16_t> CreatePipeWithUdpServer(std::unique_ptr<ITraversal> traversal,
                                                                   asio::io_context& io) = 0;
  virtual std::pair<DataPipePtr, uint16_t> CreatePipeWithUdpServer(std::unique_ptr<ITraversal> traversal) = 0;
  virtual BasePipePtr CreatePipeWithUdpClient(std::unique_ptr<ITraversal> traversal, const std::string& ip,
                                              uint16_t port, asio::io_context& io) = 0;
  virtual DataPipePtr CreatePipeWithUdpClient(std::unique_ptr<ITraversal> traversal, const std::string& ip,
                                              uint16_t port) = 0;

  // Pipes over the session's channels, on a pid both ends agree on (0: a
  // generated one).
  virtual BasePipePtr CreateBasePipe(uint32_t pid, const std::string& name, const Requirement& requirement,
                                     asio::io_context& io) = 0;
  virtual DataPipePtr CreateDataPipe(uint32_t pid, const std::string& name, const Requirement& requirement) = 0;
  // On the Core unit's context of the calling thread's executor.
  virtual std::unique_ptr<MessagePipe> CreateMessagePipe(uint32_t pid) = 0;
  virtual std::unique_ptr<MessagePipe> CreateMessagePipe(uint32_t pid, asio::io_context& io) = 0;
  virtual std::unique_ptr<ControlPipe> CreateControlPipe(uint32_t pid) = 0;
  virtual std::unique_ptr<ControlPipe> CreateControlPipe(uint32_t pid,
                                                         std::unique_ptr<ControlPipe::IConverter> converter) = 0;
};

}  // namespace v1
}  // namespace vexa

#include "vexa/network/line/line_factory.h"

#include <exception>

#include "kvlog/log_fmt.h"
#include "vexa/base/config.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/tcp_line.h"
#include "vexa/network/line/mp_line.h"
#include "vexa/network/line/udp_line.h"

namespace vexa {

namespace {

v1::Executor* CurrentExecutor(const char* tag) {
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) KVLOGE("VEXA", "{}: not called on an executor thread", tag);
  return executor;
}

// Runs body on Io; an exception becomes an error line and an empty line.
std::unique_ptr<v1::ILine> BuildOnIo(v1::Executor& executor, const std::string& tag,
                                     const std::function<std::unique_ptr<v1::ILine>()>& body) {
  std::unique_ptr<v1::ILine> line;
  executor.Io(tag, std::function<void()>([&] {
                try {
                  line = body();
                } catch (const std::exception& e) {
                  KVLOGE("VEXA", "{}: {}", tag, e.what());
                  line.reset();
                }
              }));
  return line;
}

}  // namespace

std::unique_ptr<v1::ILine> CreateClientTcpLine(v1::Life* life, const std::string& ip, uint16_t port,
                                               std::function<void(bool)> callback) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  v1::Executor* executor = CurrentExecutor(kTag.c_str());
  if (executor == nullptr) return nullptr;
  std::function<void(bool)> wrapped = executor->WrapAsPost(kTag, life, std::move(callback));
  return BuildOnIo(*executor, kTag, [&]() -> std::unique_ptr<v1::ILine> {
    std::shared_ptr<v1::ITcpConnector> connector = v1::CreateTcpConnector(v1::Executor::GetIoContext());
    if (!connector) {
      KVLOGE("VEXA", "No tcp connector for socket type {}", v1::Config::GetSocketType());
      return nullptr;
    }
    return std::make_unique<TcpLine>(std::move(connector), ip, port, std::move(wrapped));
  });
}

std::unique_ptr<v1::ILine> CreateServerTcpLine(v1::Life* life, std::function<void(bool)> callback, bool noDelay) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  v1::Executor* executor = CurrentExecutor(kTag.c_str());
  if (executor == nullptr) return nullptr;
  std::function<void(bool)> wrapped = executor->WrapAsPost(kTag, life, std::move(callback));
  return BuildOnIo(*executor, kTag, [&]() -> std::unique_ptr<v1::ILine> {
    std::unique_ptr<v1::ITcpAcceptor> acceptor = v1::CreateTcpAcceptor(v1::Executor::GetIoContext(), true, noDelay);
    if (!acceptor) {
      KVLOGE("VEXA", "No tcp acceptor for socket type {}", v1::Config::GetSocketType());
      return nullptr;
    }
    // The acceptor logs its own failure.
    if (acceptor->Listen("", 0).value() != 0) return nullptr;
    return std::make_unique<TcpLine>(std::shared_ptr<v1::ITcpAcceptor>(std::move(acceptor)), std::move(wrapped));
  });
}

std::unique_ptr<v1::ILine> CreateUdpLine(const std::string& ip, uint16_t port) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  v1::Executor* executor = CurrentExecutor(kTag.c_str());
  if (executor == nullptr) return nullptr;
  return BuildOnIo(*executor, kTag, [&]() -> std::unique_ptr<v1::ILine> {
    auto socket = v1::CreateUdpSocket(v1::Executor::GetIoContext(), 0);
    if (!socket) {
      KVLOGE("VEXA", "No udp socket for socket type {}", v1::Config::GetSocketType());
      return nullptr;
    }
    return std::make_unique<UdpLine>(ip, port, std::move(socket));
  });
}

std::unique_ptr<v1::ILine> CreateMpLine(const std::vector<std::string>& ips, uint16_t port, uint32_t conv) {
  static const std::string kTag = __PRETTY_FUNCTION__;
  v1::Executor* executor = CurrentExecutor(kTag.c_str());
  if (executor == nullptr) return nullptr;
  return BuildOnIo(*executor, kTag, [&]() -> std::unique_ptr<v1::ILine> {
    auto socket = v1::CreateUdpSocket(v1::Executor::GetIoContext(), 0);
    if (!socket) {
      KVLOGE("VEXA", "No udp socket for socket type {}", v1::Config::GetSocketType());
      return nullptr;
    }
    return std::make_unique<MpLine>(v1::Executor::GetIoContext(), conv, std::move(socket), ips, port);
  });
}

LineRepeatAcceptor::LineRepeatAcceptor() {
  if (v1::Executor::Current() == nullptr) {
    KVLOGE("VEXA", "LineRepeatAcceptor: not created on an executor thread");
    return;
  }
  try {
    acceptor_ = v1::CreateTcpAcceptor(v1::Executor::GetIoContext(), true, false);
  } catch (const std::exception& e) {
    KVLOGE("VEXA", "LineRepeatAcceptor: {}", e.what());
  }
}

LineRepeatAcceptor::~LineRepeatAcceptor() {
  static const std::string kTag = __PRETTY_FUNCTION__;
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) return;  // members go with the object
  executor->Io(kTag, std::function<void()>([this] {
                 line_.reset();
                 acceptor_.reset();
               }));
}

}  // namespace vexa

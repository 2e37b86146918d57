// Helpers shared by the line, channel and transport benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "vexa/executor/executor.h"
#include "vexa/network/channel/channel.h"
#include "vexa/network/line/line_factory.h"

namespace benchutil {

// An io_context running on a thread of its own; Run waits for f there.
struct IoThread {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> guard{asio::make_work_guard(io)};
  std::thread thread{[this] { io.run(); }};
  ~IoThread() {
    guard.reset();
    io.stop();
    thread.join();
  }
  template <typename F>
  void Run(F f) {
    std::promise<void> p;
    asio::post(io, [&] {
      f();
      p.set_value();
    });
    p.get_future().wait();
  }
};

// A connected TcpLine pair made by the factory on the executor.
inline void MakeTcpLines(vexa::v1::Executor& executor, std::unique_ptr<vexa::v1::ILine>& client,
                         std::unique_ptr<vexa::v1::ILine>& server) {
  std::promise<void> accepted, connected;
  executor.Exec("bench", [&] {
    server = vexa::CreateServerTcpLine(nullptr, [&](bool) { accepted.set_value(); }, true);
    client = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", server->GetLocalEndpoint().second,
                                       [&](bool) { connected.set_value(); });
  });
  accepted.get_future().wait();
  connected.get_future().wait();
}

// The receiving channel counts payload bytes and ends a round.
struct RoundReceiver {
  void Attach(vexa::Channel& channel) {
    channel.Recv([this](uint32_t, std::shared_ptr<std::vector<uint8_t>> payload) {
      received += payload->size();
      if (received >= expected && round) {
        auto p = std::move(round);
        p->set_value();
      }
      return true;
    });
  }
  size_t received = 0;
  size_t expected = 0;
  std::unique_ptr<std::promise<void>> round;
};

}  // namespace benchutil

// A receiver taking a mirror-video multicast stream: joins the group on its
// interface address, receives the group's and its own unicast datagrams on
// the group port, runs KCP on the announced conversation and acknowledges by
// unicast to the sender's source port; the frames come out of the video
// packet header. Its sockets and KCP run on a loop thread of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

namespace vexa {
namespace v1 {
class IPipeNode;
}
}  // namespace vexa

namespace testpeer {

class MulticastMember {
 public:
  struct Frame {
    std::vector<uint8_t> bytes;
    uint32_t seq = 0;
    uint64_t timestamp = 0;
  };

  MulticastMember(std::string address, std::string group, uint16_t port);
  ~MulticastMember();
  MulticastMember(const MulticastMember&) = delete;
  MulticastMember& operator=(const MulticastMember&) = delete;

  // Why the sockets could not be set up; empty when they were.
  std::string Error() const { return error_; }
  const std::string& Address() const { return address_; }

  // Opens the conversation; acknowledgements go to the sender.
  void Start(uint32_t conv, const std::string& sender_address, uint16_t sender_port);
  std::vector<Frame> Frames() const;
  size_t FrameCount() const;

 private:
  class Collector;
  class Output;
  void Receive(asio::ip::udp::socket& socket, std::shared_ptr<std::vector<uint8_t>> buffer);  // loop thread
  void RunOnLoop(const std::function<void()>& task);

  const std::string address_;
  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  asio::ip::udp::socket group_socket_;
  asio::ip::udp::socket unicast_socket_;
  asio::ip::udp::endpoint sender_;                  // loop thread
  std::shared_ptr<vexa::v1::IPipeNode> kcp_;        // loop thread
  std::string error_;
  mutable std::mutex mutex_;
  std::vector<Frame> frames_;
  std::thread thread_;
};

}  // namespace testpeer

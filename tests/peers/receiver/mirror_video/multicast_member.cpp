#include "receiver/multicast_member.h"

#include <future>
#include <utility>

#include <asio/ip/multicast.hpp>
#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include "mirror_video/data/video_packet.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace testpeer {

// Above the video packet node: records each frame.
class MulticastMember::Collector : public vexa::v1::LinkedPipeNode {
 public:
  explicit Collector(MulticastMember& owner) : owner_(owner) {}
  std::string GetName() const override { return "Collector"; }
  void Pack(const std::vector<uint8_t>&, nlohmann::json&&) override {}
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    Frame frame;
    frame.bytes = std::move(data);
    frame.seq = meta.value("seq", 0u);
    frame.timestamp = meta.value("timestamp", uint64_t{0});
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    owner_.frames_.push_back(std::move(frame));
  }

 private:
  MulticastMember& owner_;
};

// Below KCP: its datagrams (acknowledgements, probes) go to the sender.
class MulticastMember::Output : public vexa::v1::LinkedPipeNode {
 public:
  explicit Output(MulticastMember& owner) : owner_(owner) {}
  std::string GetName() const override { return "Output"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&&) override {
    asio::error_code ec;
    owner_.unicast_socket_.send_to(asio::buffer(data), owner_.sender_, 0, ec);
  }
  void Unpack(std::vector<uint8_t>&&, nlohmann::json&&) override {}

 private:
  MulticastMember& owner_;
};

MulticastMember::MulticastMember(std::string address, std::string group, uint16_t port)
    : address_(std::move(address)), guard_(asio::make_work_guard(io_)), group_socket_(io_), unicast_socket_(io_) {
  try {
    const auto group_address = asio::ip::make_address_v4(group);
    const auto own = asio::ip::make_address_v4(address_);
    group_socket_.open(asio::ip::udp::v4());
    group_socket_.set_option(asio::ip::udp::socket::reuse_address(true));
    group_socket_.bind({group_address, port});
    group_socket_.set_option(asio::ip::multicast::join_group(group_address, own));
    unicast_socket_.open(asio::ip::udp::v4());
    unicast_socket_.set_option(asio::ip::udp::socket::reuse_address(true));
    unicast_socket_.bind({own, port});
  } catch (const std::exception& e) {
    error_ = e.what();
  }
  if (error_.empty()) {
    Receive(group_socket_, std::make_shared<std::vector<uint8_t>>(65536));
    Receive(unicast_socket_, std::make_shared<std::vector<uint8_t>>(65536));
  }
  thread_ = std::thread([this] { io_.run(); });
}

MulticastMember::~MulticastMember() {
  RunOnLoop([this] {
    asio::error_code ec;
    group_socket_.close(ec);
    unicast_socket_.close(ec);
    kcp_.reset();
  });
  guard_.reset();
  // The KCP clock may still have a wait queued: end the loop regardless.
  io_.stop();
  thread_.join();
}

void MulticastMember::RunOnLoop(const std::function<void()>& task) {
  std::promise<void> done;
  asio::post(io_, [&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

void MulticastMember::Start(uint32_t conv, const std::string& sender_address, uint16_t sender_port) {
  RunOnLoop([this, conv, sender_address, sender_port] {
    sender_ = asio::ip::udp::endpoint(asio::ip::make_address_v4(sender_address), sender_port);
    auto collector = std::make_shared<Collector>(*this);
    auto packet = std::make_shared<vexa::v1::CustomPacketPipeNode<vexa::video::VideoPacket, true>>("Video packet");
    auto kcp = std::make_shared<vexa::v1::KcpPipeNode>(io_, conv);
    auto output = std::make_shared<Output>(*this);
    collector->SetNext(packet);
    packet->SetPrior(collector);
    packet->SetNext(kcp);
    kcp->SetPrior(packet);
    kcp->SetNext(output);
    output->SetPrior(kcp);
    kcp_ = kcp;
  });
}

void MulticastMember::Receive(asio::ip::udp::socket& socket, std::shared_ptr<std::vector<uint8_t>> buffer) {
  auto from = std::make_shared<asio::ip::udp::endpoint>();
  socket.async_receive_from(asio::buffer(*buffer), *from,
                            [this, &socket, buffer, from](const asio::error_code& ec, size_t size) {
                              if (ec) return;
                              if (kcp_) {
                                kcp_->Unpack(std::vector<uint8_t>(buffer->begin(), buffer->begin() + size),
                                             nlohmann::json::object());
                              }
                              Receive(socket, buffer);
                            });
}

std::vector<MulticastMember::Frame> MulticastMember::Frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

size_t MulticastMember::FrameCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frames_.size();
}

}  // namespace testpeer

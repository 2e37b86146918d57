// The last node of the multicast video pipe: sends new KCP segments once to a
// multicast group, takes each member's acknowledgements by unicast and feeds
// the KCP engine above one merged acknowledgement per segment only once every
// member has it, with the smallest window any member advertised.
// Retransmissions go to the group while nobody has the segment, else by
// unicast to the members that lack it. At most 32 members.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/executor/life.h"

namespace asio {
class io_context;
}

namespace vexa {
namespace v1 {
class IUdpSocket;
}
namespace video {

class MulticastSendNode : public vexa::v1::LinkedPipeNode, public vexa::v1::Life {
 public:
  static constexpr const char* kGroupAddress = "239.255.73.82";
  static constexpr uint16_t kGroupPort = 7382;
  static constexpr size_t kHeaderSize = 24;
  static constexpr uint8_t kPush = 81;
  static constexpr uint8_t kAck = 82;
  static constexpr uint8_t kProbe = 83;
  static constexpr uint8_t kWindowReport = 84;
  // The most segments one KCP sender can have in flight (its window field
  // is 16 bits); a new sequence number further ahead of the base restarts
  // the acknowledgement queue at that number.
  static constexpr uint32_t kWindow = 65536;

  // Where segments go; the defaults are the announced group and port.
  struct Endpoints {
    std::string group_address = kGroupAddress;
    uint16_t group_port = kGroupPort;
    uint16_t member_port = kGroupPort;
  };

  struct Member {
    std::string address;
    uint16_t window = 0;
  };

  explicit MulticastSendNode(asio::io_context& io);
  MulticastSendNode(asio::io_context& io, Endpoints endpoints);
  ~MulticastSendNode() override;

  // The conversation id for the pipe's KCP node; a new one once anything
  // was sent since the last draw.
  uint32_t Reset();
  // Binds to the local address with a free port and starts receiving; the
  // port, or 0 on failure.
  uint16_t Bind(const std::string& address);
  std::pair<std::string, uint16_t> GetMulticastEndpoint() const;
  void SetMembers(const std::vector<std::string>& addresses);
  void RemoveMember(const std::string& address);

  std::string GetName() const override { return "Multicast sender"; }
  bool IsBusy() const override { return false; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

  // Datagrams as the socket would hand them over; the fuzzer and tests feed
  // them directly.
  void OnDatagram(const uint8_t* data, size_t size, const std::string& address);

  uint32_t Conv() const { return conv_; }
  uint32_t Base() const { return base_; }
  uint32_t NextSequence() const { return next_; }
  uint32_t AbsentMask() const { return absent_; }
  const std::deque<uint32_t>& Acknowledgements() const { return acks_; }
  const std::vector<Member>& Members() const { return members_; }

 private:
  void Output(const uint8_t* data, size_t size);
  void Push(const uint8_t* data, size_t size);
  void AckInput(const uint8_t* data, size_t size, const std::string& address);
  void ProbeInput(const uint8_t* data, size_t size, const std::string& address);
  void Merge(uint32_t ts);
  void Send(const uint8_t* data, size_t size, const std::string& address, uint16_t port);
  void Receive();

  const Endpoints endpoints_;
  std::unique_ptr<vexa::v1::IUdpSocket> socket_;
  std::shared_ptr<std::vector<uint8_t>> buffer_;
  uint32_t conv_ = 0;
  uint32_t base_ = 0;
  uint32_t next_ = 0;
  std::vector<Member> members_;
  std::deque<uint32_t> acks_;
  uint32_t absent_ = 0xFFFFFFFFu;
};

}  // namespace video
}  // namespace vexa

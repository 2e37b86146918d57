#include "mirror_video/data/pipe_node/multicast_send_node.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "mirror_video/log_tag.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace vexa {
namespace video {

namespace {

constexpr size_t kBufferSize = 1500;
constexpr uint32_t kAll = 0xFFFFFFFFu;
constexpr size_t kMaxMembers = 32;

uint32_t Read32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Write32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Write16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Segment header offsets.
constexpr size_t kConv = 0, kCmd = 4, kFrg = 5, kWnd = 6, kTs = 8, kSn = 12, kUna = 16, kLen = 20;

uint32_t NowMs() {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

MulticastSendNode::MulticastSendNode(asio::io_context& io) : MulticastSendNode(io, Endpoints()) {}

MulticastSendNode::MulticastSendNode(asio::io_context& io, Endpoints endpoints)
    : endpoints_(std::move(endpoints)),
      socket_(vexa::v1::CreateUdpSocket(io, 0)),
      buffer_(std::make_shared<std::vector<uint8_t>>(kBufferSize, 0)) {
  Reset();
}

MulticastSendNode::~MulticastSendNode() {
  if (socket_) socket_->Cancel();
  socket_.reset();
  KVLOGI(kLogTag, "UDP node closed");
}

uint32_t MulticastSendNode::Reset() {
  if (base_ == 0 && next_ == 0 && conv_ != 0) return conv_;
  conv_ = static_cast<uint32_t>(std::rand()) + 1;
  KVLOGI(kLogTag, "Reset {}", conv_);
  members_.clear();
  acks_.clear();
  absent_ = kAll;
  base_ = 0;
  next_ = 0;
  return conv_;
}

uint16_t MulticastSendNode::Bind(const std::string& address) {
  KVLOGI(kLogTag, "Bind {}", address);
  if (!socket_) {
    KVLOGE(kLogTag, "Error({}) when udp socket bind, {}", -1, "no socket");
    return 0;
  }
  const std::error_code ec = socket_->Bind(address, 0);
  if (ec) {
    KVLOGE(kLogTag, "Error({}) when udp socket bind, {}", ec.value(), ec.message());
    return 0;
  }
  Receive();
  return socket_->GetLocalEndpoint().second;
}

std::pair<std::string, uint16_t> MulticastSendNode::GetMulticastEndpoint() const {
  return {endpoints_.group_address, endpoints_.group_port};
}

void MulticastSendNode::SetMembers(const std::vector<std::string>& addresses) {
  for (const auto& address : addresses) {
    if (members_.size() >= kMaxMembers) {
      KVLOGE(kLogTag, "Member {} left out: at most {} members", address, kMaxMembers);
      continue;
    }
    absent_ &= ~(1u << members_.size());
    members_.push_back(Member{address, 0});
  }
  KVLOGI(kLogTag, "mask: {:b}", absent_);
}

void MulticastSendNode::RemoveMember(const std::string& address) {
  uint32_t mask = absent_;
  for (size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].address != address) continue;
    members_[i].address.clear();
    members_[i].window = 0xFFFF;
    mask |= 1u << i;
  }
  if (mask == absent_) return;
  absent_ = mask;
  KVLOGI(kLogTag, "mask: {:b}", absent_);
  for (auto& set : acks_) set |= absent_;
  Merge(NowMs());
}

void MulticastSendNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&&) { Output(data.data(), data.size()); }

void MulticastSendNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  if (prior_) prior_->Unpack(std::move(data), std::move(meta));
}

void MulticastSendNode::Output(const uint8_t* data, size_t size) {
  // Several segments back to back go out one by one.
  while (size > 0) {
    size_t first = size;
    uint8_t cmd = 0;
    if (size >= kHeaderSize) {
      first = std::min<size_t>(size, kHeaderSize + size_t{Read32(data + kLen)});
      cmd = data[kCmd];
    }
    if (cmd == kProbe) {
      for (const auto& m : members_) {
        if (!m.address.empty()) Send(data, first, m.address, endpoints_.member_port);
      }
    } else if (cmd == kPush) {
      Push(data, first);
    }
    data += first;
    size -= first;
  }
}

void MulticastSendNode::Push(const uint8_t* data, size_t size) {
  const uint32_t sn = Read32(data + kSn);
  // Sequence numbers wrap: the distance from the base decides, as KCP's own.
  const uint32_t ahead = sn - base_;
  if (static_cast<int32_t>(ahead) < 0) return;
  if (ahead >= acks_.size()) {
    if (ahead >= kWindow) {
      KVLOGW(kLogTag, "Sequence {} is {} past base {}, acknowledgements restart there", sn, ahead, base_);
      acks_.clear();
      base_ = sn;
    }
    // One set per sequence number, so a set's place always gives its number.
    acks_.resize(static_cast<size_t>(sn - base_) + 1, absent_);
    next_ = sn + 1;
    Send(data, size, endpoints_.group_address, endpoints_.group_port);
    return;
  }
  const uint32_t set = acks_[ahead];
  if (set == absent_) {
    Send(data, size, endpoints_.group_address, endpoints_.group_port);
    return;
  }
  for (size_t i = 0; i < members_.size(); ++i) {
    if (!(set & (1u << i))) Send(data, size, members_[i].address, endpoints_.member_port);
  }
}

void MulticastSendNode::OnDatagram(const uint8_t* data, size_t size, const std::string& address) {
  if (size < kHeaderSize || Read32(data + kConv) != conv_) return;
  switch (data[kCmd]) {
    case kAck:
      AckInput(data, size, address);
      break;
    case kProbe:
      ProbeInput(data, size, address);
      break;
    default:
      break;
  }
}

void MulticastSendNode::AckInput(const uint8_t* data, size_t size, const std::string& address) {
  uint32_t ts = 0;
  for (size_t offset = 0; offset < size; offset += kHeaderSize) {
    uint8_t record[kHeaderSize] = {};
    // A final short record reads as zeros.
    if (size - offset >= kHeaderSize) std::memcpy(record, data + offset, kHeaderSize);
    const uint32_t sn = Read32(record + kSn);
    const uint16_t wnd = Read16(record + kWnd);
    ts = Read32(record + kTs);
    const uint32_t ahead = sn - base_;
    if (ahead >= acks_.size()) continue;
    uint32_t& set = acks_[ahead];
    for (size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].address != address) continue;
      members_[i].window = wnd;
      if (!(set & (1u << i))) {
        set |= 1u << i;
        break;
      }
    }
  }
  Merge(ts);
}

void MulticastSendNode::ProbeInput(const uint8_t* data, size_t, const std::string& address) {
  const uint16_t wnd = Read16(data + kWnd);
  for (auto& m : members_) {
    if (m.address == address) m.window = wnd;
  }
  std::vector<uint8_t> header(data, data + kHeaderSize);
  Write16(header.data() + kWnd, 0);
  if (prior_) prior_->Unpack(std::move(header), nlohmann::json::object());
}

void MulticastSendNode::Merge(uint32_t ts) {
  if (members_.empty()) return;
  uint16_t min_window = members_.front().window;
  for (const auto& m : members_) min_window = std::min(min_window, m.window);
  uint32_t leading = 0;
  while (leading < acks_.size() && acks_[leading] == kAll) ++leading;
  const uint32_t new_base = base_ + leading;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < acks_.size(); ++i) {
    if (acks_[i] != kAll) continue;
    uint8_t seg[kHeaderSize] = {};
    Write32(seg + kConv, conv_);
    seg[kCmd] = kAck;
    seg[kFrg] = 0;
    Write16(seg + kWnd, min_window);
    Write32(seg + kTs, ts);
    Write32(seg + kSn, base_ + static_cast<uint32_t>(i));
    Write32(seg + kUna, new_base);
    Write32(seg + kLen, 0);
    out.insert(out.end(), seg, seg + kHeaderSize);
  }
  base_ = new_base;
  acks_.erase(acks_.begin(), acks_.begin() + leading);
  if (!out.empty() && prior_) prior_->Unpack(std::move(out), nlohmann::json::object());
}

void MulticastSendNode::Send(const uint8_t* data, size_t size, const std::string& address, uint16_t port) {
  if (!socket_ || address.empty()) return;
  socket_->SendTo(std::vector<uint8_t>(data, data + size), address, port);
}

void MulticastSendNode::Receive() {
  if (!socket_) return;
  auto buffer = buffer_;
  socket_->AsyncReceive(buffer, Guard([this, buffer](const std::error_code& ec, size_t size,
                                                     const std::string& address, uint16_t) {
                          if (ec) {
                            KVLOGE(kLogTag, "Error({}) when udp socket AsyncReceive, {}", ec.value(), ec.message());
                            return;
                          }
                          OnDatagram(buffer->data(), std::min(size, buffer->size()), address);
                          Receive();
                        }));
}

}  // namespace video
}  // namespace vexa

// Frames a feature's own packet type: a fixed-size header in front of every
// body. The node owns one helper of the packet type, found through
// CustomPacketTraits<P>; by default P names its helper P::Helper and its
// header size P::kHeaderSize, and the decoded header holds payloadSize.
// Feature packet types with other names specialise the traits.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/pack_buffer.h"

namespace vexa {
namespace v1 {

template <typename P>
struct CustomPacketTraits {
  using Helper = typename P::Helper;
  static constexpr size_t kHeaderSize = P::kHeaderSize;
  template <typename Header>
  static size_t BodySize(const Header& header) {
    return static_cast<size_t>(header.payloadSize);
  }
};

template <typename P, bool kStream>
class CustomPacketPipeNode;

// The stream form: received bytes are a byte stream cut back into packets.
template <typename P>
class CustomPacketPipeNode<P, true> : public LinkedPipeNode {
 public:
  using Traits = CustomPacketTraits<P>;

  explicit CustomPacketPipeNode(std::string name) : name_(std::move(name)) {}

  std::string GetName() const override { return name_; }

  // Errors of the helper's header writer (a missing meta key) reach the caller.
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override {
    const std::vector<uint8_t> header = helper_.PackHeader(data, meta);
    PackBuffer::Lease lease(pack_buffer_);
    std::vector<uint8_t>& out = lease.Bytes();
    out.assign(header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    if (next_) next_->Pack(out, std::move(meta));
  }

  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    // With nothing buffered, packets are cut straight from the message, and a
    // message that is one whole packet becomes its payload in its own storage.
    const bool direct = buffer_.empty();
    if (!direct) buffer_.insert(buffer_.end(), data.begin(), data.end());
    std::vector<uint8_t>& bytes = direct ? data : buffer_;
    size_t offset = 0;
    while (bytes.size() - offset >= Traits::kHeaderSize) {
      size_t body = 0;
      try {
        const auto header = helper_.UnpackHeader(bytes.data() + offset, bytes.size() - offset, meta);
        body = Traits::BodySize(header);
      } catch (const std::exception& e) {
        // No way to find the next header: discard what is buffered.
        KVLOGE("VEXA", "{}: cannot decode packet header, {} bytes discarded: {}", name_, bytes.size() - offset,
               e.what());
        buffer_.clear();
        return;
      }
      const size_t available = bytes.size() - offset - Traits::kHeaderSize;
      if (available < body) break;
      if (direct && offset == 0 && available == body) {
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(Traits::kHeaderSize));
        if (prior_) prior_->Unpack(std::move(bytes), nlohmann::json(meta));
        return;
      }
      const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset + Traits::kHeaderSize);
      std::vector<uint8_t> payload(begin, begin + static_cast<std::ptrdiff_t>(body));
      offset += Traits::kHeaderSize + body;
      if (prior_) prior_->Unpack(std::move(payload), nlohmann::json(meta));
    }
    if (direct) {
      buffer_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
    } else {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
  }

 private:
  std::string name_;
  typename Traits::Helper helper_;
  std::vector<uint8_t> buffer_;
  PackBuffer pack_buffer_;
};

}  // namespace v1
}  // namespace vexa

// Frames a feature's own packet type: a fixed-size header in front of every
// body. The node owns one helper of the packet type, found through
// CustomPacketTraits<P>; by default P names its helper P::Helper and its
// header size P::kHeaderSize, and the decoded header holds payloadSize.
// Feature packet types with other names specialise the traits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>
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

namespace custom_packet {
// Whether the helper writes a header from the body's size alone.
template <typename H, typename = void>
struct SizedHeader : std::false_type {};
template <typename H>
struct SizedHeader<H, std::void_t<decltype(std::declval<H&>().PackHeaderForSize(
                          size_t{}, std::declval<nlohmann::json&>()))>> : std::true_type {};
}  // namespace custom_packet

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
    if (next_ && next_->TakesPieces()) {
      // Header and body go on apart: the next copy joins them.
      const PackPiece pieces[2] = {{header.data(), header.size()}, {data.data(), data.size()}};
      next_->PackPieces(pieces, 2, std::move(meta));
      return;
    }
    PackBuffer::Lease lease(pack_buffer_);
    std::vector<uint8_t>& out = lease.Bytes();
    out.assign(header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    if (next_) next_->Pack(out, std::move(meta));
  }

  // A body in pieces is read where it lies when the header needs only its size.
  bool TakesPieces() const override { return custom_packet::SizedHeader<typename Traits::Helper>::value; }

  void PackPieces(const PackPiece* pieces, size_t count, nlohmann::json&& meta) override {
    if constexpr (custom_packet::SizedHeader<typename Traits::Helper>::value) {
      size_t size = 0;
      for (size_t i = 0; i < count; ++i) size += pieces[i].size;
      const std::vector<uint8_t> header = helper_.PackHeaderForSize(size, meta);
      if (next_ && next_->TakesPieces()) {
        std::vector<PackPiece> all;
        all.reserve(count + 1);
        all.push_back({header.data(), header.size()});
        all.insert(all.end(), pieces, pieces + count);
        next_->PackPieces(all.data(), all.size(), std::move(meta));
        return;
      }
      PackBuffer::Lease lease(pack_buffer_);
      std::vector<uint8_t>& out = lease.Bytes();
      out.assign(header.begin(), header.end());
      for (size_t i = 0; i < count; ++i) out.insert(out.end(), pieces[i].data, pieces[i].data + pieces[i].size);
      if (next_) next_->Pack(out, std::move(meta));
    } else {
      IPipeNode::PackPieces(pieces, count, std::move(meta));
    }
  }

  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    size_t start = 0;
    if (gathering_) {
      // The body of a large packet grows in the storage it is handed on in.
      start = std::min(data.size(), gather_size_ - body_.size());
      body_.insert(body_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(start));
      if (body_.size() < gather_size_) return;
      gathering_ = false;
      HandGathered(meta);
      if (start == data.size()) return;
    }
    // With nothing buffered, packets are cut straight from the message, and a
    // message that is one whole packet becomes its payload in its own storage.
    const bool direct = buffer_.empty();
    if (!direct) buffer_.insert(buffer_.end(), data.begin(), data.end());
    std::vector<uint8_t>& bytes = direct ? data : buffer_;
    size_t offset = direct ? start : 0;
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
      if (available < body) {
        if (body >= kGatherFrom) {
          StartGathering(bytes.data() + offset, available, body);
          buffer_.clear();
          return;
        }
        break;
      }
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

  // From this body size on, a packet that does not arrive whole gathers its
  // body apart from its header.
  static constexpr size_t kGatherFrom = 64 * 1024;
  // Room taken at once for a gathered body; a larger one grows as it arrives,
  // so a header claiming more than comes takes no more memory than came.
  static constexpr size_t kGatherRoomAtMost = 16 * 1024 * 1024;

 private:
  // packet holds a header and the first available bytes of its body.
  void StartGathering(const uint8_t* packet, size_t available, size_t body) {
    header_.assign(packet, packet + Traits::kHeaderSize);
    header_.insert(header_.end(), packet + Traits::kHeaderSize,
                   packet + Traits::kHeaderSize + std::min(available, kHeaderTail));
    body_ = std::vector<uint8_t>();
    body_.reserve(std::min(body, kGatherRoomAtMost));
    body_.assign(packet + Traits::kHeaderSize, packet + Traits::kHeaderSize + available);
    gather_size_ = body;
    gathering_ = true;
  }

  // The meta comes from the header, decoded again with the message that
  // completed the body, as for a packet cut from buffered bytes.
  void HandGathered(nlohmann::json& meta) {
    std::vector<uint8_t> payload = std::move(body_);
    body_ = std::vector<uint8_t>();
    const size_t kept = header_.size() - Traits::kHeaderSize;
    const size_t shown = std::min(payload.size(), kHeaderTail);
    if (kept < shown) {
      header_.insert(header_.end(), payload.begin() + static_cast<std::ptrdiff_t>(kept),
                     payload.begin() + static_cast<std::ptrdiff_t>(shown));
    }
    try {
      helper_.UnpackHeader(header_.data(), header_.size(), meta);
    } catch (const std::exception& e) {
      KVLOGE("VEXA", "{}: cannot decode packet header, {} bytes discarded: {}", name_,
             Traits::kHeaderSize + payload.size(), e.what());
      return;
    }
    if (prior_) prior_->Unpack(std::move(payload), nlohmann::json(meta));
  }

  // Leading body bytes kept beside a gathered packet's header.
  static constexpr size_t kHeaderTail = 64;

  std::string name_;
  typename Traits::Helper helper_;
  std::vector<uint8_t> buffer_;
  PackBuffer pack_buffer_;
  // A large packet being gathered: its header (with the body's first bytes),
  // its body so far and the body's size.
  bool gathering_ = false;
  std::vector<uint8_t> header_;
  std::vector<uint8_t> body_;
  size_t gather_size_ = 0;
};

}  // namespace v1
}  // namespace vexa

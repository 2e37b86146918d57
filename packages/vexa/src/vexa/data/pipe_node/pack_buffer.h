// A node's reusable output buffer for Pack. Messages of a steady size then
// cost neither an allocation nor a zero-fill per message. A Pack re-entered
// from further down the chain, while the buffer is still being read, gets a
// fresh vector instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexa {
namespace v1 {

class PackBuffer {
 public:
  class Lease {
   public:
    explicit Lease(PackBuffer& owner) : owner_(owner), shared_(!owner.busy_) { owner_.busy_ = true; }
    ~Lease() {
      if (!shared_) return;
      owner_.busy_ = false;
      // A rare large message does not pin its storage for the node's lifetime.
      if (owner_.bytes_.capacity() > kKeepAtMost) std::vector<uint8_t>().swap(owner_.bytes_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::vector<uint8_t>& Bytes() { return shared_ ? owner_.bytes_ : own_; }

   private:
    PackBuffer& owner_;
    const bool shared_;
    std::vector<uint8_t> own_;
  };

  static constexpr size_t kKeepAtMost = 256 * 1024;

 private:
  std::vector<uint8_t> bytes_;
  bool busy_ = false;
};

}  // namespace v1
}  // namespace vexa

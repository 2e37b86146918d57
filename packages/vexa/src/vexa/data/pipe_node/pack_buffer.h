// A node's reusable output buffer for Pack. Messages of a steady size then
// cost neither an allocation nor a zero-fill per message. A Pack re-entered
// from further down the chain, while the buffer is still being read, gets a
// fresh vector instead. Storage above kKeepAtMost is kept only until a
// message that fits in less, so a stream of large messages (video frames)
// reuses it while a rare large message does not pin it.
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
      // Large storage stays only while the latest message needed it.
      if (owner_.bytes_.capacity() > kKeepAtMost && owner_.bytes_.size() <= kKeepAtMost) {
        std::vector<uint8_t>().swap(owner_.bytes_);
      }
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

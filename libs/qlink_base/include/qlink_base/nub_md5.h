// MD5 digest (RFC 1321). The digest may be read at any point; more bytes
// may still be fed afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nub {

class MD5 {
 public:
  MD5();
  explicit MD5(const std::string& text);

  void update(const void* data, size_t n);
  void update(const std::string& text) { update(text.data(), text.size()); }
  // One 64-byte block into the state.
  void transform(const uint8_t block[64]);
  // The compression function alone, on caller-held state words.
  static void compress(uint32_t state[4], const uint8_t block[64]);
  // Computes the digest of everything fed so far; the running state is kept.
  void final();
  // 32 lower-case hexadecimal digits of the digest of everything fed.
  std::string toString();
  const uint8_t* digest() const { return digest_; }

 private:
  void reset();

  uint32_t state_[4];
  uint32_t count_[2];  // bit count, low word first
  uint8_t buffer_[64];
  uint8_t digest_[16];
  bool finished_;
};

}  // namespace nub

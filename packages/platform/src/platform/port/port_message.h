// Port messages between local processes, in place of Mach port messages: a
// 32-bit id, an optional reply port (by name) and an ordered list of byte
// blocks. On a stream socket each message is framed with lengths (host byte
// order):
//   u32 body length | u32 id | u16 reply-name length, name | u32 block count |
//   per block: u32 length, bytes
// PortMessageReader takes such a stream apart and rejects frames that
// overrun, exceed the bounds or carry a reply name that is not a plain name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

inline constexpr size_t kPortMessageMaxBytes = 64u << 20;  // one frame's body
inline constexpr size_t kPortMessageMaxBlocks = 1024;
inline constexpr size_t kPortNameMaxLength = 96;

// A block of bytes: owned, or borrowed from the caller for the length of a send.
class PortData {
 public:
  PortData() = default;
  static PortData Copy(const void* data, size_t size);
  static PortData NoCopy(const void* data, size_t size);
  static PortData Own(std::vector<uint8_t> bytes);
  template <typename T>
  static PortData Value(const T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    return Copy(&value, sizeof(value));
  }

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  std::shared_ptr<const std::vector<uint8_t>> owned_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// A name a port may have: 1 to kPortNameMaxLength characters of
// [A-Za-z0-9._-], not starting with '.'.
bool IsValidPortName(const std::string& name);

// The frame of one message; empty when it would exceed the bounds.
std::vector<uint8_t> EncodePortMessageHeader(uint32_t msgid, const std::string& replyName,
                                             const std::vector<PortData>& blocks);

struct RawPortMessage {
  uint32_t msgid = 0;
  std::string replyName;  // empty: no reply port
  std::vector<std::vector<uint8_t>> blocks;
};

class PortMessageReader {
 public:
  enum class Status { kNeedMore, kMessage, kError };

  void Append(const uint8_t* data, size_t size);
  // The next whole message, or kNeedMore, or kError with the reason (the
  // stream cannot be read further).
  Status Next(RawPortMessage* message, std::string* error);
  // Bytes of an unfinished message wait.
  bool HasPartial() const { return buffer_.size() > consumed_; }

 private:
  std::vector<uint8_t> buffer_;
  size_t consumed_ = 0;
  bool failed_ = false;
};

}  // namespace platform

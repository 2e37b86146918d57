// Binary records: a growable byte buffer, a writer (Pack) and a reader
// (Unpack) with a selectable byte order, and the container helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace nub {

// Byte order codes: big-endian (the default) and little-endian.
enum ByteOrder { ORDER_BIG = 4321, ORDER_LITTLE = 1234 };

class PacketError : public std::runtime_error {
 public:
  explicit PacketError(const std::string& what) : std::runtime_error(what) {}
};

class PackError : public PacketError {
 public:
  explicit PackError(const std::string& what) : PacketError(what) {}
};

class UnpackError : public PacketError {
 public:
  explicit UnpackError(const std::string& what) : PacketError(what) {}
};

class ResourceLimitException : public std::runtime_error {
 public:
  explicit ResourceLimitException(const std::string& what) : std::runtime_error(what) {}
};

class SerializerError : public std::exception {
 public:
  explicit SerializerError(const std::string& what) : what_(what) {}
  ~SerializerError() override;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

// Bytes held in [begin, end) of the storage; the first 1024 bytes of
// storage live inside the object.
class ByteBuffer {
 public:
  static const uint32_t INLINE_SIZE = 1024;
  static const uint32_t MAX_SIZE = 67108864;

  ByteBuffer();
  virtual ~ByteBuffer();
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // Makes room for n more bytes after end: compacts in place when the
  // storage has room, else moves to a bigger heap block. Throws
  // ResourceLimitException("buffer overflow") past the maximum size, unchanged.
  void alloc(size_t n);

  char* begin() const { return begin_; }
  char* end() const { return end_; }
  size_t size() const { return static_cast<size_t>(end_ - begin_); }
  bool empty() const { return begin_ == end_; }
  const char* storage() const { return storage_; }
  uint32_t capacity() const { return capacity_; }
  uint32_t maxSize() const { return max_size_; }
  // Free bytes after end.
  size_t freeSize() const { return static_cast<size_t>(storage_ + capacity_ - end_); }

  // Copies n bytes to the end, growing first when needed.
  void append(const void* data, size_t n);
  // The caller wrote n bytes after end (at most freeSize()).
  void produced(size_t n);
  // Drops n bytes (at most size()) from the front.
  void consume(size_t n);
  void clear() { begin_ = end_ = storage_; }

 private:
  char inline_[INLINE_SIZE];
  char* storage_;
  char* begin_;
  char* end_;
  uint32_t capacity_;
  uint32_t max_size_;
  bool doubling_;
};

class Serializer {
 public:
  explicit Serializer(int order = ORDER_BIG);
  virtual ~Serializer();
  Serializer(const Serializer&) = delete;
  Serializer& operator=(const Serializer&) = delete;

  void setByteOrder(int order) { order_ = order; }
  int byteOrder() const { return order_; }
  ByteBuffer* buffer() const { return buffer_; }

  void push_uint8(uint8_t v);
  void push_uint16(uint16_t v);
  void push_uint32(uint32_t v);
  void push_uint64(uint64_t v);
  // A 16-bit length, then the bytes; throws PackError for len >= 65536.
  void push_varstr(const void* data, size_t len);
  void push_varstr(const std::string& s) { push_varstr(s.data(), s.size()); }
  // Overwrites 4 bytes at pos (from the start of the output); returns pos + 4.
  size_t replace_uint32(size_t pos, uint32_t v);

  // The packed bytes.
  const char* data() const;
  size_t size() const;
  std::string str() const;

 protected:
  void write(const void* data, size_t n);

 private:
  ByteBuffer own_;
  ByteBuffer* buffer_;
  uint64_t offset_;
  int order_;
};

class Pack : public Serializer {
 public:
  explicit Pack(int order = ORDER_BIG) : Serializer(order) {}
};

// Reads a byte range it does not own. A failed read leaves the cursor where
// it was.
class Deserializer {
 public:
  Deserializer(const void* data, size_t len, int order = ORDER_BIG);

  uint8_t pop_uint8();
  uint16_t pop_uint16();
  uint32_t pop_uint32();
  uint64_t pop_uint64();
  // The next n bytes, not copied; throws UnpackError when fewer remain.
  const char* pop_fetch_ptr(size_t n);
  // A 16-bit length and that many bytes.
  std::string pop_varstr();

  const char* data() const { return cursor_; }
  size_t size() const { return static_cast<size_t>(remaining_); }
  bool empty() const { return remaining_ == 0; }
  int byteOrder() const { return order_; }

 private:
  uint64_t read(size_t n, const char* error);

  const char* cursor_;
  uint64_t remaining_;
  int order_;
};

class Unpack : public Deserializer {
 public:
  Unpack(const void* data, size_t len, int order = ORDER_BIG) : Deserializer(data, len, order) {}
  virtual ~Unpack();
};

// A u32 count, then each element as a varstr.
template <typename Container>
void marshal_container(Pack& p, const Container& c) {
  p.push_uint32(static_cast<uint32_t>(c.size()));
  for (const auto& s : c) p.push_varstr(s.data(), s.size());
}

// Reads a count and that many varstrs, each appended through out as it is
// read; a failing element throws after the ones before it were appended.
template <typename OutputIterator>
void unmarshal_container(Unpack& up, OutputIterator out) {
  for (uint32_t count = up.pop_uint32(); count > 0; --count) {
    *out = up.pop_varstr();
    ++out;
  }
}

}  // namespace nub

#include "qlink_base/nub_pack.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace nub {

SerializerError::~SerializerError() = default;

ByteBuffer::ByteBuffer()
    : storage_(inline_), begin_(inline_), end_(inline_), capacity_(INLINE_SIZE), max_size_(MAX_SIZE), doubling_(true) {}

ByteBuffer::~ByteBuffer() {
  if (storage_ != inline_) std::free(storage_);
}

void ByteBuffer::alloc(size_t n) {
  const size_t used = size();
  if (capacity_ - used >= n) {
    if (used > 0) std::memmove(storage_, begin_, used);
    begin_ = storage_;
    end_ = begin_ + used;
    return;
  }
  // The limit applies to the bytes wanted, not to the rounded capacity.
  if (n > max_size_ || used + n > max_size_) throw ResourceLimitException("buffer overflow");
  uint64_t want = used + n;
  uint64_t next = capacity_;
  if (doubling_) {
    while (next < want) next *= 2;
  } else {
    next = want;
  }
  next = (next + 4095) / 4096 * 4096;
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(next)));
  if (!block) throw std::bad_alloc();
  if (used > 0) std::memcpy(block, begin_, used);
  if (storage_ != inline_) std::free(storage_);
  storage_ = begin_ = block;
  end_ = block + used;
  capacity_ = static_cast<uint32_t>(next);
}

void ByteBuffer::append(const void* data, size_t n) {
  if (freeSize() < n) alloc(n);
  if (n > 0) std::memcpy(end_, data, n);
  end_ += n;
}

void ByteBuffer::produced(size_t n) { end_ += n < freeSize() ? n : freeSize(); }

void ByteBuffer::consume(size_t n) { begin_ += n < size() ? n : size(); }

namespace {

// Bytes of v in the byte order, n of them.
void encode(uint64_t v, size_t n, int order, unsigned char* out) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(v >> (8 * i));
    if (order == ORDER_LITTLE)
      out[i] = b;
    else
      out[n - 1 - i] = b;
  }
}

}  // namespace

Serializer::Serializer(int order) : buffer_(&own_), offset_(0), order_(order) {}

Serializer::~Serializer() = default;

void Serializer::write(const void* data, size_t n) { buffer_->append(data, n); }

void Serializer::push_uint8(uint8_t v) { write(&v, 1); }

void Serializer::push_uint16(uint16_t v) {
  unsigned char b[2];
  encode(v, 2, order_, b);
  write(b, 2);
}

void Serializer::push_uint32(uint32_t v) {
  unsigned char b[4];
  encode(v, 4, order_, b);
  write(b, 4);
}

void Serializer::push_uint64(uint64_t v) {
  unsigned char b[8];
  encode(v, 8, order_, b);
  write(b, 8);
}

void Serializer::push_varstr(const void* data, size_t len) {
  if (len >= 65536) throw PackError("push_varstr: varstr too big");
  push_uint16(static_cast<uint16_t>(len));
  write(data, len);
}

size_t Serializer::replace_uint32(size_t pos, uint32_t v) {
  if (buffer_->size() < offset_ || pos > buffer_->size() - offset_ || buffer_->size() - offset_ - pos < 4)
    throw SerializerError("Serializer.replace() : position out of range");
  encode(v, 4, order_, reinterpret_cast<unsigned char*>(buffer_->begin() + pos));
  return pos + 4;
}

const char* Serializer::data() const { return buffer_->begin() + offset_; }

size_t Serializer::size() const {
  return buffer_->size() < offset_ ? 0 : buffer_->size() - static_cast<size_t>(offset_);
}

std::string Serializer::str() const {
  if (buffer_->size() < offset_) throw SerializerError("offset out of range");
  return std::string(data(), size());
}

Deserializer::Deserializer(const void* data, size_t len, int order)
    : cursor_(static_cast<const char*>(data)), remaining_(len), order_(order) {}

uint64_t Deserializer::read(size_t n, const char* error) {
  if (remaining_ < n) throw SerializerError(error);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(cursor_);
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t b = order_ == ORDER_LITTLE ? p[i] : p[n - 1 - i];
    v |= b << (8 * i);
  }
  cursor_ += n;
  remaining_ -= n;
  return v;
}

uint8_t Deserializer::pop_uint8() { return static_cast<uint8_t>(read(1, "Deserializer.read_byte(): not enough data")); }

uint16_t Deserializer::pop_uint16() {
  return static_cast<uint16_t>(read(2, "Deserializer.read_uint16(): not enough data"));
}

uint32_t Deserializer::pop_uint32() {
  return static_cast<uint32_t>(read(4, "Deserializer.read_uint32(): not enough data"));
}

uint64_t Deserializer::pop_uint64() { return read(8, "Deserializer.read_uint64(): not enough data"); }

const char* Deserializer::pop_fetch_ptr(size_t n) {
  if (remaining_ < n) throw UnpackError("pop_fetch_ptr: not enough data");
  const char* p = cursor_;
  cursor_ += n;
  remaining_ -= n;
  return p;
}

std::string Deserializer::pop_varstr() {
  const char* start = cursor_;
  const uint64_t before = remaining_;
  const uint16_t len = pop_uint16();
  try {
    const char* p = pop_fetch_ptr(len);
    return std::string(p, len);
  } catch (...) {
    // The length field stays unread too.
    cursor_ = start;
    remaining_ = before;
    throw;
  }
}

Unpack::~Unpack() = default;

}  // namespace nub

#include "base/deps/rtmp/rtmp_buffer.h"

#include <climits>
#include <cstring>

#include "qlink_base/nub_thread.h"

namespace rtmp {

const char* const kInvalidAmfDataText = "invalid amf data.";

RtmpException::RtmpException(int code, const std::string& message)
    : code_(code), message_(message.empty() ? nub::getErrorStr(code) : message) {}

RtmpException::~RtmpException() = default;

const char* RtmpException::what() const noexcept { return message_.c_str(); }

namespace {

[[noreturn]] void fail() { throw RtmpException(kInvalidAmfData, kInvalidAmfDataText); }

}  // namespace

Buffer::Buffer(char* p, int n) : head_(p), data_(p), size_(n) {}

Buffer::Buffer(const std::string& s)
    : head_(const_cast<char*>(s.data())), data_(const_cast<char*>(s.data())), size_(static_cast<int>(s.size())) {}

Buffer* Buffer::copy() const {
  Buffer* b = new Buffer(data_, size_);
  b->head_ = head_;
  return b;
}

void Buffer::need(int n) const {
  if (!require(n) || (n > 0 && head_ == nullptr)) fail();
}

uint64_t Buffer::readBig(int n) {
  need(n);
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(head_[i]);
  head_ += n;
  return v;
}

uint64_t Buffer::readLittle(int n) {
  need(n);
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(head_[i]);
  head_ += n;
  return v;
}

void Buffer::writeBig(uint64_t value, int n) {
  need(n);
  for (int i = n - 1; i >= 0; --i) {
    head_[i] = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
  head_ += n;
}

void Buffer::writeLittle(uint64_t value, int n) {
  need(n);
  for (int i = 0; i < n; ++i) {
    head_[i] = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
  head_ += n;
}

int8_t Buffer::read1Bytes() { return static_cast<int8_t>(readBig(1)); }
int16_t Buffer::read2Bytes() { return static_cast<int16_t>(readBig(2)); }
int32_t Buffer::read3Bytes() { return static_cast<int32_t>(readBig(3)); }
int32_t Buffer::read4Bytes() { return static_cast<int32_t>(readBig(4)); }
int64_t Buffer::read8Bytes() { return static_cast<int64_t>(readBig(8)); }
int16_t Buffer::read2BytesLe() { return static_cast<int16_t>(readLittle(2)); }
int32_t Buffer::read3BytesLe() { return static_cast<int32_t>(readLittle(3)); }
int32_t Buffer::read4BytesLe() { return static_cast<int32_t>(readLittle(4)); }
int64_t Buffer::read8BytesLe() { return static_cast<int64_t>(readLittle(8)); }

std::string Buffer::readString(int n) {
  need(n);
  std::string s(head_, head_ + n);
  head_ += n;
  return s;
}

void Buffer::readBytes(char* dst, int n) {
  need(n);
  if (n > 0) std::memcpy(dst, head_, n);
  head_ += n;
}

void Buffer::write1Bytes(signed char value) { writeBig(static_cast<unsigned char>(value), 1); }
void Buffer::write2Bytes(short value) { writeBig(static_cast<uint16_t>(value), 2); }
void Buffer::write3Bytes(int value) { writeBig(static_cast<uint32_t>(value) & 0xFFFFFF, 3); }
void Buffer::write4Bytes(int value) { writeBig(static_cast<uint32_t>(value), 4); }
void Buffer::write8Bytes(long long value) { writeBig(static_cast<uint64_t>(value), 8); }
void Buffer::write2BytesLe(short value) { writeLittle(static_cast<uint16_t>(value), 2); }
void Buffer::write3BytesLe(int value) { writeLittle(static_cast<uint32_t>(value) & 0xFFFFFF, 3); }
void Buffer::write4BytesLe(int value) { writeLittle(static_cast<uint32_t>(value), 4); }
void Buffer::write8BytesLe(long long value) { writeLittle(static_cast<uint64_t>(value), 8); }

void Buffer::writeString(std::string value) {
  if (value.size() > static_cast<size_t>(INT_MAX)) fail();
  writeBytes(value.data(), static_cast<int>(value.size()));
}

void Buffer::writeBytes(const char* src, int n) {
  need(n);
  if (n > 0) std::memcpy(head_, src, n);
  head_ += n;
}

void Buffer::skip(int n) {
  if (head_ == nullptr) fail();
  // Positions as integers: no pointer is formed outside the range.
  const long long to = static_cast<long long>(pos()) + n;
  if (to < 0 || to > size_) fail();
  head_ = data_ + to;
}

}  // namespace rtmp

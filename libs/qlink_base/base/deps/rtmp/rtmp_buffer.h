// A read/write cursor over bytes owned by the caller, with big- and
// little-endian integers. Every overrun throws RtmpException and leaves the
// cursor where it was.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace rtmp {

// Code and text of buffer and AMF0 errors.
const int kInvalidAmfData = -2028;
extern const char* const kInvalidAmfDataText;  // "invalid amf data."

class RtmpException : public std::exception {
 public:
  // An empty message becomes the system's text for the code.
  RtmpException(int code, const std::string& message);
  ~RtmpException() override;
  const char* what() const noexcept override;
  int code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  int code_;
  std::string message_;
};

class Buffer {
 public:
  Buffer(char* p, int n);
  // Walks over the string's own bytes; the string must outlive the buffer.
  explicit Buffer(const std::string& s);

  // A new buffer (caller owns it) over the same bytes, at the same position.
  Buffer* copy() const;

  char* data() const { return data_; }
  char* head() const { return head_; }
  int size() const { return size_; }
  void setSize(int n) { size_ = n; }
  int pos() const { return static_cast<int>(head_ - data_); }
  int left() const { return static_cast<int>(size_ - (head_ - data_)); }
  bool empty() const { return data_ == nullptr || left() <= 0; }
  bool require(int n) const { return n >= 0 && left() >= n; }

  int8_t read1Bytes();
  int16_t read2Bytes();
  int32_t read3Bytes();
  int32_t read4Bytes();
  int64_t read8Bytes();
  int16_t read2BytesLe();
  int32_t read3BytesLe();
  int32_t read4BytesLe();
  int64_t read8BytesLe();
  std::string readString(int n);
  void readBytes(char* dst, int n);

  void write1Bytes(signed char value);
  void write2Bytes(short value);
  void write3Bytes(int value);
  void write4Bytes(int value);
  void write8Bytes(long long value);
  void write2BytesLe(short value);
  void write3BytesLe(int value);
  void write4BytesLe(int value);
  void write8BytesLe(long long value);
  void writeString(std::string value);
  void writeBytes(const char* src, int n);

  // Moves the cursor by n (backwards when negative); may land on the end.
  void skip(int n);

 private:
  void need(int n) const;
  uint64_t readBig(int n);
  uint64_t readLittle(int n);
  void writeBig(uint64_t value, int n);
  void writeLittle(uint64_t value, int n);

  char* head_;
  char* data_;
  int size_;
};

}  // namespace rtmp

// The test IM server's own reader and writer of the command records on
// "im/cmd", little-endian, written apart from the module's so that a layout
// fault on either side shows. Each record lists its fields once in Io();
// Writer and Reader walk that list.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace impeer {

class Writer {
 public:
  void u16(const uint16_t& v) { put(v, 2); }
  void u32(const uint32_t& v) { put(v, 4); }
  void i32(const int32_t& v) { put(static_cast<uint32_t>(v), 4); }
  void u64(const uint64_t& v) { put(v, 8); }
  void str(const std::string& s) {
    if (s.size() > 0xffff) throw std::length_error("string too long");
    u16(static_cast<uint16_t>(s.size()));
    out_ += s;
  }
  template <typename T>
  void opt(const std::optional<T>& v, void (Writer::*f)(const T&)) {
    if (v) (this->*f)(*v);
  }
  void strs(const std::vector<std::string>& v) {
    u32(static_cast<uint32_t>(v.size()));
    for (const auto& s : v) str(s);
  }
  void u16s(const std::vector<uint16_t>& v) {
    u32(static_cast<uint32_t>(v.size()));
    for (uint16_t p : v) u16(p);
  }
  template <typename R>
  void records(const std::vector<R>& v) {
    u32(static_cast<uint32_t>(v.size()));
    for (const auto& r : v) const_cast<R&>(r).Io(*this);
  }
  // Tails are written when set.
  bool more() const { return true; }
  const std::string& bytes() const { return out_; }

 private:
  void put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xff);
  }
  std::string out_;
};

// Throws std::runtime_error("short") when the bytes run out.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  void u16(uint16_t& v) { v = static_cast<uint16_t>(get(2)); }
  void u32(uint32_t& v) { v = static_cast<uint32_t>(get(4)); }
  void i32(int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(get(4))); }
  void u64(uint64_t& v) { v = get(8); }
  void str(std::string& s) {
    const size_t n = static_cast<size_t>(get(2));
    need(n);
    s = in_.substr(pos_, n);
    pos_ += n;
  }
  template <typename T>
  void opt(std::optional<T>& v, void (Reader::*f)(T&)) {
    if (!more()) return;
    T t{};
    (this->*f)(t);
    v = t;
  }
  void strs(std::vector<std::string>& v) {
    uint32_t n = 0;
    u32(n);
    for (; n > 0; --n) {
      v.emplace_back();
      str(v.back());
    }
  }
  void u16s(std::vector<uint16_t>& v) {
    uint32_t n = 0;
    u32(n);
    for (; n > 0; --n) {
      v.emplace_back();
      u16(v.back());
    }
  }
  template <typename R>
  void records(std::vector<R>& v) {
    uint32_t n = 0;
    u32(n);
    for (; n > 0; --n) {
      v.emplace_back();
      v.back().Io(*this);
    }
  }
  bool more() const { return pos_ < in_.size(); }
  size_t left() const { return in_.size() - pos_; }

 private:
  void need(size_t n) const {
    if (in_.size() - pos_ < n) throw std::runtime_error("short");
  }
  uint64_t get(int n) {
    need(static_cast<size_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }
  const std::string& in_;
  size_t pos_ = 0;
};

// Envelope: method, data, ext, then flag when present.
struct WireCommandPack {
  std::string method, data, ext;
  std::optional<uint16_t> flag;
  template <typename IO>
  void Io(IO& io) {
    io.str(method);
    io.str(data);
    io.str(ext);
    io.opt(flag, &IO::u16);
  }
};

struct WireUidInfo {
  std::string uid;
  uint16_t platform = 0;
  template <typename IO>
  void Io(IO& io) {
    io.str(uid);
    io.u16(platform);
  }
};

struct WireSingleCmdReq {
  std::string appid;
  std::vector<std::string> uids;
  std::vector<uint16_t> platforms;
  std::string data;
  uint32_t ttl = 0;
  template <typename IO>
  void Io(IO& io) {
    io.str(appid);
    io.strs(uids);
    io.u16s(platforms);
    io.str(data);
    io.u32(ttl);
  }
};

struct WireSingleCmdRsp {
  int32_t code = 0;
  std::string msg, mid;
  std::vector<WireUidInfo> offline;
  std::string ext;
  template <typename IO>
  void Io(IO& io) {
    io.i32(code);
    io.str(msg);
    io.str(mid);
    io.records(offline);
    io.str(ext);
  }
};

struct WireAsyncSingleCmdReq {
  std::string mid;
  uint64_t seq = 0;
  std::string req;
  template <typename IO>
  void Io(IO& io) {
    io.str(mid);
    io.u64(seq);
    io.str(req);
  }
};

// ext and seq form an optional tail.
struct WireSingleCmdData {
  std::string appid, uid;
  uint16_t platform = 0;
  std::string data;
  std::optional<std::string> ext;
  std::optional<uint64_t> seq;
  template <typename IO>
  void Io(IO& io) {
    io.str(appid);
    io.str(uid);
    io.u16(platform);
    io.str(data);
    io.opt(ext, &IO::str);
    if (ext) io.opt(seq, &IO::u64);
  }
};

struct WirePullSingleCmdRsp {
  std::vector<WireSingleCmdData> cmds;
  int32_t unread = 0;
  template <typename IO>
  void Io(IO& io) {
    io.records(cmds);
    io.i32(unread);
  }
};

// The body of "pullSingleReq".
struct WirePullSingleReq {
  uint64_t seq = 0;
  uint32_t size = 0;
  template <typename IO>
  void Io(IO& io) {
    io.u64(seq);
    io.u32(size);
  }
};

struct WireRoomCmdReq {
  uint64_t roomid = 0;
  std::string data;
  uint32_t ttl = 0;
  template <typename IO>
  void Io(IO& io) {
    io.u64(roomid);
    io.str(data);
    io.u32(ttl);
  }
};

struct WireRoomCmdRsp {
  int32_t code = 0;
  std::string msg, mid;
  uint64_t ext_num = 0;
  std::string ext;
  template <typename IO>
  void Io(IO& io) {
    io.i32(code);
    io.str(msg);
    io.str(mid);
    io.u64(ext_num);
    io.str(ext);
  }
};

struct WireRoomCmdData {
  std::string appid, uid;
  uint16_t platform = 0;
  std::string data;
  uint64_t roomid = 0, seq = 0, ext_num = 0;
  template <typename IO>
  void Io(IO& io) {
    io.str(appid);
    io.str(uid);
    io.u16(platform);
    io.str(data);
    io.u64(roomid);
    io.u64(seq);
    io.u64(ext_num);
  }
};

// "pullRoomReq" and "pullHisRoomCmd" bodies.
struct WirePullRoomCmdReq {
  uint64_t roomid = 0, seq = 0;
  uint32_t size = 0;
  template <typename IO>
  void Io(IO& io) {
    io.u64(roomid);
    io.u64(seq);
    io.u32(size);
  }
};

struct WirePullRoomCmdRsp {
  std::vector<WireRoomCmdData> cmds;
  int32_t unread = 0;
  template <typename IO>
  void Io(IO& io) {
    io.records(cmds);
    io.i32(unread);
  }
};

struct WirePullHisRoomCmdRsp {
  int32_t code = 0;
  std::string msg, mid;
  std::vector<WireRoomCmdData> cmds;
  template <typename IO>
  void Io(IO& io) {
    io.i32(code);
    io.str(msg);
    io.str(mid);
    io.records(cmds);
  }
};

template <typename R>
std::string Write(const R& record) {
  Writer w;
  const_cast<R&>(record).Io(w);
  return w.bytes();
}

// Throws std::runtime_error on short bytes.
template <typename R>
R Read(const std::string& bytes) {
  R record;
  Reader r(bytes);
  record.Io(r);
  return record;
}

}  // namespace impeer

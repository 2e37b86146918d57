#include "base/deps/qlink/qlink_message.h"

#include <utility>

namespace qlink {

namespace {

const char* const kNames[] = {"CONNECT", "CONNECT_ACK", "DISCONNECT", "DISCONNECT_ACK", "SET_PARAM", "SET_PARAM_ACK",
                              "BIND",    "BIND_ACK",    "UNBIND",     "UNBIND_ACK",     "PING",      "PONG",
                              "PUSH",    "PUSH_ACK",    "PULL",       "PULL_ACK"};

void put(nub::Pack& pk, const std::string& text) { pk.push_varstr(text.data(), text.size()); }

// A length, then that many bytes copied out.
std::string text(nub::Unpack& up) {
  const uint16_t n = up.pop_uint16();
  const char* p = up.pop_fetch_ptr(n);
  return std::string(p, n);
}

// One layout, two bodies: a text, a byte and a text.
void putTextByteText(nub::Pack& pk, const std::string& a, uint8_t b, const std::string& c) {
  put(pk, a);
  pk.push_uint8(b);
  put(pk, c);
}

void getTextByteText(nub::Unpack& up, std::string& a, uint8_t& b, std::string& c) {
  std::string first = text(up);
  const uint8_t second = up.pop_uint8();
  std::string third = text(up);
  a.swap(first);
  b = second;
  c.swap(third);
}

}  // namespace

std::string getCodeName(CMD_CODE code) {
  const int v = static_cast<int>(code);
  if (v >= CONNECT && v <= PULL_ACK) return kNames[v - 1];
  return "UNKNOWN:" + std::to_string(v);
}

Message::~Message() = default;

bool Connect::serialize(nub::Pack& pk) const {
  put(pk, mid);
  put(pk, appid);
  put(pk, cid);
  put(pk, uid);
  put(pk, token);
  pk.push_uint32(option);
  pk.push_uint8(platform);
  pk.push_uint32(heartbeat);
  put(pk, serverToken);
  put(pk, version);
  put(pk, group);
  put(pk, data);
  return true;
}

void Connect::deserialize(nub::Unpack& up) {
  Connect m;
  m.mid = text(up);
  m.appid = text(up);
  m.cid = text(up);
  m.uid = text(up);
  m.token = text(up);
  m.option = up.pop_uint32();
  m.platform = up.pop_uint8();
  m.heartbeat = up.pop_uint32();
  m.serverToken = text(up);
  m.version = text(up);
  m.group = text(up);
  m.data = text(up);
  *this = std::move(m);
}

bool ConnectAck::serialize(nub::Pack& pk) const {
  put(pk, mid);
  put(pk, appid);
  put(pk, cid);
  put(pk, uid);
  put(pk, token);
  put(pk, extra);
  pk.push_uint8(code);
  put(pk, msg);
  return true;
}

void ConnectAck::deserialize(nub::Unpack& up) {
  ConnectAck m;
  m.mid = text(up);
  m.appid = text(up);
  m.cid = text(up);
  m.uid = text(up);
  m.token = text(up);
  m.extra = text(up);
  m.code = up.pop_uint8();
  m.msg = text(up);
  *this = std::move(m);
}

bool Disconnect::serialize(nub::Pack& pk) const {
  put(pk, mid);
  put(pk, group);
  return true;
}

void Disconnect::deserialize(nub::Unpack& up) {
  Disconnect m;
  m.mid = text(up);
  m.group = text(up);
  *this = std::move(m);
}

bool DisconnectAck::serialize(nub::Pack& pk) const {
  putTextByteText(pk, mid, code, msg);
  return true;
}

void DisconnectAck::deserialize(nub::Unpack& up) { getTextByteText(up, mid, code, msg); }

bool SetParam::serialize(nub::Pack& pk) const {
  putTextByteText(pk, mid, param, value);
  return true;
}

void SetParam::deserialize(nub::Unpack& up) { getTextByteText(up, mid, param, value); }

bool SetParamAck::serialize(nub::Pack& pk) const {
  putTextByteText(pk, mid, param, value);
  pk.push_uint8(code);
  put(pk, msg);
  return true;
}

void SetParamAck::deserialize(nub::Unpack& up) {
  SetParamAck m;
  getTextByteText(up, m.mid, m.param, m.value);
  m.code = up.pop_uint8();
  m.msg = text(up);
  *this = std::move(m);
}

bool Bind::serialize(nub::Pack& pk) const {
  put(pk, mid);
  put(pk, appid);
  put(pk, cid);
  put(pk, uid);
  put(pk, token);
  put(pk, extra);
  put(pk, auth);
  return true;
}

void Bind::deserialize(nub::Unpack& up) {
  Bind m;
  m.mid = text(up);
  m.appid = text(up);
  m.cid = text(up);
  m.uid = text(up);
  m.token = text(up);
  m.extra = text(up);
  m.auth = text(up);
  *this = std::move(m);
}

bool BindAck::serialize(nub::Pack& pk) const {
  put(pk, mid);
  put(pk, appid);
  put(pk, cid);
  put(pk, uid);
  put(pk, token);
  pk.push_uint8(code);
  put(pk, msg);
  return true;
}

void BindAck::deserialize(nub::Unpack& up) {
  BindAck m;
  m.mid = text(up);
  m.appid = text(up);
  m.cid = text(up);
  m.uid = text(up);
  m.token = text(up);
  m.code = up.pop_uint8();
  m.msg = text(up);
  *this = std::move(m);
}

bool Unbind::serialize(nub::Pack& pk) const {
  put(pk, mid);
  put(pk, appid);
  put(pk, cid);
  put(pk, uid);
  put(pk, token);
  return true;
}

void Unbind::deserialize(nub::Unpack& up) {
  Unbind m;
  m.mid = text(up);
  m.appid = text(up);
  m.cid = text(up);
  m.uid = text(up);
  m.token = text(up);
  *this = std::move(m);
}

bool UnbindAck::serialize(nub::Pack& pk) const {
  put(pk, mid);
  put(pk, appid);
  put(pk, cid);
  put(pk, uid);
  pk.push_uint8(code);
  put(pk, msg);
  return true;
}

void UnbindAck::deserialize(nub::Unpack& up) {
  UnbindAck m;
  m.mid = text(up);
  m.appid = text(up);
  m.cid = text(up);
  m.uid = text(up);
  m.code = up.pop_uint8();
  m.msg = text(up);
  *this = std::move(m);
}

bool Push::serialize(nub::Pack& pk) const {
  put(pk, traceId);
  pk.push_uint8(flags);
  put(pk, topic);
  put(pk, data);
  return true;
}

void Push::deserialize(nub::Unpack& up) {
  Push m;
  m.traceId = text(up);
  m.flags = up.pop_uint8();
  m.topic = text(up);
  m.data = text(up);
  *this = std::move(m);
}

bool Pull::serialize(nub::Pack& pk) const {
  put(pk, traceId);
  put(pk, topic);
  put(pk, data);
  return true;
}

void Pull::deserialize(nub::Unpack& up) {
  Pull m;
  m.traceId = text(up);
  m.topic = text(up);
  m.data = text(up);
  *this = std::move(m);
}

bool PullAck::serialize(nub::Pack& pk) const {
  put(pk, traceId);
  put(pk, data);
  pk.push_uint8(code);
  put(pk, msg);
  return true;
}

void PullAck::deserialize(nub::Unpack& up) {
  PullAck m;
  m.traceId = text(up);
  m.data = text(up);
  m.code = up.pop_uint8();
  m.msg = text(up);
  *this = std::move(m);
}

}  // namespace qlink

// The qlink command codes and the message bodies that follow the 14-byte
// packet header. Bodies are written and read big-endian, field after field,
// texts as varstrs (a u16 length and the bytes).
#pragma once

#include <cstdint>
#include <string>

#include "qlink_base/nub_pack.h"

namespace qlink {

enum CMD_CODE {
  CONNECT = 1,
  CONNECT_ACK = 2,
  DISCONNECT = 3,
  DISCONNECT_ACK = 4,
  SET_PARAM = 5,
  SET_PARAM_ACK = 6,
  BIND = 7,
  BIND_ACK = 8,
  UNBIND = 9,
  UNBIND_ACK = 10,
  PING = 11,
  PONG = 12,
  PUSH = 13,
  PUSH_ACK = 14,
  PULL = 15,
  PULL_ACK = 16,
};

// The code's name; "UNKNOWN:<value>" for any other value.
std::string getCodeName(CMD_CODE code);

class Message {
 public:
  virtual ~Message();
  // Appends the fields in wire order; throws nub::PackError for a text of
  // 65536 bytes or more.
  virtual bool serialize(nub::Pack& pk) const = 0;
  // Reads the fields in wire order, replacing the members; throws the
  // reader's "not enough data" error when the body ends early.
  virtual void deserialize(nub::Unpack& up) = 0;
};

class Connect : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  std::string appid;
  std::string cid;
  std::string uid;
  std::string token;
  uint32_t option = 0;
  uint8_t platform = 0;
  uint32_t heartbeat = 0;
  std::string serverToken;
  std::string version;
  std::string group;
  std::string data;
};

class ConnectAck : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  std::string appid;
  std::string cid;
  std::string uid;
  std::string token;
  std::string extra;
  uint8_t code = 0;
  std::string msg;
};

class Disconnect : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  std::string group;
};

class DisconnectAck : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  uint8_t code = 0;
  std::string msg;
};

class SetParam : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  uint8_t param = 0;
  std::string value;
};

class SetParamAck : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  uint8_t param = 0;
  std::string value;
  uint8_t code = 0;
  std::string msg;
};

class Bind : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  std::string appid;
  std::string cid;
  std::string uid;
  std::string token;
  std::string extra;
  std::string auth;
};

class BindAck : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  std::string appid;
  std::string cid;
  std::string uid;
  std::string token;
  uint8_t code = 0;
  std::string msg;
};

class Unbind : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  std::string appid;
  std::string cid;
  std::string uid;
  std::string token;
};

class UnbindAck : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string mid;
  std::string appid;
  std::string cid;
  std::string uid;
  uint8_t code = 0;
  std::string msg;
};

class Push : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string traceId;
  uint8_t flags = 0;
  std::string topic;
  std::string data;
};

class Pull : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string traceId;
  std::string topic;
  std::string data;
};

class PullAck : public Message {
 public:
  bool serialize(nub::Pack& pk) const override;
  void deserialize(nub::Unpack& up) override;

  std::string traceId;
  std::string data;
  uint8_t code = 0;
  std::string msg;
};

}  // namespace qlink

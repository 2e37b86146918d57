// Rows written straight into the logged-in user's store, for the cases of
// the local message and receipt calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "im/src/im_local_db.h"
#include "qlink_im/im_serial.h"

namespace localrows {

inline std::shared_ptr<ms::im::TextContent> Text(const std::string& text) {
  auto c = std::make_shared<ms::im::TextContent>();
  c->text = text;
  return c;
}

// A single-chat message from -> to under app, unread 1 or 0.
inline void Single(uint64_t msgId, uint64_t seq, const std::string& from, const std::string& to, int unread,
                   const std::string& app = "im-app", uint32_t time = 1700000000) {
  ms::im::IMMessage m;
  m.msg_id = msgId;
  m.seq_id = seq;
  m.time = time;
  m.target_type = ms::im::TargetType::SINGLE;
  m.target_id = to;
  m.target_appid = app;
  m.msg_type = 1;
  m.msg_body = Text("m" + std::to_string(msgId));
  m.from_id = from;
  m.unread_count = unread;
  ms::BaseResponse r;
  ASSERT_EQ(ms::im::LocalStoreFunc::insertToC2CTable(m, r), 0) << r.msg;
}

inline void Group(uint64_t msgId, uint64_t seq, uint64_t gid, int msgType, uint32_t time = 1700000000) {
  ms::im::IMMessage m;
  m.msg_id = msgId;
  m.seq_id = seq;
  m.time = time;
  m.target_type = ms::im::TargetType::GROUP;
  m.target_id = std::to_string(gid);
  m.target_appid = "im-app";
  m.msg_type = msgType;
  if (msgType == 1) m.msg_body = Text("g" + std::to_string(msgId));
  m.from_id = "u3";
  ms::BaseResponse r;
  ASSERT_EQ(ms::im::LocalStoreFunc::insertToC2GTable(m, r), 0) << r.msg;
}

}  // namespace localrows

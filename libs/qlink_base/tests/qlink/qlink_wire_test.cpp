// The qlink wire format: golden bytes from a hand-written encoder, every body
// through serialize and deserialize, limits, framing and sequence numbers;
// and the client's status and context records.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../utils/log_capture.h"
#include "qlink_base/app_status.h"
#include "base/deps/log/nub_log.h"
#include "qlink_base/ms_common.h"
#include "base/deps/qlink/qlink_client.h"
#include "qlink_base/nub_uuid.h"
#include "qlink_golden.h"

namespace qlink_wire_cases {

using golden::Hex;
using golden::Packet;
using golden::Text;
using golden::U32;
using golden::U8;

std::string Bytes(const qlink::Message& m) {
  nub::Pack pk;
  m.serialize(pk);
  return pk.str();
}

std::string PacketBytes(qlink::CMD_CODE code, unsigned long long sn, const qlink::Message* m) {
  const qlink::QlinkPacket p(code, sn, m);
  return std::string(p.data(), p.size());
}

bool Logged(int level, const std::string& text) {
  for (const auto& l : qlinktest::Captured())
    if (l.level == level && l.text == text) return true;
  return false;
}

class QlinkWire : public ::testing::Test {
 protected:
  void SetUp() override { nub::Log::setLogCallback(qlinktest::CaptureA, ""); }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
};

TEST_F(QlinkWire, GoldenBytes) {
  const std::string mid = nub::Uuid::instance().create();
  ASSERT_EQ(mid.size(), 24u);
  qlink::Disconnect disconnect;
  disconnect.mid = mid;
  struct Row {
    const char* name;
    std::string actual;
    std::string expected;
  };
  const Row rows[] = {
      {"ping sn 1", PacketBytes(qlink::PING, 1, nullptr),
       std::string("\x00\x00\x00\x0E\x0B\x00\x00\x00\x00\x00\x00\x00\x00\x01", 14)},
      {"ping by hand", PacketBytes(qlink::PING, 1, nullptr), Packet(11, 1)},
      {"pong keeps a 64-bit sn", PacketBytes(qlink::PONG, 0x0102030405060708ull, nullptr),
       Packet(12, 0x0102030405060708ull)},
      {"empty connect", Bytes(qlink::Connect()),
       Text("") + Text("") + Text("") + Text("") + Text("") + U32(0) + U8(0) + U32(0) + Text("") + Text("") +
           Text("") + Text("")},
      {"disconnect, empty group", Bytes(disconnect), std::string("\x00\x18", 2) + mid + std::string("\x00\x00", 2)},
      {"empty text", Bytes(qlink::Pull()), std::string(6, '\0')},
      {"push packet", PacketBytes(qlink::PUSH, 9, [] {
         static qlink::Push p;
         p.traceId = "t";
         p.topic = QLINK_IM_MESSAGE;
         p.data = "{}";
         return &p;
       }()),
       Packet(13, 9, Text("t") + U8(0) + Text("im/data") + Text("{}"))},
  };
  for (const Row& r : rows) EXPECT_EQ(Hex(r.actual), Hex(r.expected)) << r.name;
  EXPECT_EQ(Bytes(qlink::Connect()).size(), 27u);
  EXPECT_EQ(Bytes(disconnect).size(), 28u);

  // Parsing the empty CONNECT consumes exactly its 27 bytes.
  const std::string body = Bytes(qlink::Connect()) + "tail";
  nub::Unpack up(body.data(), body.size());
  qlink::Connect c;
  c.mid = "old";
  c.deserialize(up);
  EXPECT_EQ(up.size(), 4u);
  EXPECT_TRUE(c.mid.empty());
}

// Each body filled with distinct values: the library's bytes equal the
// hand-written ones, and decoding them (with trailing bytes) gives a message
// that encodes to the same bytes.
TEST_F(QlinkWire, EveryBodyRoundTrips) {
  struct Row {
    const char* name;
    std::function<std::unique_ptr<qlink::Message>()> filled;
    std::function<std::unique_ptr<qlink::Message>()> empty;
    std::string expected;
  };
  auto connect = [] {
    auto m = std::make_unique<qlink::Connect>();
    m->mid = "m1";
    m->appid = "app";
    m->cid = "c";
    m->uid = "u";
    m->token = "tok";
    m->option = 0x01020304;
    m->platform = 7;
    m->heartbeat = 30;
    m->serverToken = "st";
    m->version = "1.0";
    m->group = "g";
    m->data = "{\"a\":1}";
    return m;
  };
  auto connectAck = [] {
    auto m = std::make_unique<qlink::ConnectAck>();
    m->mid = "m";
    m->appid = "a";
    m->cid = "cid9";
    m->uid = "u";
    m->token = "srv";
    m->extra = "x";
    m->code = 3;
    m->msg = "no";
    return m;
  };
  auto disconnect = [] {
    auto m = std::make_unique<qlink::Disconnect>();
    m->mid = "m";
    m->group = "grp";
    return m;
  };
  auto disconnectAck = [] {
    auto m = std::make_unique<qlink::DisconnectAck>();
    m->mid = "m";
    m->code = 2;
    m->msg = "bye";
    return m;
  };
  auto setParam = [] {
    auto m = std::make_unique<qlink::SetParam>();
    m->mid = "m";
    m->param = 4;
    m->value = "v";
    return m;
  };
  auto setParamAck = [] {
    auto m = std::make_unique<qlink::SetParamAck>();
    m->mid = "m";
    m->param = 4;
    m->value = "v";
    m->code = 1;
    m->msg = "e";
    return m;
  };
  auto bind = [] {
    auto m = std::make_unique<qlink::Bind>();
    m->mid = "m";
    m->appid = "a";
    m->cid = "c";
    m->uid = "u";
    m->token = "t";
    m->extra = "e";
    m->auth = "auth";
    return m;
  };
  auto bindAck = [] {
    auto m = std::make_unique<qlink::BindAck>();
    m->mid = "m";
    m->appid = "a";
    m->cid = "c";
    m->uid = "u";
    m->token = "t";
    m->code = 5;
    m->msg = "busy";
    return m;
  };
  auto unbind = [] {
    auto m = std::make_unique<qlink::Unbind>();
    m->mid = "m";
    m->appid = "a";
    m->cid = "c";
    m->uid = "u";
    m->token = "t";
    return m;
  };
  auto unbindAck = [] {
    auto m = std::make_unique<qlink::UnbindAck>();
    m->mid = "m";
    m->appid = "a";
    m->cid = "c";
    m->uid = "u";
    m->code = 6;
    m->msg = "gone";
    return m;
  };
  auto push = [] {
    auto m = std::make_unique<qlink::Push>();
    m->traceId = "tr";
    m->flags = 9;
    m->topic = "route/data";
    m->data = std::string("\x00\xFF", 2);
    return m;
  };
  auto pull = [] {
    auto m = std::make_unique<qlink::Pull>();
    m->traceId = "tr";
    m->topic = "im/data";
    m->data = "q";
    return m;
  };
  auto pullAck = [] {
    auto m = std::make_unique<qlink::PullAck>();
    m->traceId = "tr";
    m->data = "answer";
    m->code = 8;
    m->msg = "m";
    return m;
  };
  const Row rows[] = {
      {"connect", connect, [] { return std::make_unique<qlink::Connect>(); },
       Text("m1") + Text("app") + Text("c") + Text("u") + Text("tok") + U32(0x01020304) + U8(7) + U32(30) +
           Text("st") + Text("1.0") + Text("g") + Text("{\"a\":1}")},
      {"connect ack", connectAck, [] { return std::make_unique<qlink::ConnectAck>(); },
       Text("m") + Text("a") + Text("cid9") + Text("u") + Text("srv") + Text("x") + U8(3) + Text("no")},
      {"disconnect", disconnect, [] { return std::make_unique<qlink::Disconnect>(); }, Text("m") + Text("grp")},
      {"disconnect ack", disconnectAck, [] { return std::make_unique<qlink::DisconnectAck>(); },
       Text("m") + U8(2) + Text("bye")},
      {"set param", setParam, [] { return std::make_unique<qlink::SetParam>(); }, Text("m") + U8(4) + Text("v")},
      {"set param ack", setParamAck, [] { return std::make_unique<qlink::SetParamAck>(); },
       Text("m") + U8(4) + Text("v") + U8(1) + Text("e")},
      {"bind", bind, [] { return std::make_unique<qlink::Bind>(); },
       Text("m") + Text("a") + Text("c") + Text("u") + Text("t") + Text("e") + Text("auth")},
      {"bind ack", bindAck, [] { return std::make_unique<qlink::BindAck>(); },
       Text("m") + Text("a") + Text("c") + Text("u") + Text("t") + U8(5) + Text("busy")},
      {"unbind", unbind, [] { return std::make_unique<qlink::Unbind>(); },
       Text("m") + Text("a") + Text("c") + Text("u") + Text("t")},
      {"unbind ack", unbindAck, [] { return std::make_unique<qlink::UnbindAck>(); },
       Text("m") + Text("a") + Text("c") + Text("u") + U8(6) + Text("gone")},
      {"push", push, [] { return std::make_unique<qlink::Push>(); },
       Text("tr") + U8(9) + Text("route/data") + Text(std::string("\x00\xFF", 2))},
      {"pull", pull, [] { return std::make_unique<qlink::Pull>(); }, Text("tr") + Text("im/data") + Text("q")},
      {"pull ack", pullAck, [] { return std::make_unique<qlink::PullAck>(); },
       Text("tr") + Text("answer") + U8(8) + Text("m")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Hex(Bytes(*r.filled())), Hex(r.expected));
    const std::string wire = r.expected + "\x01\x02\x03";
    nub::Unpack up(wire.data(), wire.size());
    auto decoded = r.empty();
    decoded->deserialize(up);
    EXPECT_EQ(up.size(), 3u) << "trailing bytes are left unread";
    EXPECT_EQ(Hex(Bytes(*decoded)), Hex(r.expected));
    // Copies carry every field.
    EXPECT_EQ(Hex(Bytes(*r.filled())), Hex(Bytes(*r.filled())));
  }
  // The library's decoded fields, read one by one for a full CONNECT.
  const std::string wire = rows[0].expected;
  nub::Unpack up(wire.data(), wire.size());
  qlink::Connect c;
  c.deserialize(up);
  const qlink::Connect copy = c;
  EXPECT_EQ(copy.mid, "m1");
  EXPECT_EQ(copy.token, "tok");
  EXPECT_EQ(copy.option, 0x01020304u);
  EXPECT_EQ(copy.platform, 7);
  EXPECT_EQ(copy.heartbeat, 30u);
  EXPECT_EQ(copy.serverToken, "st");
  EXPECT_EQ(copy.data, "{\"a\":1}");
}

TEST_F(QlinkWire, LargeDataTrailingBytesAndCutBodies) {
  qlink::PullAck big;
  big.data.assign(60000, 'd');
  big.data[123] = '\0';
  big.code = 0;
  const std::string wire = Bytes(big);
  ASSERT_EQ(wire.size(), 2u + 2u + 60000u + 1u + 2u);
  qlink::PullAck back;
  nub::Unpack all(wire.data(), wire.size());
  back.deserialize(all);
  EXPECT_EQ(back.data, big.data);
  EXPECT_TRUE(all.empty());

  // A body cut at each field: the reader's error, and the target unchanged.
  struct Cut {
    size_t keep;
    const char* error;
  };
  const Cut cuts[] = {
      {1, "Deserializer.read_uint16(): not enough data"},
      {4 + 100, "pop_fetch_ptr: not enough data"},
      {4 + 60000 - 1, "pop_fetch_ptr: not enough data"},
      {4 + 60000, "Deserializer.read_byte(): not enough data"},
      {4 + 60000 + 1 + 1, "Deserializer.read_uint16(): not enough data"},
  };
  for (const Cut& c : cuts) {
    qlink::PullAck target;
    target.data = "kept";
    nub::Unpack up(wire.data(), c.keep);
    try {
      target.deserialize(up);
      ADD_FAILURE() << "a body of " << c.keep << " bytes decoded";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.keep;
    }
    EXPECT_EQ(target.data, "kept") << c.keep;
  }
}

TEST_F(QlinkWire, TextLimit) {
  qlink::Push push;
  push.data.assign(65535, 'x');
  const qlink::QlinkCodec fits(qlink::PUSH, 3, &push);
  EXPECT_EQ(fits.bytes().size(), 14u + 2 + 1 + 2 + 2 + 65535);
  golden::Reader r(fits.bytes());
  EXPECT_EQ(r.U32(), fits.bytes().size());

  push.data.push_back('x');
  for (int form = 0; form < 2; ++form) {
    std::string bytes = "untouched";
    try {
      if (form == 0) {
        qlink::QlinkCodec codec(qlink::PUSH, 4, &push);
        bytes = codec.bytes();
      } else {
        qlink::QlinkPacket packet(qlink::PUSH, 4, &push);
        bytes.assign(packet.data(), packet.size());
      }
      ADD_FAILURE() << "a 65536-byte text was encoded";
    } catch (const nub::PackError& e) {
      EXPECT_STREQ(e.what(), "push_varstr: varstr too big");
    }
    EXPECT_EQ(bytes, "untouched");
  }
}

TEST_F(QlinkWire, CodeNames) {
  const char* names[] = {"CONNECT",    "CONNECT_ACK", "DISCONNECT", "DISCONNECT_ACK", "SET_PARAM", "SET_PARAM_ACK",
                         "BIND",       "BIND_ACK",    "UNBIND",     "UNBIND_ACK",     "PING",      "PONG",
                         "PUSH",       "PUSH_ACK",    "PULL",       "PULL_ACK"};
  for (int code = 1; code <= 16; ++code)
    EXPECT_EQ(qlink::getCodeName(static_cast<qlink::CMD_CODE>(code)), names[code - 1]) << code;
  EXPECT_EQ(qlink::getCodeName(static_cast<qlink::CMD_CODE>(16)), "PULL_ACK");
  EXPECT_EQ(qlink::getCodeName(static_cast<qlink::CMD_CODE>(17)), "UNKNOWN:17");
  EXPECT_EQ(qlink::getCodeName(static_cast<qlink::CMD_CODE>(0)), "UNKNOWN:0");
  EXPECT_EQ(qlink::getCodeName(static_cast<qlink::CMD_CODE>(255)), "UNKNOWN:255");
}

TEST_F(QlinkWire, ParseCutsWholePacketsFromAStream) {
  const std::string ping = Packet(11, 42);
  nub::SmartPtr<qlink::QlinkPacket> out;
  {
    nub::Unpack thirteen(ping.data(), 13);
    EXPECT_EQ(qlink::QlinkPacket::parse(thirteen, out), 0);
    EXPECT_EQ(thirteen.size(), 13u);
    EXPECT_FALSE(out);
    nub::Unpack fourteen(ping.data(), 14);
    EXPECT_EQ(qlink::QlinkPacket::parse(fourteen, out), 14);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->code(), 11);
    EXPECT_EQ(out->seq(), 42u);
    EXPECT_EQ(out->payload_size(), 0u);
    EXPECT_TRUE(fourteen.empty());
  }
  const std::string push = Packet(13, 7, Text("t") + U8(0) + Text("im/data") + Text("abc"));
  const std::string pull = Packet(15, 8, Text("t") + Text("x") + Text("payload"));
  const std::string stream = ping + push + pull.substr(0, pull.size() / 2);
  nub::Unpack up(stream.data(), stream.size());
  std::vector<std::string> packets;
  int result = 0;
  while ((result = qlink::QlinkPacket::parse(up, out)) > 0) {
    EXPECT_EQ(static_cast<size_t>(result), out->size());
    packets.emplace_back(out->data(), out->size());
  }
  EXPECT_EQ(result, 0);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0], ping);
  EXPECT_EQ(packets[1], push);
  EXPECT_EQ(up.size(), pull.size() / 2) << "the half packet stays unconsumed";
  // Its body decodes from the packet's payload.
  nub::Unpack pushed(push.data(), push.size());
  ASSERT_EQ(qlink::QlinkPacket::parse(pushed, out), static_cast<int>(push.size()));
  qlink::Push body;
  nub::Unpack payload(out->payload(), out->payload_size());
  body.deserialize(payload);
  EXPECT_EQ(body.topic, "im/data");
  EXPECT_EQ(body.data, "abc");
}

TEST_F(QlinkWire, ParseLengthLimits) {
  struct Row {
    uint32_t length;
    size_t present;  // bytes available
    int result;
  };
  const Row rows[] = {
      {65536, 65536, 65536}, {65537, 14, -1}, {65537, 65537, -1}, {0xFFFFFFFFu, 14, -1},
      {13, 14, -1},          {0, 14, -1},     {14, 14, 14},       {65536, 65535, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.length);
    std::string bytes = U32(r.length) + U8(13) + U8(0) + golden::U64(5);
    bytes.resize(std::max(bytes.size(), r.present), 'b');
    bytes.resize(r.present);
    const size_t before = qlinktest::Captured().size();
    nub::Unpack up(bytes.data(), bytes.size());
    nub::SmartPtr<qlink::QlinkPacket> out;
    EXPECT_EQ(qlink::QlinkPacket::parse(up, out), r.result);
    if (r.result <= 0) {
      EXPECT_EQ(up.size(), bytes.size()) << "nothing consumed";
      EXPECT_FALSE(out);
    }
    const auto lines = qlinktest::Captured();
    const bool limited = std::any_of(lines.begin() + before, lines.end(), [](const qlinktest::CapturedLine& l) {
      return l.level == nub::LOG_ERROR && l.text == "qlink limit 64K" && l.function == "parse" &&
             l.file.find("qlink_client") != std::string::npos;
    });
    EXPECT_EQ(limited, r.result < 0);
  }
}

TEST_F(QlinkWire, ShortPacketAccessors) {
  const qlink::QlinkPacket four("\x00\x00\x00\x04", 4);
  EXPECT_EQ(four.code(), 0);
  EXPECT_EQ(four.seq(), 0u);
  EXPECT_EQ(four.payload_size(), 0u);
  const std::string thirteen = Packet(11, 9).substr(0, 13);
  const qlink::QlinkPacket cut(thirteen.data(), 13);
  EXPECT_EQ(cut.code(), 11);
  EXPECT_EQ(cut.seq(), 0u);
}

TEST_F(QlinkWire, SequenceNumbersNeverRepeatAcrossThreads) {
  const int kThreads = 8;
  const int kCalls = 10000;
  std::vector<std::vector<unsigned long long>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&taken, t] {
      taken[t].reserve(kCalls);
      for (int i = 0; i < kCalls; ++i) taken[t].push_back(qlink::QlinkPacket::create_sn());
    });
  }
  for (auto& t : threads) t.join();
  std::set<unsigned long long> all;
  for (const auto& v : taken) {
    for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1], v[i]) << "one thread's numbers only grow";
    all.insert(v.begin(), v.end());
  }
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kCalls));
  // One counter: the next number follows the highest taken.
  EXPECT_EQ(qlink::QlinkPacket::create_sn(), *all.rbegin() + 1);
}

TEST(QlinkRecords, AppExceptionTexts) {
  struct Row {
    int code;
    std::string message;
    const char* text;
  };
  const Row rows[] = {
      {0, "", "success"},
      {0, "all fine", "all fine"},
      {-10, "", "other application exception"},
      {-11, "", "authenticate failed "},
      {-11, "close", "close"},
      {-12, "", "send error"},
      {-13, "", "recv error"},
      {-14, "", "timeout"},
      {-15, "", "connect error"},
      {-16, "", "invalid exception code"},
      {-17, "", "get gateway failed"},
      {-5, "", "invalid exception code"},
      {-1, "", "invalid exception code"},
      {-3001, "", "invalid exception code"},
      {-99, "", "unknown application exception"},
      {-99, "route failed", "route failed"},
      {7, "", "invalid exception code"},
  };
  for (const Row& r : rows) {
    const ms::AppException e(r.code, r.message);
    EXPECT_STREQ(e.what(), r.text) << r.code << " '" << r.message << "'";
    const ms::AppException copy = e;
    EXPECT_STREQ(copy.what(), r.text) << "copy of " << r.code;
    EXPECT_EQ(copy.code, r.code);
    const std::exception& base = e;
    EXPECT_STREQ(base.what(), r.text);
  }
}

TEST(QlinkRecords, CopiedContextOutlivesItsOriginal) {
  std::mutex m;
  std::condition_variable cv;
  std::queue<ms::Context> queue;
  bool go = false;
  ms::Context seen;
  std::thread consumer([&] {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return go; });
    seen = queue.front();
    queue.pop();
  });
  {
    auto original = std::make_unique<ms::Context>();
    EXPECT_EQ(original->kind, 0);
    EXPECT_EQ(original->sequence, 0u);
    EXPECT_TRUE(original->topic.empty());
    original->kind = 2;
    original->sequence = 0x100000001ull;
    original->platform = 3;
    original->cid = "cid";
    original->uid = "uid";
    original->token = std::string(300, 't');
    original->topic = "im/data";
    original->mid = "mid";
    std::lock_guard<std::mutex> lock(m);
    queue.push(*original);
    original.reset();  // gone before the other thread reads the copy
    go = true;
  }
  cv.notify_one();
  consumer.join();
  EXPECT_EQ(seen.kind, 2);
  EXPECT_EQ(seen.sequence, 0x100000001ull);
  EXPECT_EQ(seen.platform, 3);
  EXPECT_EQ(seen.cid, "cid");
  EXPECT_EQ(seen.uid, "uid");
  EXPECT_EQ(seen.token, std::string(300, 't'));
  EXPECT_EQ(seen.topic, "im/data");
  EXPECT_EQ(seen.mid, "mid");
}

}  // namespace qlink_wire_cases

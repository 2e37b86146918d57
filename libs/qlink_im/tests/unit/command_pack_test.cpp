// The command records' bytes: golden packets, optional tails, short data,
// and both directions against the test server's own wire code.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qlink_im/im_api.h"
#include "im_peer/im_wire.h"

namespace {

using namespace ms::im;

std::string Hex(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

template <typename T>
T ReadModule(const std::string& bytes) {
  T record;
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  record.unmarshal(up);
  return record;
}

// The exception text of reading bytes into a fresh T, and the record after.
template <typename T>
std::string ReadError(const std::string& bytes, T& record) {
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  try {
    record.unmarshal(up);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(QlinkImCommandPack, GoldenBytes) {
  CommandPack pack;
  pack.method = "abc";
  pack.flag = 1;
  EXPECT_EQ(Hex(BuildSerial(pack)), "03 00 61 62 63 00 00 00 00 01 00");
  // CreateCmdPack writes flag 0 and an empty ext.
  EXPECT_EQ(Hex(CreateCmdPack("abc", "xy")), "03 00 61 62 63 02 00 78 79 00 00 00 00");

  PullRoomCmdReq room;
  room.roomid = 1;
  room.seq = 2;
  room.size = 3;
  PullHisRoomCmdReq his;
  his.roomid = 1;
  his.seq = 2;
  his.size = 3;
  EXPECT_EQ(BuildSerial(room).size(), 20u);
  EXPECT_EQ(BuildSerial(room), BuildSerial(his));
  EXPECT_EQ(Hex(BuildSerial(room)), "01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 03 00 00 00");
}

TEST(QlinkImCommandPack, TailsAndShortData) {
  struct Case {
    const char* name;
    std::function<void()> check;
  } const cases[] = {
      {"pack ending after ext reads flag 0",
       [] {
         CommandPack p;
         p.flag = 9;  // a fresh record has 0; an unread tail keeps what was there
         const std::string bytes = Bytes({1, 0, 'm', 0, 0, 0, 0});
         CommandPack fresh = ReadModule<CommandPack>(bytes);
         EXPECT_EQ(fresh.method, "m");
         EXPECT_EQ(fresh.flag, 0);
         nub::Unpack again(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
         p.unmarshal(again);
         EXPECT_EQ(p.flag, 9);
       }},
      {"one byte after ext",
       [] {
         CommandPack p;
         EXPECT_EQ(ReadError(Bytes({1, 0, 'm', 0, 0, 0, 0, 7}), p), "Deserializer.read_uint16(): not enough data");
         EXPECT_EQ(p.method, "m");
       }},
      {"single command data ending after data",
       [] {
         const auto d = ReadModule<SingleCmdData>(Bytes({1, 0, 'a', 1, 0, 'u', 2, 0, 2, 0, 'p', 'q'}));
         EXPECT_EQ(d.appid, "a");
         EXPECT_EQ(d.uid, "u");
         EXPECT_EQ(d.platform, 2);
         EXPECT_EQ(d.data, "pq");
         EXPECT_EQ(d.ext, "");
         EXPECT_EQ(d.seq, 0u);
       }},
      {"offline count 3 with one element",
       [] {
         SingleCmdRsp r;
         const std::string bytes =
             Bytes({0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 'u', '1', 5, 0});
         EXPECT_EQ(ReadError(bytes, r), "Deserializer.read_uint16(): not enough data");
         ASSERT_EQ(r.offline.size(), 1u);
         EXPECT_EQ(r.offline[0].uid, "u1");
         EXPECT_EQ(r.offline[0].platform, 5);
       }},
      {"string longer than the bytes left",
       [] {
         BaseCmdRsp r;
         EXPECT_EQ(ReadError(Bytes({7, 0, 0, 0, 9, 0, 'a'}), r), "pop_fetch_ptr: not enough data");
         EXPECT_EQ(r.code, 7);
       }},
      {"list count far beyond the data",
       [] {
         PullRoomCmdRsp r;
         EXPECT_EQ(ReadError(Bytes({0xff, 0xff, 0xff, 0xff}), r), "Deserializer.read_uint16(): not enough data");
         EXPECT_TRUE(r.cmds.empty());
       }},
      {"short integer",
       [] {
         RoomCmdRsp r;
         EXPECT_EQ(ReadError(Bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 2}), r), "Deserializer.read_uint64(): not enough data");
       }},
      {"65535-byte payload packs, 65536 throws",
       [] {
         RoomCmdReq r;
         r.data.assign(65535, 'x');
         EXPECT_EQ(BuildSerial(r).size(), 8u + 2 + 65535 + 4);
         r.data.assign(65536, 'x');
         try {
           BuildSerial(r);
           ADD_FAILURE() << "no throw";
         } catch (const nub::PackError& e) {
           EXPECT_STREQ(e.what(), "push_varstr: varstr too big");
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check();
  }
}

TEST(QlinkImCommandPack, RequestsRoundTripUnchanged) {
  std::vector<SingleCmdReq> reqs(2);
  reqs[1].appid = "app";
  reqs[1].uids = {"u1", "", "u3"};
  reqs[1].platforms = {1, 65535};
  reqs[1].data = std::string("a\0b", 3);
  reqs[1].ttl = 0xfffffffe;
  for (const auto& req : reqs) {
    const auto back = ReadModule<SingleCmdReq>(BuildSerial(req));
    EXPECT_EQ(back.appid, req.appid);
    EXPECT_EQ(back.uids, req.uids);
    EXPECT_EQ(back.platforms, req.platforms);
    EXPECT_EQ(back.data, req.data);
    EXPECT_EQ(back.ttl, req.ttl);

    AsyncSingleCmdReq async;
    async.mid = req.appid.empty() ? "" : "0123456789abcdef01234567";
    async.seq = req.appid.empty() ? 0 : 0x0102030405060708ull;
    async.req = BuildSerial(req);
    const auto asyncBack = ReadModule<AsyncSingleCmdReq>(BuildSerial(async));
    EXPECT_EQ(asyncBack.mid, async.mid);
    EXPECT_EQ(asyncBack.seq, async.seq);
    EXPECT_EQ(asyncBack.req, async.req);
  }
}

// Sample values for both directions.
impeer::WireRoomCmdData WireRoomData(int i) {
  impeer::WireRoomCmdData d;
  d.appid = "app" + std::to_string(i);
  d.uid = "user" + std::to_string(i);
  d.platform = static_cast<uint16_t>(0x0102 + i);
  d.data = std::string("cmd\0", 4) + std::to_string(i);
  d.roomid = 0x1122334455667788ull + i;
  d.seq = 40 + i;
  d.ext_num = 0x8000000000000000ull + i;
  return d;
}

void ExpectSame(const RoomCmdData& m, const impeer::WireRoomCmdData& w) {
  EXPECT_EQ(m.appid, w.appid);
  EXPECT_EQ(m.uid, w.uid);
  EXPECT_EQ(m.platform, w.platform);
  EXPECT_EQ(m.data, w.data);
  EXPECT_EQ(m.roomid, w.roomid);
  EXPECT_EQ(m.seq, w.seq);
  EXPECT_EQ(m.ext_num, w.ext_num);
}

impeer::WireSingleCmdData WireSingleData(int i) {
  impeer::WireSingleCmdData d;
  d.appid = "app";
  d.uid = "u" + std::to_string(i);
  d.platform = static_cast<uint16_t>(i);
  d.data = "payload" + std::to_string(i);
  d.ext = "ext" + std::to_string(i);
  d.seq = 0xfedcba9876543210ull - i;
  return d;
}

void ExpectSame(const SingleCmdData& m, const impeer::WireSingleCmdData& w) {
  EXPECT_EQ(m.appid, w.appid);
  EXPECT_EQ(m.uid, w.uid);
  EXPECT_EQ(m.platform, w.platform);
  EXPECT_EQ(m.data, w.data);
  EXPECT_EQ(m.ext, w.ext.value_or(""));
  EXPECT_EQ(m.seq, w.seq.value_or(0));
}

TEST(QlinkImCommandPack, ModuleAndServerWireAgree) {
  struct Case {
    const char* record;
    std::function<void()> check;
  } const cases[] = {
      {"CommandPack",
       [] {
         CommandPack p;
         p.method = "singleCmd";
         p.data = std::string("\x01\x00\x02", 3);
         p.flag = 0x0201;
         const auto w = impeer::Read<impeer::WireCommandPack>(BuildSerial(p));
         EXPECT_EQ(w.method, p.method);
         EXPECT_EQ(w.data, p.data);
         EXPECT_EQ(w.ext, "");
         EXPECT_EQ(w.flag, std::optional<uint16_t>(0x0201));
         impeer::WireCommandPack out{"singleCmdData", "body", "e", uint16_t{1}};
         const auto m = ReadModule<CommandPack>(impeer::Write(out));
         EXPECT_EQ(m.method, "singleCmdData");
         EXPECT_EQ(m.data, "body");
         EXPECT_EQ(m.ext, "e");
         EXPECT_EQ(m.flag, 1);
       }},
      {"SingleCmdReq",
       [] {
         SingleCmdReq r;
         r.appid = "app";
         r.uids = {"a", "bb"};
         r.platforms = {3, 0x0a0b};
         r.data = "hello";
         r.ttl = 0x01020304;
         const auto w = impeer::Read<impeer::WireSingleCmdReq>(BuildSerial(r));
         EXPECT_EQ(w.appid, r.appid);
         EXPECT_EQ(w.uids, r.uids);
         EXPECT_EQ(w.platforms, r.platforms);
         EXPECT_EQ(w.data, r.data);
         EXPECT_EQ(w.ttl, r.ttl);
         const auto m = ReadModule<SingleCmdReq>(impeer::Write(w));
         EXPECT_EQ(m.uids, r.uids);
         EXPECT_EQ(m.platforms, r.platforms);
         EXPECT_EQ(m.ttl, r.ttl);
       }},
      {"AsyncSingleCmdReq",
       [] {
         AsyncSingleCmdReq r;
         r.mid = "mid";
         r.seq = 0x0102030405060708ull;
         r.req = "packed";
         const auto w = impeer::Read<impeer::WireAsyncSingleCmdReq>(BuildSerial(r));
         EXPECT_EQ(w.mid, r.mid);
         EXPECT_EQ(w.seq, r.seq);
         EXPECT_EQ(w.req, r.req);
         const auto m = ReadModule<AsyncSingleCmdReq>(impeer::Write(w));
         EXPECT_EQ(m.seq, r.seq);
       }},
      {"RoomCmdReq",
       [] {
         RoomCmdReq r;
         r.roomid = 0x1122334455667788ull;
         r.data = "cmd";
         r.ttl = 77;
         const auto w = impeer::Read<impeer::WireRoomCmdReq>(BuildSerial(r));
         EXPECT_EQ(w.roomid, r.roomid);
         EXPECT_EQ(w.data, r.data);
         EXPECT_EQ(w.ttl, r.ttl);
       }},
      {"PullRoomCmdReq and PullHisRoomCmdReq",
       [] {
         PullHisRoomCmdReq r;
         r.roomid = 0x0a0b0c0d0e0f1011ull;
         r.seq = 99;
         r.size = 20;
         const auto w = impeer::Read<impeer::WirePullRoomCmdReq>(BuildSerial(r));
         EXPECT_EQ(w.roomid, r.roomid);
         EXPECT_EQ(w.seq, r.seq);
         EXPECT_EQ(w.size, r.size);
       }},
      {"SingleCmdRsp",
       [] {
         impeer::WireSingleCmdRsp w;
         w.code = -7;
         w.msg = "partly";
         w.mid = "m1";
         w.offline = {{"x", 1}, {"y", 0xffff}};
         w.ext = "tail";
         const auto m = ReadModule<SingleCmdRsp>(impeer::Write(w));
         EXPECT_EQ(m.code, -7);
         EXPECT_EQ(m.msg, "partly");
         EXPECT_EQ(m.mid, "m1");
         ASSERT_EQ(m.offline.size(), 2u);
         EXPECT_EQ(m.offline[1].uid, "y");
         EXPECT_EQ(m.offline[1].platform, 0xffff);
         EXPECT_EQ(m.ext, "tail");
       }},
      {"SingleCmdData",
       [] {
         const auto w = WireSingleData(1);
         ExpectSame(ReadModule<SingleCmdData>(impeer::Write(w)), w);
       }},
      {"PullSingleCmdRsp",
       [] {
         impeer::WirePullSingleCmdRsp w;
         w.cmds = {WireSingleData(1), WireSingleData(2)};
         w.unread = -3;
         const auto m = ReadModule<PullSingleCmdRsp>(impeer::Write(w));
         ASSERT_EQ(m.cmds.size(), 2u);
         ExpectSame(m.cmds[0], w.cmds[0]);
         ExpectSame(m.cmds[1], w.cmds[1]);
         EXPECT_EQ(m.unread, -3);
       }},
      {"RoomCmdRsp",
       [] {
         impeer::WireRoomCmdRsp w;
         w.code = 3;
         w.msg = "m";
         w.mid = "id";
         w.ext_num = 0xffffffffffffffffull;
         w.ext = "x";
         const auto m = ReadModule<RoomCmdRsp>(impeer::Write(w));
         EXPECT_EQ(m.code, 3);
         EXPECT_EQ(m.mid, "id");
         EXPECT_EQ(m.ext_num, w.ext_num);
         EXPECT_EQ(m.ext, "x");
       }},
      {"RoomCmdData",
       [] {
         const auto w = WireRoomData(0);
         ExpectSame(ReadModule<RoomCmdData>(impeer::Write(w)), w);
       }},
      {"PullRoomCmdRsp",
       [] {
         impeer::WirePullRoomCmdRsp w;
         w.cmds = {WireRoomData(1), WireRoomData(2), WireRoomData(3)};
         w.unread = 12;
         const auto m = ReadModule<PullRoomCmdRsp>(impeer::Write(w));
         ASSERT_EQ(m.cmds.size(), 3u);
         for (size_t i = 0; i < 3; ++i) ExpectSame(m.cmds[i], w.cmds[i]);
         EXPECT_EQ(m.unread, 12);
       }},
      {"PullHisRoomCmdRsp",
       [] {
         impeer::WirePullHisRoomCmdRsp w;
         w.code = 0;
         w.msg = "ok";
         w.mid = "mid-h";
         w.cmds = {WireRoomData(4)};
         const auto m = ReadModule<PullHisRoomCmdRsp>(impeer::Write(w));
         EXPECT_EQ(m.msg, "ok");
         EXPECT_EQ(m.mid, "mid-h");
         ASSERT_EQ(m.cmds.size(), 1u);
         ExpectSame(m.cmds[0], w.cmds[0]);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    c.check();
  }
}

}  // namespace

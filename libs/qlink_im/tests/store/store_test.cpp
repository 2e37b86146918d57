// The encrypted per-user store: file, key and schema checked with the
// sqlcipher, sqlite3 and md5sum programs, conversation and acknowledgement
// rows through the store's own operations. Each case runs in its own process.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../keying.h"
#include "../unit/im_log_capture.h"
#include "base/app/src/api.h"
#include "base/deps/sqlite/sqlite_api.h"
#include "im/src/im_call.h"
#include "im/src/im_local_db.h"
#include "im/src/im_sync_handle.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

using ms::im::Conversation;
using ms::im::ConvListResponse;
using ms::im::ConvResponse;
using ms::im::LocalStore;
using ms::im::LocalStoreFunc;

namespace store_test {

const std::vector<std::string> kTables = {"t_im_meta", "t_notify_msg", "t_local_conv", "t_c2c_msg", "t_c2g_msg"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

testsupport::ChildResult RunProgram(const std::vector<std::string>& argv, const std::string& input) {
  auto child = testsupport::ChildProcess::Spawn(argv, input);
  return child->Wait();
}

// The sqlcipher program on path keyed with key; its output.
testsupport::ChildResult Cipher(const std::string& path, const std::string& key, const std::string& script) {
  return RunProgram({"sqlcipher", path}, "PRAGMA key = '" + key + "';\n" + imtest::KdfPragma() + script);
}

std::set<std::string> Words(const std::string& text) {
  std::set<std::string> out;
  std::string w;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      if (!w.empty()) out.insert(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) out.insert(w);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '|')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    base_ = dir_.path() + "/";
    ms::BaseResponse r = LocalStore::instance().init("abc", "u1", base_);
    ASSERT_EQ(0, r.code) << r.msg;
    path_ = base_ + "u1_460_imsdk.db";
  }

  ConvResponse Get(int type, const std::string& id) {
    ConvResponse r;
    EXPECT_EQ(0, LocalStoreFunc::getConv(type, id, r));
    return r;
  }

  std::vector<std::string> ListedIds() {
    ConvListResponse r;
    EXPECT_EQ(0, LocalStoreFunc::getConvList(0, -1, r));
    std::vector<std::string> ids;
    for (auto& c : r.conv_list) ids.push_back(c.target_id);
    return ids;
  }

  // A column of t_local_conv, read outside the store's decoder.
  std::string Column(const std::string& column, int type, const std::string& id) {
    auto r = Cipher(path_, LocalStore::instance().testGetPasswd("u1"),
                    "SELECT " + column + " FROM t_local_conv WHERE c_target_type=" + std::to_string(type) +
                        " AND c_target_id='" + id + "';\n");
    EXPECT_TRUE(r.Ok()) << r.err;
    std::string out = r.out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  testsupport::TempDir dir_{"imstore"};
  std::string base_;
  std::string path_;
};

}  // namespace store_test

using namespace store_test;

TEST(StoreFileTest, NameFromTrimmedDirectoryAndSignedByteSums) {
  testsupport::TempDir dir("imstore");
  imtest::ImLogCapture logs;
  ASSERT_EQ(0, LocalStore::instance().init("abc", "u1", " " + dir.path() + "/x ").code);
  EXPECT_TRUE(std::ifstream(dir.path() + "/xu1_460_imsdk.db").good());

  ASSERT_EQ(0, LocalStore::instance().init("\xC3\xA9", "u1", dir.path() + "/").code);
  std::string path = dir.path() + "/u1_18_imsdk.db";
  EXPECT_TRUE(std::ifstream(path).good());
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_DEBUG, "init sqlite db. uidc:166 appidc:-148 dbpath:" + path));
}

TEST_F(StoreTest, SecondInitKeepsRowsAnotherUserGetsAnotherFile) {
  ms::BaseResponse r;
  ASSERT_EQ(0, LocalStoreFunc::createConv(1, "peer", r));
  {
    imtest::ImLogCapture logs;
    ms::BaseResponse again = LocalStore::instance().init("abc", "u1", base_);
    EXPECT_EQ(0, again.code);
    int existed = 0;
    for (const auto& l : imtest::Lines())
      if (l.text == "create table success. msg:table has existed.") ++existed;
    EXPECT_EQ(5, existed);
  }
  EXPECT_EQ(std::vector<std::string>{"peer"}, ListedIds());

  std::string before = ReadFile(path_);
  ASSERT_EQ(0, LocalStore::instance().init("abc", "u2", base_).code);
  EXPECT_TRUE(std::ifstream(base_ + "u2_461_imsdk.db").good());
  EXPECT_TRUE(ListedIds().empty());
  EXPECT_EQ(before, ReadFile(path_));
}

namespace {

// Every operation, each reporting its code and message.
std::vector<std::pair<int, std::string>> EveryOperation() {
  std::vector<std::pair<int, std::string>> out;
  ConvListResponse l1, l2, l3;
  ConvResponse c;
  ms::BaseResponse a, b, d, e, f, g, h, i;
  out.emplace_back(LocalStoreFunc::getConvList(l1), l1.msg);
  out.emplace_back(LocalStoreFunc::getConvList(0, 20, l2), l2.msg);
  out.emplace_back(LocalStoreFunc::getConvListBySync(0, l3), l3.msg);
  out.emplace_back(LocalStoreFunc::getConv(1, "x", c), c.msg);
  out.emplace_back(LocalStoreFunc::createConv(1, "x", a), a.msg);
  out.emplace_back(LocalStoreFunc::delConv(1, "x", b), b.msg);
  out.emplace_back(LocalStoreFunc::updateConvReadSeq(1, "x", 3, d), d.msg);
  out.emplace_back(LocalStoreFunc::updateConvTop(1, "x", 1, e), e.msg);
  out.emplace_back(LocalStoreFunc::updateConvNotDisturb(1, "x", 1, f), f.msg);
  out.emplace_back(LocalStoreFunc::updateConvDraft(1, "x", "d", g), g.msg);
  out.emplace_back(LocalStoreFunc::updateSingleTSeqAck("a", "u1", 5, 1, h), h.msg);
  ms::BaseResponse raw;
  out.emplace_back(LocalStore::instance().executeSql("t_local_conv", "DELETE FROM t_local_conv;", raw), raw.msg);
  uint64_t seq = 77;
  int code = LocalStoreFunc::getSyncSeq(1, "x", seq);
  out.emplace_back(code, seq == 77 ? "" : "moved");
  return out;
}

}  // namespace

TEST(StoreStateTest, BeforeInitEveryOperationFailsWithoutText) {
  for (const auto& [code, msg] : EveryOperation()) {
    EXPECT_EQ(-1, code);
    EXPECT_EQ("", msg);
  }
  EXPECT_EQ(1u, LocalStore::instance().getMaxSortTime());
  uint64_t t = 5;
  EXPECT_EQ(-1, LocalStoreFunc::getConvSyncTime(t));
  EXPECT_EQ(0u, t);
}

TEST_F(StoreTest, AfterDestroyEveryOperationReportsQuit) {
  ms::destroy();
  auto results = EveryOperation();
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(-1, results[i].first) << i;
    // The last entry reports whether getSyncSeq moved its output.
    EXPECT_EQ(i + 1 < results.size() ? "sqlite quit." : "", results[i].second) << i;
  }
  ConvListResponse l;
  LocalStoreFunc::getConvList(0, 20, l);
  EXPECT_EQ("sqlite quit.", l.msg);
  // Rows that were there before stay on disk.
  EXPECT_TRUE(std::ifstream(path_).good());
}

// The file as a sqlcipher program sees it: read with the key and the
// helper's key-derivation pragma, and not without either.
class StoreFormatTest : public StoreTest {};

TEST_F(StoreFormatTest, FileIsKeyedAndReadableOnlyWithTheKey) {
  std::string head = ReadFile(path_).substr(0, 16);
  EXPECT_NE(std::string("SQLite format 3\0", 16), head);

  std::string key = LocalStore::instance().testGetPasswd("u1");
  ASSERT_EQ(32u, key.size());
  auto md5 = RunProgram({"md5sum"}, "u1" + ms::im::g_defaultKeySuffix);
  ASSERT_TRUE(md5.Ok()) << md5.err;
  EXPECT_EQ(md5.out.substr(0, 32), key);

  auto good = Cipher(path_, key, ".tables\n");
  ASSERT_TRUE(good.Ok()) << good.err;
  std::set<std::string> tables = Words(good.out);
  for (const auto& t : kTables) EXPECT_EQ(1u, tables.count(t)) << t;

  // The key alone derives the codec's default rounds, not the file's.
  auto keyOnly = RunProgram({"sqlcipher", path_}, "PRAGMA key = '" + key + "';\nSELECT count(*) FROM sqlite_master;\n");
  EXPECT_NE(std::string::npos, (keyOnly.out + keyOnly.err).find("is not a database"));

  std::string other = key;
  other[0] = other[0] == 'a' ? 'b' : 'a';
  // This sqlcipher says "file is encrypted or is not a database".
  auto bad = Cipher(path_, other, "SELECT count(*) FROM sqlite_master;\n");
  EXPECT_NE(std::string::npos, (bad.out + bad.err).find("is not a database"));
  auto plain = RunProgram({"sqlite3", path_}, "SELECT count(*) FROM sqlite_master;\n");
  EXPECT_NE(std::string::npos, (plain.out + plain.err).find("file is not a database"));

  // The store opened with another suffix derives another key.
  LocalStore::instance().setKeySuffix("zzz");
  EXPECT_NE(key, LocalStore::instance().testGetPasswd("u1"));
  ms::BaseResponse init = LocalStore::instance().init("abc", "u1", base_);
  EXPECT_EQ(-1026, init.code);
  for (const auto& [code, msg] : EveryOperation()) EXPECT_EQ(-1026, code) << msg;
  LocalStore::instance().setKeySuffix(ms::im::g_defaultKeySuffix);
  EXPECT_EQ(key, LocalStore::instance().testGetPasswd("u1"));
}

TEST(StoreBadFileTest, ForeignFilesGiveErrorCodes) {
  testsupport::TempDir dir("imstore");
  std::string base = dir.path() + "/";
  std::string path = base + "u1_460_imsdk.db";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  std::vector<Case> cases = {
      {"random bytes",
       [&] {
         std::ofstream out(path, std::ios::binary);
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 7919 + 13) & 0xff));
       }},
      {"plain sqlite",
       [&] {
         ASSERT_TRUE(RunProgram({"sqlite3", path}, "CREATE TABLE t_local_conv(a);\n").Ok());
       }},
      {"other key",
       [&] { ASSERT_TRUE(Cipher(path, "0123456789abcdef0123456789abcdef", "CREATE TABLE t(a);\n").Ok()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(path.c_str());
    c.make();
    std::string before = ReadFile(path);
    ms::BaseResponse init = LocalStore::instance().init("abc", "u1", base);
    EXPECT_LE(init.code, -1000);
    EXPECT_GT(init.code, -1100);
    for (const auto& [code, msg] : EveryOperation()) {
      EXPECT_LE(code, -1000) << msg;
      EXPECT_GT(code, -1100) << msg;
    }
    EXPECT_EQ(before, ReadFile(path));
  }
}

namespace {

struct ColumnDecl {
  std::string name, type;
  int notnull;
  std::string dflt;
  int pk;
};

std::string Rows(const std::vector<ColumnDecl>& cols) {
  std::string out;
  for (size_t i = 0; i < cols.size(); ++i)
    out += std::to_string(i) + "|" + cols[i].name + "|" + cols[i].type + "|" + std::to_string(cols[i].notnull) + "|" +
           cols[i].dflt + "|" + std::to_string(cols[i].pk) + "\n";
  return out;
}

const std::string kNow = "datetime('now','localtime')";

}  // namespace

TEST_F(StoreTest, SchemaAsDeclared) {
  std::vector<ColumnDecl> c2c = {{"c_id", "INTEGER", 1, "", 1},           {"c_from_app", "TEXT", 1, "", 0},
                                 {"c_from_uid", "TEXT", 1, "", 0},        {"c_from_name", "TEXT", 1, "", 0},
                                 {"c_to_app", "TEXT", 1, "", 0},          {"c_to_uid", "TEXT", 1, "", 0},
                                 {"c_target_type", "INT", 1, "", 0},      {"c_msg_type", "INT", 1, "", 0},
                                 {"c_msg_body", "TEXT", 0, "", 0},        {"c_msg_id", "sqlite_uint64", 1, "", 0},
                                 {"c_seq_id", "sqlite_uint64", 1, "", 0}, {"c_need_receipt", "INT", 1, "0", 0},
                                 {"c_unread_count", "INT", 1, "1", 0},    {"c_unread_mtime", "INTEGER", 1, "0", 0},
                                 {"c_timestamp", "INTEGER", 1, "", 0},    {"c_ctime", "timestamp", 1, kNow, 0}};
  std::vector<ColumnDecl> c2g = {{"c_id", "INTEGER", 1, "", 1},
                                 {"c_from_app", "TEXT", 1, "", 0},
                                 {"c_from_uid", "TEXT", 1, "", 0},
                                 {"c_from_name", "TEXT", 0, "", 0},
                                 {"c_gid", "INTEGER", 1, "", 0},
                                 {"c_target_type", "INT", 1, "", 0},
                                 {"c_msg_type", "INT", 1, "", 0},
                                 {"c_msg_body", "TEXT", 0, "", 0},
                                 {"c_msg_id", "sqlite_uint64", 1, "", 0},
                                 {"c_seq_id", "sqlite_uint64", 1, "", 0},
                                 {"c_need_receipt", "INT", 1, "0", 0},
                                 {"c_unread_count", "INT", 1, "0", 0},
                                 {"c_unread_mtime", "INTEGER", 1, "0", 0},
                                 {"c_timestamp", "INTEGER", 1, "", 0},
                                 {"c_ctime", "timestamp", 1, kNow, 0}};
  struct Table {
    std::string name;
    std::vector<ColumnDecl> cols;
    std::vector<std::pair<std::string, std::string>> indexes;  // "name|unique" -> columns
  } tables[] = {
      {"t_im_meta",
       {{"c_id", "INTEGER", 1, "", 1},
        {"c_appid", "TEXT", 1, "", 0},
        {"c_uid", "TEXT", 1, "", 0},
        {"c_tseq_ack", "sqlite_uint64", 0, "0", 0},
        {"c_ctime", "timestamp", 1, kNow, 0},
        {"c_utime", "sqlite_uint64", 1, "", 0},
        {"c_extend", "TEXT", 0, "", 0}},
       {{"index_owner|1", "c_appid c_uid"}}},
      {"t_notify_msg",
       {{"c_id", "INTEGER", 1, "", 1},
        {"c_tseq", "sqlite_uint64", 0, "0", 0},
        {"c_notify_id", "sqlite_uint64", 0, "0", 0},
        {"c_notify_data", "TEXT", 1, "", 0},
        {"c_ctime", "timestamp", 1, kNow, 0}},
       {{"index_seqId|1", "c_tseq"}}},
      {"t_local_conv",
       {{"c_id", "INTEGER", 1, "", 1},
        {"c_target_type", "INT", 1, "", 0},
        {"c_target_id", "TEXT", 1, "", 0},
        {"c_read_seq", "sqlite_uint64", 0, "0", 0},
        {"c_sync_seq", "sqlite_uint64", 0, "0", 0},
        {"c_last_seq", "sqlite_uint64", 0, "0", 0},
        {"c_last_time", "sqlite_uint64", 0, "0", 0},
        {"c_top", "INT", 0, "0", 0},
        {"c_not_disturb", "INT", 0, "0", 0},
        {"c_status", "INT", 0, "0", 0},
        {"c_sort_time", "sqlite_uint64", 0, "0", 0},
        {"c_custom", "TEXT", 0, "", 0},
        {"c_extra", "TEXT", 0, "", 0},
        {"c_unread", "INT", 0, "", 0},
        {"c_draft", "TEXT", 0, "", 0}},
       {{"index_uid_appid|1", "c_target_id c_target_type"}, {"index_timestamp_conv|0", "c_last_time"}}},
      {"t_c2c_msg", c2c, {{"index_msgId|1", "c_msg_id"}, {"index_timestamp|0", "c_timestamp"}}},
      {"t_c2g_msg",
       c2g,
       {{"index_msgId_group|1", "c_msg_id"}, {"index_gid|0", "c_gid"}, {"index_timestamp_group|0", "c_timestamp"}}},
  };
  std::string key = LocalStore::instance().testGetPasswd("u1");
  for (const auto& t : tables) {
    SCOPED_TRACE(t.name);
    auto info = Cipher(path_, key, "PRAGMA table_info(" + t.name + ");\n");
    ASSERT_TRUE(info.Ok()) << info.err;
    EXPECT_EQ(Rows(t.cols), info.out);
    auto list = Cipher(path_, key, "PRAGMA index_list(" + t.name + ");\n");
    ASSERT_TRUE(list.Ok()) << list.err;
    std::set<std::string> got;
    for (const auto& line : Lines(list.out)) {
      auto f = Fields(line);  // seq|name|unique|...
      ASSERT_GE(f.size(), 3u) << line;
      auto info = Cipher(path_, key, "PRAGMA index_info(" + f[1] + ");\n");
      ASSERT_TRUE(info.Ok()) << info.err;
      std::string cols;
      for (const auto& l : Lines(info.out)) cols += (cols.empty() ? "" : " ") + Fields(l).back();
      got.insert(f[1] + "|" + f[2] + "|" + cols);
    }
    std::set<std::string> want;
    for (const auto& [name, cols] : t.indexes) want.insert(name + "|" + cols);
    EXPECT_EQ(want, got);
  }
}

TEST_F(StoreTest, SortKeysAndPaging) {
  EXPECT_EQ(1u, LocalStore::instance().getMaxSortTime());
  for (int i = 0; i < 30; ++i) {
    ms::BaseResponse r;
    ASSERT_EQ(0, LocalStoreFunc::createConv(1, "p" + std::to_string(i), r)) << r.msg;
  }
  EXPECT_EQ(1u, Get(1, "p0").conv.sort_time);
  EXPECT_EQ(2u, Get(1, "p1").conv.sort_time);

  ConvListResponse first;
  ASSERT_EQ(0, LocalStoreFunc::getConvList(0, 20, first));
  ASSERT_EQ(20u, first.conv_list.size());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(30u - i, first.conv_list[i].sort_time);
  ConvListResponse rest;
  ASSERT_EQ(0, LocalStoreFunc::getConvList(first.conv_list.back().sort_time, 20, rest));
  ASSERT_EQ(10u, rest.conv_list.size());
  EXPECT_EQ("p9", rest.conv_list.front().target_id);
  EXPECT_EQ("p0", rest.conv_list.back().target_id);

  struct {
    int count;
    size_t want;
  } counts[] = {{0, 0}, {-1, 30}, {500, 30}};
  for (const auto& c : counts) {
    ConvListResponse r;
    EXPECT_EQ(0, LocalStoreFunc::getConvList(0, c.count, r));
    EXPECT_EQ(c.want, r.conv_list.size()) << c.count;
  }
}

TEST_F(StoreTest, DeleteHidesTopRevivesReadSeqKeepsDeleted) {
  ms::BaseResponse r;
  ASSERT_EQ(0, LocalStoreFunc::createConv(1, "a", r));
  ASSERT_EQ(0, LocalStoreFunc::createConv(1, "b", r));
  ASSERT_EQ(0, LocalStoreFunc::delConv(1, "a", r));
  EXPECT_EQ(std::vector<std::string>{"b"}, ListedIds());
  EXPECT_EQ("a", Get(1, "a").conv.target_id);

  ASSERT_EQ(0, LocalStoreFunc::delConv(1, "b", r));
  std::string before =
      Column("c_target_type, c_target_id, c_sync_seq, c_last_seq, c_top, c_status, c_sort_time", 1, "b");
  ASSERT_EQ(0, LocalStoreFunc::updateConvReadSeq(1, "b", 42, r));
  EXPECT_EQ(before, Column("c_target_type, c_target_id, c_sync_seq, c_last_seq, c_top, c_status, c_sort_time", 1, "b"));
  EXPECT_EQ("42", Column("c_read_seq", 1, "b"));

  ASSERT_EQ(0, LocalStoreFunc::createConv(1, "c", r));
  ASSERT_EQ(0, LocalStoreFunc::updateConvTop(1, "a", 1, r));
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), ListedIds());
  EXPECT_EQ(1, Get(1, "a").conv.top);
}

TEST_F(StoreTest, UnknownConversationsAndOtherTypes) {
  ms::BaseResponse r;
  ASSERT_EQ(0, LocalStoreFunc::createConv(1, "a", r));
  EXPECT_EQ(0, LocalStoreFunc::delConv(1, "ghost", r));
  EXPECT_EQ(std::vector<std::string>{"a"}, ListedIds());
  EXPECT_EQ("0", Column("count(*)", 1, "ghost"));

  EXPECT_EQ(0, LocalStoreFunc::updateConvReadSeq(1, "new", 3, r));
  ConvResponse got = Get(1, "new");
  EXPECT_EQ(3u, got.conv.read_seq);
  EXPECT_EQ(2u, got.conv.sort_time);
  EXPECT_EQ((std::vector<std::string>{"new", "a"}), ListedIds());

  ms::BaseResponse room;
  EXPECT_EQ(-20, LocalStoreFunc::createConv(3, "r1", room));
  EXPECT_EQ(-20, room.code);
  EXPECT_EQ("sdk not open singchat/groupchat feature. please open it.", room.msg);
  ms::BaseResponse del;
  EXPECT_EQ(0, LocalStoreFunc::delConv(3, "r1", del));
  ms::BaseResponse top;
  EXPECT_EQ(-20, LocalStoreFunc::updateConvTop(3, "r1", 1, top));
  EXPECT_EQ(-20, LocalStoreFunc::updateSyncSeqAndSortTime(3, "r1", 4, 0));
  EXPECT_EQ("0", Column("count(*)", 3, "r1"));
}

TEST_F(StoreTest, GroupSyncSeqOnlyMovesForward) {
  Conversation g;
  g.target_type = static_cast<ms::im::TargetType>(2);
  g.target_id = "7";
  g.sync_seq = 4;
  g.last_seq = 20;
  ms::BaseResponse r;
  ASSERT_EQ(0, LocalStoreFunc::createConv(g, r));
  ASSERT_EQ(0, LocalStoreFunc::createConv(1, "other", r));
  ASSERT_EQ(0, LocalStoreFunc::delConv(2, "7", r));

  EXPECT_EQ(0, LocalStoreFunc::updateSyncSeqAndSortTime(2, "7", 10, 0));
  ConvResponse got = Get(2, "7");
  EXPECT_EQ(10u, got.conv.sync_seq);
  EXPECT_EQ(3u, got.conv.sort_time);
  EXPECT_EQ((std::vector<std::string>{"7", "other"}), ListedIds());
  uint64_t seq = 0;
  EXPECT_EQ(0, LocalStoreFunc::getSyncSeq(2, "7", seq));
  EXPECT_EQ(10u, seq);

  for (uint64_t s : {10u, 8u}) {
    imtest::ImLogCapture logs;
    EXPECT_EQ(-1019, LocalStoreFunc::updateSyncSeqAndSortTime(2, "7", s, 0)) << s;
    EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_ERROR, "err. code-1019")) << s;
    ConvResponse still = Get(2, "7");
    EXPECT_EQ(10u, still.conv.sync_seq);
    EXPECT_EQ(3u, still.conv.sort_time);
  }
}

TEST_F(StoreTest, SingleSyncCreatesRowWithGivenSortValue) {
  EXPECT_EQ(0, LocalStoreFunc::updateSyncSeqAndSortTime(1, "u2", 5, 1700000000000ull));
  ConvResponse got = Get(1, "u2");
  EXPECT_EQ(5u, got.conv.sync_seq);
  EXPECT_EQ(1700000000000ull, got.conv.sort_time);
  ms::BaseResponse r;
  ASSERT_EQ(0, LocalStoreFunc::createConv(1, "next", r));
  EXPECT_EQ(1700000000001ull, Get(1, "next").conv.sort_time);
  // On an existing single chat the sequence stays, the row is re-sorted.
  EXPECT_EQ(0, LocalStoreFunc::updateSyncSeqAndSortTime(1, "u2", 9, 0));
  EXPECT_EQ(5u, Get(1, "u2").conv.sync_seq);
  EXPECT_EQ(1700000000002ull, Get(1, "u2").conv.sort_time);
}

TEST_F(StoreTest, SyncListAndSyncTime) {
  uint64_t t = 9;
  EXPECT_EQ(0, LocalStoreFunc::getConvSyncTime(t));
  EXPECT_EQ(0u, t);
  struct {
    int type;
    const char* id;
    uint64_t sync, last, time;
    bool deleted;
  } rows[] = {
      {2, "g_due", 3, 9, 500, true},  {2, "g_old", 3, 9, 100, false},  {2, "g_done", 9, 9, 600, false},
      {1, "s_due", 3, 9, 700, false}, {2, "g_due2", 0, 1, 201, false},
  };
  for (const auto& row : rows) {
    Conversation c;
    c.target_type = static_cast<ms::im::TargetType>(row.type);
    c.target_id = row.id;
    c.sync_seq = row.sync;
    c.last_seq = row.last;
    c.last_time = row.time;
    ms::BaseResponse r;
    ASSERT_EQ(0, LocalStoreFunc::createConv(c, r));
    if (row.deleted) {
      ASSERT_EQ(0, LocalStoreFunc::delConv(row.type, row.id, r));
    }
  }
  ConvListResponse list;
  ASSERT_EQ(0, LocalStoreFunc::getConvListBySync(200, list));
  std::set<std::string> ids;
  for (auto& c : list.conv_list) ids.insert(c.target_id);
  EXPECT_EQ((std::set<std::string>{"g_due", "g_due2"}), ids);
  EXPECT_EQ(0, LocalStoreFunc::getConvSyncTime(t));
  EXPECT_EQ(700u, t);
}

TEST_F(StoreTest, SingleStreamAckMovesForward) {
  ms::BaseResponse r;
  EXPECT_EQ(0, LocalStoreFunc::updateSingleTSeqAck("a", "u1", 5, 100, r));
  uint64_t seq = 0;
  EXPECT_EQ(0, LocalStoreFunc::getSingleTSeqAck("a", "u1", seq));
  EXPECT_EQ(5u, seq);
  EXPECT_EQ(0, LocalStoreFunc::updateSingleTSeqAck("a", "u1", 7, 200, r));
  {
    imtest::ImLogCapture logs;
    ms::BaseResponse back;
    EXPECT_EQ(-1019, LocalStoreFunc::updateSingleTSeqAck("a", "u1", 6, 300, back));
    EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_ERROR, "InsertToDB failed!! code:-1019"));
  }
  EXPECT_EQ(0, LocalStoreFunc::getSingleTSeqAck("a", "u1", seq));
  EXPECT_EQ(7u, seq);
  seq = 9;
  EXPECT_EQ(1, LocalStoreFunc::getSingleTSeqAck("a", "nobody", seq));
  EXPECT_EQ(0u, seq);
}

TEST_F(StoreTest, LegacySingleListMigratedOnce) {
  std::string key = LocalStore::instance().testGetPasswd("u1");
  auto made = Cipher(path_, key,
                     "CREATE TABLE t_single_list(c_uid TEXT);\n"
                     "INSERT INTO t_single_list VALUES('u1');\nINSERT INTO t_single_list VALUES('u2');\n");
  ASSERT_TRUE(made.Ok()) << made.err;
  ConvListResponse first;
  ASSERT_EQ(0, LocalStoreFunc::getConvList(first));
  ASSERT_EQ(2u, first.conv_list.size());
  EXPECT_EQ("u2", first.conv_list[0].target_id);
  EXPECT_EQ("u1", first.conv_list[1].target_id);
  EXPECT_EQ(1, static_cast<int>(first.conv_list[0].target_type));
  auto tables = Cipher(path_, key, ".tables\n");
  EXPECT_EQ(0u, Words(tables.out).count("t_single_list"));

  ASSERT_TRUE(Cipher(path_, key,
                     "CREATE TABLE t_single_list(c_uid TEXT);\n"
                     "INSERT INTO t_single_list VALUES('u3');\n")
                  .Ok());
  ConvListResponse second;
  ASSERT_EQ(0, LocalStoreFunc::getConvList(second));
  EXPECT_EQ(2u, second.conv_list.size());
  EXPECT_EQ(1u, Words(Cipher(path_, key, ".tables\n").out).count("t_single_list"));
}

TEST(MemConvAckTest, Table) {
  imtest::ImLogCapture logs;
  ms::im::MemConvAck ack;
  ack.setSingleAck("u", 9, 0);
  ack.setSingleAck("u", 4, 0);
  EXPECT_EQ(9u, ack.getSingleAck("u"));
  EXPECT_EQ(0u, ms::im::MemConvAck().getSingleAck("u"));

  ack.setConvAck(1, "s1", 5, 0);
  EXPECT_EQ(0u, ack.getConvAck(1, "s1"));
  ack.setConvAck(2, "g", 6, 0);
  ack.setConvAck(2, "g", 3, 0);
  EXPECT_EQ(6u, ack.getConvAck(2, "g"));

  struct {
    std::string id;
    uint64_t seq;
  } bad[] = {{"g2", 0}, {"", 5}};
  for (const auto& b : bad) {
    imtest::ClearLines();
    ack.setConvAck(2, b.id, b.seq, 0);
    EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_ERROR, "param error. gid:" + b.id)) << b.id;
    EXPECT_EQ(0u, ack.getConvAck(2, b.id));
  }
}

TEST_F(StoreTest, LocalConvAckPersistsAcrossProcesses) {
  ms::im::LocalConvAck ack;
  {
    imtest::ImLogCapture logs;
    ack.setSingleAck("u1", 0, 0);
    EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_ERROR, "param error. tseq:0"));
  }
  EXPECT_EQ(0u, ack.getSingleAck("u1"));

  int64_t before = nub::nowMs();
  ack.setSingleAck("u1", 12, 0);
  int64_t after = nub::nowMs();
  ack.setConvAck(2, "5", 8, 0);
  auto utime = Cipher(path_, LocalStore::instance().testGetPasswd("u1"), "SELECT c_utime FROM t_im_meta;\n");
  ASSERT_TRUE(utime.Ok()) << utime.err;
  int64_t stored = std::stoll(utime.out);
  EXPECT_GE(stored, before);
  EXPECT_LE(stored, after);

  std::string base = base_;
  testsupport::ChildProcess child({}, [base] {
    ASSERT_EQ(0, LocalStore::instance().init("abc", "u1", base).code);
    ms::im::LocalConvAck again;
    EXPECT_EQ(12u, again.getSingleAck("u1"));
    EXPECT_EQ(8u, again.getConvAck(2, "5"));
  });
  EXPECT_TRUE(child.Wait().Ok()) << child.Wait().err;
}

TEST_F(StoreTest, QuotedTextIsData) {
  const std::vector<std::string> texts = {"it's", "O'Brien", "x'); DROP TABLE t_local_conv;--"};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    ms::BaseResponse r;
    ASSERT_EQ(0, LocalStoreFunc::createConv(1, text, r)) << r.msg;
    ASSERT_EQ(0, LocalStoreFunc::updateConvDraft(1, text, text, r)) << r.msg;
    ConvResponse got = Get(1, text);
    EXPECT_EQ(text, got.conv.target_id);
    EXPECT_EQ(text, got.conv.draft);
    ASSERT_EQ(0, LocalStoreFunc::updateSingleTSeqAck(text, text, 3, 1, r)) << r.msg;
    uint64_t seq = 0;
    EXPECT_EQ(0, LocalStoreFunc::getSingleTSeqAck(text, text, seq));
    EXPECT_EQ(3u, seq);
    EXPECT_EQ(0, LocalStoreFunc::updateSyncSeqAndSortTime(2, text, 4, 0));
    uint64_t sync = 0;
    EXPECT_EQ(0, LocalStoreFunc::getSyncSeq(2, text, sync));
    EXPECT_EQ(4u, sync);
    ASSERT_EQ(0, LocalStoreFunc::delConv(1, text, r));
    EXPECT_EQ(0, LocalStoreFunc::createConv(1, text, r));
  }
  EXPECT_EQ(6u, ListedIds().size());
  // A user id with quotes: its own file and key.
  ASSERT_EQ(0, LocalStore::instance().init("O'Brien", "it's", base_).code);
  ms::BaseResponse r;
  EXPECT_EQ(0, LocalStoreFunc::createConv(1, "x'); DROP TABLE t_local_conv;--", r));
  EXPECT_EQ(1u, ListedIds().size());
  ASSERT_EQ(0, LocalStore::instance().init("abc", "u1", base_).code);
  std::set<std::string> tables = Words(Cipher(path_, LocalStore::instance().testGetPasswd("u1"), ".tables\n").out);
  for (const auto& t : kTables) EXPECT_EQ(1u, tables.count(t)) << t;
}

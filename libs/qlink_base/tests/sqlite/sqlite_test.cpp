// The SQLite helper and its exported facade over keyed database files.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/monitor/m_monitor.h"
#include "qlink_base/impl_sqlite.h"
#include "base/deps/sqlite/sqlite_api.h"
#include "testsupport/child_process.h"

namespace {

using sqlite::SqliteCore;
using sqlite::SqliteHandler;
using sqlite::SqliteResult;
using sqlite::SqliteRows;

const char kKey[] = "K3y'with\"quotes";

class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qlink_sqlite_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/store.db";
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
  }
  void TearDown() override {
    nub::Log::setLogCallback(nullptr, "");
    testsupport::ChildProcess::Spawn({"rm", "-rf", dir_})->Wait();
  }

  // A handler on path_ with table t(a INTEGER) holding 1, 2, 3.
  void MakeTable(SqliteHandler& h, const std::string& key = kKey) {
    ASSERT_EQ(h.init(path_, key).code, 0);
    ASSERT_EQ(h.createTable("t", "CREATE TABLE t(a INTEGER, s TEXT)").code, 0);
    ASSERT_EQ(h.updateTable("t", "INSERT INTO t(a) VALUES(1),(2),(3)").changes, 3);
  }

  int WarnCount(const std::string& text) {
    int n = 0;
    for (const auto& l : qlinktest::Captured()) n += l.level == nub::LOG_WARN && l.text == text;
    return n;
  }

  std::string dir_;
  std::string path_;
};

std::string Column(const SqliteRows& rows, const std::string& name) {
  std::string out;
  for (const auto& r : rows) {
    auto it = r.find(name);
    out += (it == r.end() ? std::string("-") : it->second) + ",";
  }
  return out;
}

TEST_F(SqliteTest, TableOperations) {
  SqliteHandler h;
  EXPECT_EQ(h.getTableNum("t").code, -1) << "not initialised";
  MakeTable(h);

  SqliteResult r = h.init(dir_ + "/other.db", "other");
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.changes, 0);
  EXPECT_EQ(h.path(), path_);
  EXPECT_EQ(h.key(), kKey);

  r = h.createTable("t", "INSERT INTO t(a) VALUES(99)");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.changes, 1);
  EXPECT_EQ(r.message, "table has existed.");

  r = h.updateTable("missing", "CREATE TABLE made(a)");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.changes, 0);
  EXPECT_EQ(r.message, "table not exist.");
  EXPECT_EQ(h.getTableNum("made").changes, 0) << "the text was not run";
  for (const char* op : {"delete", "query"}) {
    SCOPED_TRACE(op);
    SqliteRows rows;
    r = std::string(op) == "delete" ? h.deleteTable("missing", "DROP TABLE t") : h.queryTable("missing", "SELECT 1", rows);
    EXPECT_EQ(r.message, "table not exist.");
    EXPECT_TRUE(rows.empty());
  }

  r = h.updateTable("t", "UPDATE t SET s = 'x' WHERE a > 0");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.changes, 3);

  // Only the first statement of a query text runs; earlier rows stay.
  SqliteRows rows(1);
  r = h.queryTable("t", "SELECT a FROM t ORDER BY a; INSERT INTO t(a) VALUES(7)", rows);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Column(rows, "a"), "-,1,2,3,") << "no 99 and no 7";

  r = h.updateTable("t", "UPDATE nowhere SET a = 1");
  EXPECT_EQ(r.code, -1001);
  EXPECT_THAT(r.message, ::testing::HasSubstr("no such table"));

  r = h.deleteTable("t", "DROP TABLE t");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(h.getTableNum("t").changes, 0);
}

TEST_F(SqliteTest, BoundTableOperationsTakeTextAsData) {
  SqliteHandler h;
  MakeTable(h);
  const std::string hostile = "x'); DROP TABLE t;--";
  SqliteResult r = h.updateTable("t", "UPDATE t SET s = ?1 WHERE a >= ?2", {hostile, "2"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.changes, 2);
  SqliteRows rows;
  r = h.queryTable("t", "SELECT a, s FROM t WHERE s = ?1 ORDER BY a", {hostile}, rows);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Column(rows, "a"), "2,3,");
  EXPECT_EQ(Column(rows, "s"), hostile + "," + hostile + ",");

  // The facade forwards both; a missing table runs nothing.
  sqlite::impl::SqliteHandlerImpl facade(path_, kKey);
  rows.clear();
  r = facade.queryTable("missing", "SELECT ?1", {"v"}, rows);
  EXPECT_EQ(r.message, "table not exist.");
  EXPECT_TRUE(rows.empty());
  r = facade.updateTable("t", "DELETE FROM t WHERE s = ?1", {hostile});
  EXPECT_EQ(r.changes, 2);
  r = facade.queryTable("t", "SELECT count(*) AS n FROM t WHERE s IS NULL", {}, rows);
  EXPECT_EQ(Column(rows, "n"), "1,");
}

TEST_F(SqliteTest, TableOperationsAreTimedAsSqliteCalls) {
  mo::PerfStat::instance().setEnabled(true);
  SqliteHandler h;
  h.getTableNum("t");  // uninitialised: failed
  MakeTable(h);
  mo::PerfStat::PerfItem item;
  ASSERT_TRUE(mo::PerfStat::instance().getResult("getTableNum:8", item));
  EXPECT_EQ(item.cnt, 3u);
  EXPECT_EQ(item.err, 1u);
  ASSERT_TRUE(mo::PerfStat::instance().getResult("createTable:8", item));
  EXPECT_EQ(item.cnt, 1u);
  EXPECT_EQ(item.err, 0u);
}

TEST_F(SqliteTest, ValuesReadAsText) {
  SqliteHandler h;
  MakeTable(h);
  ASSERT_EQ(h.createTable("v", "CREATE TABLE v(i INTEGER, r REAL, t TEXT, n BLOB)").code, 0);
  ASSERT_EQ(h.updateTable("v", "INSERT INTO v VALUES(-1, 2.5, 'abc', NULL), (0, 123456789.0, '', x'00')").code, 0);
  SqliteRows rows;
  ASSERT_EQ(h.queryTable("v", "SELECT * FROM v ORDER BY rowid", rows).code, 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (sqlite::SqliteRow{{"i", "18446744073709551615"}, {"r", "2.500000"}, {"t", "abc"}}));
  EXPECT_EQ(rows[1], (sqlite::SqliteRow{{"i", "0"}, {"r", "123456789.000000"}, {"t", ""}}));

  // The same name twice: the later column's value stays.
  rows.clear();
  ASSERT_EQ(h.queryTable("v", "SELECT 1 AS x, 'two' AS x", rows).code, 0);
  EXPECT_EQ(Column(rows, "x"), "two,");
}

TEST_F(SqliteTest, HostileTableNamesAreBoundNotPasted) {
  SqliteHandler h;
  MakeTable(h);
  for (const char* name : {"it's", "x' OR '1'='1", "t'; DROP TABLE t; --", "t\""}) {
    SCOPED_TRACE(name);
    SqliteResult r = h.deleteTable(name, "DROP TABLE t");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.message, "table not exist.");
    EXPECT_EQ(h.getTableNum(name).changes, 0);
    EXPECT_EQ(h.getTableNum("t").changes, 1) << "t is still there";
  }

  // The bound forms store and read back text holding quotes and SQL.
  const std::string value = "a'b\"c'); DROP TABLE t; --";
  SqliteCore& core = SqliteCore::instance();
  SqliteResult r = core.execSql(path_, kKey, "INSERT INTO t(a, s) VALUES(?1, ?2)", {"9", value});
  EXPECT_EQ(r.code, 0) << r.message;
  EXPECT_EQ(r.changes, 1);
  SqliteRows rows;
  r = core.execSql(path_, kKey, "SELECT a, s FROM t WHERE s = ?1", {value}, rows);
  EXPECT_EQ(r.code, 0) << r.message;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["s"], value);
  EXPECT_EQ(rows[0]["a"], "9");
  EXPECT_EQ(h.getTableNum("t").changes, 1);
}

std::string ReadHead(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string head(n, '\0');
  in.read(&head[0], static_cast<std::streamsize>(n));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

TEST_F(SqliteTest, FileIsEncryptedAsOutsideProgramsSee) {
  SqliteHandler h;
  const std::string key = "K";
  MakeTable(h, key);
  EXPECT_NE(ReadHead(path_, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(ReadHead(path_, 16).size(), 16u);

  auto cipher = testsupport::ChildProcess::Spawn(
      {"sqlcipher", path_}, "PRAGMA key = 'K';\n" + std::string(sqlite::kKdfPragma) + "\nSELECT a FROM t ORDER BY a;\n");
  const auto& c = cipher->Wait();
  ASSERT_NE(c.exit_code, 127) << c.err;
  EXPECT_EQ(c.out, "1\n2\n3\n") << c.err;
  // Without the rounds the program derives another key from 'K'.
  auto keyOnly = testsupport::ChildProcess::Spawn({"sqlcipher", path_}, "PRAGMA key = 'K';\nSELECT a FROM t;\n");
  const auto& k = keyOnly->Wait();
  EXPECT_THAT(k.out + k.err, ::testing::HasSubstr("is not a database"));
  EXPECT_EQ(k.out, "");

  auto plain = testsupport::ChildProcess::Spawn({"sqlite3", path_}, "SELECT a FROM t;\n");
  const auto& p = plain->Wait();
  ASSERT_NE(p.exit_code, 127) << p.err;
  EXPECT_THAT(p.err, ::testing::HasSubstr("file is not a database"));
  EXPECT_EQ(p.out, "");

  SqliteHandler wrong;
  ASSERT_EQ(wrong.init(path_, "k").code, 0);
  SqliteResult r = wrong.getTableNum("t");
  EXPECT_EQ(r.code, -1026);
  SqliteHandler none;
  ASSERT_EQ(none.init(path_, "").code, 0);
  EXPECT_EQ(none.getTableNum("t").code, -1026);
}

long FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<long>(in.tellg()) : -1;
}

std::string JournalMode(const std::string& path, const std::string& key) {
  SqliteRows rows;
  EXPECT_EQ(SqliteCore::instance().execSql(path, key, "PRAGMA journal_mode", rows).code, 0);
  return Column(rows, "journal_mode");
}

TEST_F(SqliteTest, KeyedConnectionsKeepTheirJournalBesideTheFile) {
  SqliteHandler h;
  MakeTable(h);
  const std::string journal = path_ + "-journal";
  EXPECT_EQ(JournalMode(path_, kKey), "persist,");
  // Still there after the writes, its header zeroed: nothing to roll back.
  ASSERT_GT(FileSize(journal), 0);
  EXPECT_EQ(ReadHead(journal, 8), std::string(8, '\0'));
  SqliteRows rows;
  ASSERT_EQ(h.queryTable("t", "SELECT a FROM t ORDER BY a", rows).code, 0);
  EXPECT_EQ(Column(rows, "a"), "1,2,3,");

  // A change larger than the limit leaves a journal cut back to it.
  ASSERT_EQ(h.updateTable("t",
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                          "INSERT INTO t(a, s) SELECT i + 3, printf('%.600c', 'x') FROM n")
                .changes,
            4000);
  ASSERT_GT(FileSize(path_), 2 * sqlite::kJournalSizeLimit);
  ASSERT_EQ(h.updateTable("t", "DELETE FROM t WHERE a > 3").changes, 4000);
  EXPECT_GT(FileSize(journal), 0);
  EXPECT_LE(FileSize(journal), sqlite::kJournalSizeLimit);
  EXPECT_EQ(ReadHead(journal, 8), std::string(8, '\0'));
  rows.clear();
  ASSERT_EQ(h.queryTable("t", "SELECT count(*) AS n FROM t", rows).code, 0);
  EXPECT_EQ(Column(rows, "n"), "3,");

  // Unkeyed files keep SQLite's own journal, deleted after each change.
  const std::string plain = dir_ + "/plain.db";
  SqliteHandler p;
  ASSERT_EQ(p.init(plain, "").code, 0);
  ASSERT_EQ(p.createTable("t", "CREATE TABLE t(a)").code, 0);
  EXPECT_EQ(JournalMode(plain, ""), "delete,");
  EXPECT_EQ(FileSize(plain + "-journal"), -1);
}

TEST_F(SqliteTest, DamagedFilesGiveErrors) {
  // A plain file, a keyed one cut inside its first page, and random bytes.
  const std::string plainPath = dir_ + "/plain.db";
  auto made = testsupport::ChildProcess::Spawn({"sqlcipher", plainPath}, "CREATE TABLE t(a); INSERT INTO t VALUES(1);\n");
  ASSERT_TRUE(made->Wait().Ok()) << made->Wait().err;

  SqliteHandler full;
  MakeTable(full);
  const std::string cutPath = dir_ + "/cut.db";
  {
    const std::string bytes = ReadHead(path_, 1 << 20);
    ASSERT_GE(bytes.size(), 2048u);
    std::ofstream(cutPath, std::ios::binary) << bytes.substr(0, 600);
  }
  const std::string randomPath = dir_ + "/random.db";
  {
    std::mt19937 gen(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(gen());
    std::ofstream(randomPath, std::ios::binary) << bytes;
  }
  for (const std::string& path : {plainPath, cutPath, randomPath}) {
    SCOPED_TRACE(path);
    SqliteHandler h;
    ASSERT_EQ(h.init(path, kKey).code, 0);
    const SqliteResult r = h.createTable("t", "CREATE TABLE t(a)");
    EXPECT_LE(r.code, -1000);
    EXPECT_GT(r.code, -1100);
    EXPECT_FALSE(r.message.empty());
    SqliteRows rows;
    EXPECT_LE(SqliteCore::instance().execSql(path, kKey, "SELECT * FROM t", rows).code, -1000);
    EXPECT_TRUE(rows.empty());
  }
  // The plain file itself is untouched and still reads without a key.
  SqliteRows rows;
  EXPECT_EQ(SqliteCore::instance().execSql(plainPath, "", "SELECT a FROM t", rows).code, 0);
  EXPECT_EQ(Column(rows, "a"), "1,");
}

TEST_F(SqliteTest, FacadeConstructorsAndAssignment) {
  {
    sqlite::impl::SqliteHandlerImpl keyed(path_, "first");
    EXPECT_EQ(keyed.init(dir_ + "/x.db", "second").code, -1);
    EXPECT_EQ(keyed.handler()->path(), path_);
    EXPECT_EQ(keyed.handler()->key(), "first");
    EXPECT_EQ(keyed.createTable("t", "CREATE TABLE t(a)").code, 0);
  }
  {
    // A key-only facade keeps its key whatever init is given.
    sqlite::impl::SqliteHandlerImpl keyOnly(std::string("first"));
    EXPECT_EQ(keyOnly.init(path_, "").code, 0);
    EXPECT_EQ(keyOnly.getTableNum("t").changes, 1) << "ran keyed with the first key";
  }
  sqlite::impl::SqliteHandlerImpl a;
  EXPECT_EQ(a.getTableNum("t").code, -1);
  {
    sqlite::impl::SqliteHandlerImpl b(path_, "first");
    const sqlite::SqliteHandler* handler = b.handler();
    a = b;
    EXPECT_EQ(b.handler(), nullptr);
    EXPECT_EQ(a.handler(), handler);
  }
  EXPECT_EQ(a.updateTable("t", "INSERT INTO t VALUES(5)").changes, 1);
  std::vector<std::map<std::string, std::string>> rows;
  EXPECT_EQ(a.queryTable("t", "SELECT a FROM t", rows).code, 0);
  EXPECT_EQ(Column(rows, "a"), "5,");
  const sqlite::SqliteHandler* own = a.handler();
  sqlite::impl::SqliteHandlerImpl& same = a;
  a = same;
  EXPECT_EQ(a.handler(), own);
  EXPECT_EQ(a.deleteTable("t", "DROP TABLE t").code, 0);
  EXPECT_EQ(a.getTableNum("t").changes, 0);
}

// A second connection that holds the file's exclusive lock.
class LockHolder {
 public:
  LockHolder(const std::string& path, const std::string& key) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_key(db_, key.data(), static_cast<int>(key.size())), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, sqlite::kKdfPragma, nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }
  ~LockHolder() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

const char kBusy[] = " sqlite is busy now, retry after 300ms.";

TEST_F(SqliteTest, BusyFileIsRetriedSixTimes) {
  SqliteHandler h;
  MakeTable(h);
  {
    LockHolder holder(path_, kKey);
    const SqliteResult r = SqliteCore::instance().execSql(path_, kKey, "INSERT INTO t(a) VALUES(4)");
    EXPECT_EQ(r.code, -1005);
  }
  EXPECT_EQ(WarnCount(kBusy), 6);
  EXPECT_EQ(SqliteCore::instance().execSql(path_, kKey, "INSERT INTO t(a) VALUES(4)").code, 0) << "free again";
}

// Terminating is for good: these cases come last in the file.
TEST_F(SqliteTest, TerminateWakesAWaitingStatementAndRefusesTheRest) {
  SqliteHandler h;
  MakeTable(h);
  // Short waits, many of them: the statement waits until terminate.
  SqliteCore::instance().setBusyWait(20, 1000000);
  std::atomic<int> code{1};
  {
    LockHolder holder(path_, kKey);
    std::thread waiting([&] { code = SqliteCore::instance().execSql(path_, kKey, "INSERT INTO t(a) VALUES(4)").code; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WarnCount(" sqlite is busy now, retry after 20ms.") == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SqliteCore::instance().terminate();
    waiting.join();
  }
  EXPECT_EQ(code, -1005);
  EXPECT_FALSE(SqliteCore::instance().running());

  SqliteRows rows;
  for (const SqliteResult& r :
       {h.getTableNum("t"), h.createTable("n", "CREATE TABLE n(a)"), h.updateTable("t", "DELETE FROM t"),
        h.queryTable("t", "SELECT * FROM t", rows), SqliteCore::instance().execSql(path_, kKey, "SELECT 1")}) {
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.message, "sqlite quit.");
  }
  bool logged = false;
  for (const auto& l : qlinktest::Captured())
    logged = logged || (l.level == nub::LOG_ERROR && l.text == "[sqlite] db execsql failed! code:-1 msg:sqlite quit.");
  EXPECT_TRUE(logged);
}

}  // namespace

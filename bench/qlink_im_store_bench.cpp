// Received single-chat messages as the local mode stores them, 20 per
// iteration on a keyed file on disk, through the module's own operations:
// a pushed message (duplicate check, insert, single ack, conversation ack
// through LocalStoreFunc), and a pulled batch of 20 through the pull's reply
// handler in MODE_LOCAL (the time it holds the client core's network thread,
// where the reply arrives). Anchor: the same statements as the pushed path
// on one SQLCipher connection opened and keyed once, with the helper's
// pragmas. items_per_second is per CPU second of the benchmark thread;
// wall_items_per_s per second of wall-clock time (waits for the disk too).
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "base/app/src/api.h"
#include "base/deps/sqlite/sqlite_api.h"
#include "bench_ratio.h"
#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "im/src/im_local_db.h"
#include "qlink_im/im_serial.h"
#include "im/src/im_sync.h"
#include "im/src/im_sync_handle.h"
#include "testsupport/temp_dir.h"

namespace {

using ms::im::LocalStore;
using ms::im::LocalStoreFunc;

constexpr int kMessages = 20;
constexpr uint64_t kTime = 1700000000;

std::string MessageJson(uint64_t id) {
  return R"({"msg_id":)" + std::to_string(id) + R"(,"seq_id":)" + std::to_string(id) + R"(,"time":)" +
         std::to_string(kTime) +
         R"(,"target_type":1,"target_id":"u1","msg_type":1,"msg_body":{"text":"hello there"},"from_id":"u2",)"
         R"("from_name":"Peer","tseq":)" +
         std::to_string(id) + "}";
}

ms::im::IMMessage Message(uint64_t id) {
  nub::Json::Value v;
  ms::im::JsonParse(MessageJson(id), v);
  ms::im::IMMessage msg;
  ms::im::IMMessageBodyUnmarshal(v, msg);
  msg.target_appid = "abc";
  return msg;
}

struct Fixture {
  explicit Fixture(const char* name) : dir(std::string(QLINK_IM_BENCH_DIR) + "/" + name) {
    LocalStore::instance().init("abc", "u1", dir.path() + "/");
    path = dir.path() + "/u1_460_imsdk.db";
    key = LocalStore::instance().testGetPasswd("u1");
  }
  testsupport::TempDir dir;
  std::string path;
  std::string key;
};

uint64_t g_next = 1;

// Items per wall-clock second since start, as a counter.
void SetWallRate(benchmark::State& state, std::chrono::steady_clock::time_point start, int64_t items) {
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["wall_items_per_s"] = s > 0 ? static_cast<double>(items) / s : 0;
}

void BM_StoreReceive(benchmark::State& state) {
  Fixture f("imstorebench");
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) {
      const uint64_t id = g_next++;
      if (LocalStoreFunc::checkRepeatedSingleMsg(id)) continue;
      const ms::im::IMMessage msg = Message(id);
      ms::BaseResponse r;
      LocalStoreFunc::insertToC2CTable(msg, r);
      LocalStoreFunc::updateSingleTSeqAck("abc", "u1", id, kTime * 1000, r);
      LocalStoreFunc::updateSyncSeqAndSortTime(1, "u2", id, kTime * 1000);
    }
  }
  SetWallRate(state, start, state.iterations() * kMessages);
  state.SetItemsProcessed(state.iterations() * kMessages);
}

// A pull's reply of 20 new single-chat messages, handled as the network
// thread handles it: duplicate checks, saves, conversation acks, single ack.
void BM_Pull20(benchmark::State& state) {
  Fixture f("impullbench");
  auto& sync = ms::im::SyncHandle::instance();
  sync.setDbPath(f.dir.path() + "/");
  sync.init(ms::im::FEATURE_SINGLE_CHAT, ms::im::MODE_LOCAL);
  double worst = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::string list;
    for (int i = 0; i < kMessages; ++i) list += (i ? "," : "") + MessageJson(g_next++);
    const std::string reply = R"({"data":{"continue":false,"msg_list":[)" + list + R"(],"notify_list":[]}})";
    const auto start = std::chrono::steady_clock::now();
    ms::im::PullSingleMsgCallback(reply, "bench-pull", ms::AppException(0, ""));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
  }
  sync.init(ms::im::FEATURE_SINGLE_CHAT, ms::im::MODE_DEFAULT);
  SetWallRate(state, begin, state.iterations() * kMessages);
  state.SetItemsProcessed(state.iterations() * kMessages);
  state.counters["worst_ms_per_pull"] = worst;
  std::printf("pull of %d messages: worst %.1f ms on the network thread (target <= 100)\n", kMessages, worst);
}

int Exec(sqlite3* db, const std::string& sql, const std::vector<std::string>& params, bool* row = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  for (size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i)
    rc = sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (row) *row = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
  sqlite3_finalize(stmt);
  return rc;
}

void BM_OneConnectionAnchor(benchmark::State& state) {
  Fixture f("imstoreanchor");
  sqlite3* db = nullptr;
  sqlite3_open(f.path.c_str(), &db);
  sqlite3_key(db, f.key.data(), static_cast<int>(f.key.size()));
  sqlite3_exec(db, sqlite::kKdfPragma, nullptr, nullptr, nullptr);
  sqlite3_exec(db, sqlite::kJournalPragma, nullptr, nullptr, nullptr);
  const std::string body = "{\n   \"text\" : \"hello there\"\n}\n";
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) {
      const uint64_t id = g_next++;
      const std::string n = std::to_string(id);
      const std::string t = std::to_string(kTime * 1000);
      bool repeated = false;
      Exec(db, "SELECT count(*) as 'msgCount' FROM t_c2c_msg WHERE c_msg_id=" + n + ";", {}, &repeated);
      if (repeated) continue;
      Exec(db,
           "INSERT INTO t_c2c_msg(c_from_app, c_from_uid, c_from_name, c_to_app, c_to_uid, c_target_type, c_msg_type, "
           "c_msg_body, c_msg_id, c_seq_id, c_need_receipt,c_unread_count,c_unread_mtime, c_timestamp) "
           "values(?1,?2,?3,?1,?4,1,1,?5," +
               n + "," + n + ",0,0,0," + std::to_string(kTime) + ")",
           {"abc", "u2", "Peer", "u1", body});
      if (Exec(db, "UPDATE t_im_meta SET c_tseq_ack=" + n + ", c_utime= " + t +
                       " WHERE c_appid = ?1 AND c_uid=?2 AND c_tseq_ack <" + n + ";",
               {"abc", "u1"}) == SQLITE_DONE &&
          sqlite3_changes(db) == 0)
        Exec(db, "INSERT INTO t_im_meta(c_appid, c_uid, c_tseq_ack, c_utime) VALUES(?1,?2," + n + "," + t + ");",
             {"abc", "u1"});
      Exec(db, "UPDATE t_local_conv SET c_status = 0, c_sort_time = " + t +
                   " WHERE (c_target_type = 1 AND c_target_id = ?1 AND c_sync_seq <" + n + ")",
           {"u2"});
    }
  }
  sqlite3_close(db);
  SetWallRate(state, start, state.iterations() * kMessages);
  state.SetItemsProcessed(state.iterations() * kMessages);
}

}  // namespace

BENCHMARK(BM_StoreReceive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pull20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneConnectionAnchor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  ms::setLogLevel(2);  // warnings and errors only
  // Printed as anchor rate / our rate: our time over the anchor's.
  return benchratio::RunWithRatios(argc, argv,
                                   {{"BM_OneConnectionAnchor", "BM_StoreReceive"}, {"BM_OneConnectionAnchor", "BM_Pull20"}});
}

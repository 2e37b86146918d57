// One received single-chat message as the local mode stores it (duplicate
// check, insert, single ack, conversation ack), 20 per iteration on a keyed
// file on disk; anchor: the same statements, each on a freshly opened and
// keyed connection (open, key, statement, close).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "base/app/src/api.h"
#include "base/deps/sqlite/sqlite_api.h"
#include "bench_ratio.h"
#include "im/src/im_local_db.h"
#include "testsupport/temp_dir.h"

namespace {

using ms::im::LocalStore;
using ms::im::LocalStoreFunc;

constexpr int kMessages = 20;

std::string DupCheck(uint64_t id) { return "SELECT c_id from t_c2c_msg WHERE c_msg_id = " + std::to_string(id) + ";"; }

std::string Insert(uint64_t id) {
  std::ostringstream os;
  os << "INSERT INTO t_c2c_msg(c_from_app, c_from_uid, c_from_name, c_to_app, c_to_uid, c_target_type, c_msg_type, "
        "c_msg_body, c_msg_id, c_seq_id, c_need_receipt, c_unread_count, c_timestamp) values(?1, ?2, ?3, ?4, ?5, 1, 1, "
        "?6, "
     << id << ", " << id << ", 0, 1, " << 1700000000000ull + id << ");";
  return os.str();
}

const std::string kBody = "{\n   \"text\" : \"hello there\"\n}\n";

struct Fixture {
  Fixture() : dir(std::string(QLINK_IM_BENCH_DIR) + "/imstorebench") {
    LocalStore::instance().init("abc", "u1", dir.path() + "/");
    path = dir.path() + "/u1_460_imsdk.db";
    key = LocalStore::instance().testGetPasswd("u1");
  }
  testsupport::TempDir dir;
  std::string path;
  std::string key;
};

uint64_t g_next = 1;

void BM_StoreReceive(benchmark::State& state) {
  Fixture f;
  ms::im::DbParams params{"abc", "u2", "Peer", "abc", "u1", kBody};
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) {
      uint64_t id = g_next++;
      ms::BaseResponse r;
      ms::im::DbRows rows;
      LocalStore::instance().queryFromDB(ms::im::g_c2cTableName, DupCheck(id), rows, r);
      if (!rows.empty()) continue;
      LocalStore::instance().executeSql(ms::im::g_c2cTableName, Insert(id), r, params);
      LocalStoreFunc::updateSingleTSeqAck("abc", "u1", id, 1700000000000ull + id, r);
      LocalStoreFunc::updateSyncSeqAndSortTime(1, "u2", id, 1700000000000ull + id);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_FreshConnectionAnchor(benchmark::State& state) {
  Fixture f;
  auto& core = sqlite::SqliteCore::instance();
  std::vector<std::string> params{"abc", "u2", "Peer", "abc", "u1", kBody};
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) {
      uint64_t id = g_next++;
      sqlite::SqliteRows rows;
      core.execSql(f.path, f.key, DupCheck(id), rows);
      if (!rows.empty()) continue;
      core.execSql(f.path, f.key, Insert(id), params);
      std::string t = std::to_string(1700000000000ull + id);
      core.execSql(f.path, f.key,
                   "UPDATE t_im_meta SET c_tseq_ack=" + std::to_string(id) + ", c_utime= " + t +
                       " WHERE c_appid = ?1 AND c_uid=?2 AND c_tseq_ack <" + std::to_string(id) + ";",
                   std::vector<std::string>{"abc", "u1"});
      core.execSql(f.path, f.key,
                   "UPDATE t_local_conv SET c_status = 0, c_sort_time = " + t +
                       " WHERE (c_target_type = 1 AND c_target_id = ?1 AND c_sync_seq <" + std::to_string(id) + ")",
                   std::vector<std::string>{"u2"});
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

}  // namespace

BENCHMARK(BM_StoreReceive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshConnectionAnchor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  ms::setLogLevel(2);  // warnings and errors only
  // The pair is printed as anchor rate / our rate: our time over the anchor's.
  return benchratio::RunWithRatios(argc, argv, {{"BM_FreshConnectionAnchor", "BM_StoreReceive"}});
}

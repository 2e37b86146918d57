// The synchronisation bookkeeping: sync keys and in-flight marks, the
// ignore queue, the recent sets with their bounds, clearing, and racing
// threads. Contents are read back through the dump lines.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "im/src/im_call.h"
#include "im/src/im_mem_cache.h"
#include "im_log_capture.h"

namespace mem_cache_test {

using ms::im::MemCache;
using imtest::ImLogCapture;

// Texts of the lines that start with prefix, in order.
std::vector<std::string> LinesStarting(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : imtest::Lines())
    if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
  return out;
}

// One container's entries as its dump writes them.
template <typename Dump>
std::vector<std::string> Dumped(Dump dump, const std::string& prefix) {
  imtest::ClearLines();
  dump();
  return LinesStarting(prefix);
}

std::vector<std::string> SyncEntries() { return Dumped(&MemCache::testSync, "sync map. key:"); }
std::vector<std::string> IgnoreEntries() { return Dumped(&MemCache::testIgnore, "ignore map. tseq:"); }
std::vector<std::string> RecentEntries() { return Dumped(&MemCache::testRecent, "recent map. type:"); }

std::string Recent(int kind, uint64_t seq) {
  return "recent map. type:" + std::to_string(kind) + " tseq:" + std::to_string(seq);
}

class QlinkImMemCache : public ::testing::Test {
 protected:
  void SetUp() override { MemCache::Clear(); }
  void TearDown() override { MemCache::Clear(); }
  ImLogCapture log_;
};

TEST_F(QlinkImMemCache, SyncStatus) {
  EXPECT_TRUE(MemCache::SetSyncStatus("u@a", "m1"));
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_INFO, "sync map. key:u@a mid:m1"));
  imtest::ClearLines();
  EXPECT_FALSE(MemCache::SetSyncStatus("u@a", "m2"));
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_WARN, "the sync_key is synchronizing. key:u@a key_mid:m1 mid:m2"));
  EXPECT_EQ(SyncEntries(), std::vector<std::string>{"sync map. key:u@a mid:m1"});
  EXPECT_EQ(MemCache::ResetSyncStatus("u@a"), "m1");
  imtest::ClearLines();
  EXPECT_EQ(MemCache::ResetSyncStatus("u@a"), "");
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_ERROR, "not found sync_key. key:u@a"));

  imtest::ClearLines();
  EXPECT_FALSE(MemCache::SetSyncStatus("", "m3"));
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_WARN, "the sync_key is empty. mid:m3"));
  EXPECT_TRUE(SyncEntries().empty());
  EXPECT_TRUE(MemCache::SetSyncStatus("u@a", "m4"));
}

TEST_F(QlinkImMemCache, SyncKeys) {
  struct Case {
    int type;
    std::string id;
    std::string key;
  } const cases[] = {{1, "u1", "u@u1"}, {2, "12", "g@12"}, {3, "42", "r@42"}, {4, "x", ""}, {0, "x", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    imtest::ClearLines();
    EXPECT_EQ(MemCache::GetSyncKey(c.type, c.id), c.key);
    EXPECT_EQ(ImLogCapture::Has(nub::LOG_WARN, "unknown targetType:" + std::to_string(c.type) + " targetId:" + c.id),
              c.key.empty());
  }
  EXPECT_EQ(MemCache::GetSyncKey("cmdRoomUnreadNotify"), "k@cmdRoomUnreadNotify");
  EXPECT_EQ(MemCache::GetSyncKey("cmdSingleUnreadNotify"), "k@cmdSingleUnreadNotify");
}

TEST_F(QlinkImMemCache, IgnoreQueue) {
  for (int i = 1; i <= 50; ++i) ASSERT_TRUE(MemCache::SetIgnoreSeq("m" + std::to_string(i), i));
  imtest::ClearLines();
  EXPECT_TRUE(MemCache::SetIgnoreSeq("m51", 51));
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_WARN, "abnormal discard ignoreSeq. mid:m1 tseq:1"));
  std::vector<std::string> entries = IgnoreEntries();
  ASSERT_EQ(entries.size(), 50u);
  EXPECT_EQ(entries.front(), "ignore map. tseq:2 mid:m2");
  EXPECT_EQ(entries.back(), "ignore map. tseq:51 mid:m51");

  // A number already queued, under another id: refused, queue unchanged.
  imtest::ClearLines();
  EXPECT_FALSE(MemCache::SetIgnoreSeq("other", 30));
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_WARN, " ignore seq is already insert! mid:other key_mid:m30 key_seq:30"));
  // The full queue drops its oldest (m2) before it looks: 49 are left.
  EXPECT_EQ(IgnoreEntries().size(), 49u);

  MemCache::Clear();
  struct Bad {
    std::string mid;
    uint64_t seq;
  } const bad[] = {{"m", 0}, {"", 5}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.mid);
    imtest::ClearLines();
    EXPECT_FALSE(MemCache::SetIgnoreSeq(b.mid, b.seq));
    EXPECT_TRUE(ImLogCapture::Has(nub::LOG_ERROR, "set ignoreSeq fail. mid:" + b.mid + " seq:" + std::to_string(b.seq)));
    EXPECT_TRUE(IgnoreEntries().empty());
  }

  EXPECT_TRUE(MemCache::SetIgnoreSeq("p", 7));
  EXPECT_TRUE(MemCache::SetIgnoreSeq("q", 8));
  EXPECT_TRUE(MemCache::SetIgnoreSeq("p", 9));
  EXPECT_EQ(MemCache::RemoveIgnoreSeq("p"), 7u);
  EXPECT_EQ(IgnoreEntries(), (std::vector<std::string>{"ignore map. tseq:8 mid:q", "ignore map. tseq:9 mid:p"}));
  EXPECT_EQ(MemCache::RemoveIgnoreSeq("p"), 9u);
  imtest::ClearLines();
  EXPECT_EQ(MemCache::RemoveIgnoreSeq("none"), 0u);
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_INFO, "not found ignoreSeq. mid:none"));
  EXPECT_EQ(IgnoreEntries(), std::vector<std::string>{"ignore map. tseq:8 mid:q"});
}

TEST_F(QlinkImMemCache, RecentSets) {
  for (uint64_t s = 1; s <= 201; ++s) ASSERT_TRUE(MemCache::AddRecentMessage(1, s));
  EXPECT_FALSE(MemCache::CheckIsRecentMessage(1, 1));
  EXPECT_TRUE(MemCache::CheckIsRecentMessage(1, 2));
  EXPECT_TRUE(MemCache::CheckIsRecentMessage(1, 201));
  std::vector<std::string> entries = RecentEntries();
  ASSERT_EQ(entries.size(), 200u);
  EXPECT_EQ(entries.front(), Recent(1, 2));
  // Kinds are cut to 8 bits: 257 is kind 1.
  EXPECT_TRUE(MemCache::CheckIsRecentMessage(257, 201));
  EXPECT_FALSE(MemCache::CheckIsRecentMessage(2, 201));

  MemCache::Clear();
  for (uint64_t s = 101; s <= 300; ++s) ASSERT_TRUE(MemCache::AddRecentMessage(2, s));
  imtest::ClearLines();
  EXPECT_TRUE(MemCache::AddRecentMessage(2, 50));
  EXPECT_TRUE(ImLogCapture::Has(nub::LOG_WARN, "abnormal discard recentMsgSeq. tseq:101"));
  EXPECT_FALSE(MemCache::CheckIsRecentMessage(2, 101));
  EXPECT_TRUE(MemCache::CheckIsRecentMessage(2, 50));
  EXPECT_EQ(RecentEntries().size(), 200u);
  // Present already, yet the full set still drops its smallest.
  EXPECT_TRUE(MemCache::AddRecentMessage(2, 200));
  EXPECT_FALSE(MemCache::CheckIsRecentMessage(2, 50));
  EXPECT_TRUE(MemCache::CheckIsRecentMessage(2, 200));
  entries = RecentEntries();
  EXPECT_EQ(entries.size(), 199u);
  EXPECT_EQ(entries.front(), Recent(2, 102));

  MemCache::Clear();
  EXPECT_TRUE(MemCache::AddRecentMessage(257, 5));
  EXPECT_TRUE(MemCache::CheckIsRecentMessage(1, 5));
  EXPECT_EQ(RecentEntries(), std::vector<std::string>{Recent(1, 5)});
  for (int kind : {4, 260}) {
    imtest::ClearLines();
    EXPECT_FALSE(MemCache::AddRecentMessage(kind, 0));
    EXPECT_TRUE(ImLogCapture::Has(nub::LOG_ERROR, "msg seq is 0. msg type:" + std::to_string(kind)));
    imtest::ClearLines();
    EXPECT_FALSE(MemCache::CheckIsRecentMessage(kind, 0));
    EXPECT_TRUE(ImLogCapture::Has(nub::LOG_ERROR, "msg seq is 0. msg type:" + std::to_string(kind)));
  }
  EXPECT_FALSE(MemCache::CheckIsRecentMessage(9, 5));
  EXPECT_EQ(RecentEntries(), std::vector<std::string>{Recent(1, 5)});
}

TEST_F(QlinkImMemCache, ClearEmptiesAll) {
  ASSERT_TRUE(MemCache::SetSyncStatus("g@1", "m1"));
  ASSERT_TRUE(MemCache::SetIgnoreSeq("m1", 3));
  ASSERT_TRUE(MemCache::AddRecentMessage(4, 3));
  MemCache::Clear();
  EXPECT_TRUE(SyncEntries().empty());
  EXPECT_TRUE(IgnoreEntries().empty());
  EXPECT_TRUE(RecentEntries().empty());
  EXPECT_FALSE(MemCache::CheckIsRecentMessage(4, 3));
  EXPECT_EQ(MemCache::RemoveIgnoreSeq("m1"), 0u);
  EXPECT_TRUE(MemCache::SetSyncStatus("g@1", "m2"));
}

TEST_F(QlinkImMemCache, RacingThreads) {
  ms::setLogLevel(nub::LOG_ERROR);
  const int kThreads = 8;
  const int kRounds = 2000;
  std::atomic<int> holders{0};
  std::atomic<int> maxHolders{0};
  std::atomic<int> wins{0};
  std::atomic<int> wrongMid{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        const std::string mid = std::to_string(t) + "-" + std::to_string(i);
        if (!MemCache::SetSyncStatus("u@shared", mid)) continue;
        const int now = ++holders;
        int seen = maxHolders.load();
        while (now > seen && !maxHolders.compare_exchange_weak(seen, now)) {
        }
        ++wins;
        --holders;
        if (MemCache::ResetSyncStatus("u@shared") != mid) ++wrongMid;
      }
    });
  }
  for (auto& th : threads) th.join();
  threads.clear();
  EXPECT_EQ(maxHolders.load(), 1);
  EXPECT_GT(wins.load(), 0);
  EXPECT_EQ(wrongMid.load(), 0);
  EXPECT_TRUE(MemCache::SetSyncStatus("u@shared", "last"));

  imtest::ClearLines();

  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (uint64_t i = 1; i <= 1000; ++i) {
        const uint64_t seq = i * kThreads + t;
        MemCache::AddRecentMessage(2, seq);
        MemCache::CheckIsRecentMessage(2, seq);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_TRUE(imtest::Lines().empty());
  ms::setLogLevel(nub::LOG_DEBUG);
  const std::vector<std::string> entries = RecentEntries();
  EXPECT_EQ(entries.size(), 200u);
  // Only the smallest number is ever dropped: the largest stays.
  EXPECT_TRUE(MemCache::CheckIsRecentMessage(2, 1000 * kThreads + kThreads - 1));
}

}  // namespace mem_cache_test

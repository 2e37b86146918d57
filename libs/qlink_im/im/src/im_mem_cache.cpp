#include "im/src/im_mem_cache.h"

#include <deque>
#include <map>
#include <set>
#include <utility>

#include "qlink_base/nub_thread.h"
#include "im/src/im_call.h"

namespace ms {
namespace im {

namespace {

struct IgnoreItem {
  std::string mid;
  uint64_t seq = 0;
};

const size_t kIgnoreMax = 50;
const size_t kRecentMax = 200;

}  // namespace

// Each container has its own lock; no operation holds two.
static std::map<std::string, std::string> g_sync_map;
static nub::SpinLock g_sync_lock;
static std::deque<IgnoreItem> g_ignore_que;
static nub::SpinLock g_ignore_lock;
static std::map<uint8_t, std::set<uint64_t>> g_recent_map;
static nub::SpinLock g_recent_lock;

std::string MemCache::GetSyncKey(int targetType, const std::string& targetId) {
  switch (targetType) {
    case 1:
      return "u@" + targetId;
    case 2:
      return "g@" + targetId;
    case 3:
      return "r@" + targetId;
    default:
      IM_LOG_WARN << "unknown targetType:" << targetType << " targetId:" << targetId;
      return std::string();
  }
}

std::string MemCache::GetSyncKey(const std::string& streamName) { return "k@" + streamName; }

bool MemCache::SetSyncStatus(const std::string& key, const std::string& mid) {
  nub::ScopLock<nub::SpinLock> lock(g_sync_lock);
  if (key.empty()) {
    IM_LOG_WARN << "the sync_key is empty." << " mid:" << mid;
    return false;
  }
  auto it = g_sync_map.find(key);
  if (it != g_sync_map.end()) {
    IM_LOG_WARN << "the sync_key is synchronizing. key:" << key << " key_mid:" << it->second << " mid:" << mid;
    return false;
  }
  g_sync_map.emplace(key, mid);
  testSync();
  return true;
}

std::string MemCache::ResetSyncStatus(const std::string& key) {
  nub::ScopLock<nub::SpinLock> lock(g_sync_lock);
  std::string mid;
  auto it = g_sync_map.find(key);
  if (it != g_sync_map.end()) {
    mid = it->second;
    g_sync_map.erase(it);
  } else {
    IM_LOG_ERROR << "not found sync_key. key:" << key;
  }
  testSync();
  return mid;
}

bool MemCache::SetIgnoreSeq(const std::string& mid, uint64_t seq) {
  if (seq == 0 || mid.empty()) {
    IM_LOG_ERROR << "set ignoreSeq fail." << " mid:" << mid << " seq:" << seq;
    return false;
  }
  nub::ScopLock<nub::SpinLock> lock(g_ignore_lock);
  while (g_ignore_que.size() >= kIgnoreMax) {
    const IgnoreItem& oldest = g_ignore_que.front();
    IM_LOG_WARN << "abnormal discard ignoreSeq." << " mid:" << oldest.mid << " tseq:" << oldest.seq;
    g_ignore_que.pop_front();
  }
  for (const IgnoreItem& item : g_ignore_que) {
    if (item.seq == seq) {
      IM_LOG_WARN << " ignore seq is already insert!" << " mid:" << mid << " key_mid:" << item.mid
                  << " key_seq:" << item.seq;
      return false;
    }
  }
  g_ignore_que.push_back(IgnoreItem{mid, seq});
  testIgnore();
  return true;
}

uint64_t MemCache::RemoveIgnoreSeq(const std::string& mid) {
  nub::ScopLock<nub::SpinLock> lock(g_ignore_lock);
  for (auto it = g_ignore_que.begin(); it != g_ignore_que.end(); ++it) {
    if (it->mid == mid) {
      const uint64_t seq = it->seq;
      g_ignore_que.erase(it);
      testIgnore();
      return seq;
    }
  }
  IM_LOG_INFO << "not found ignoreSeq. mid:" << mid;
  return 0;
}

bool MemCache::AddRecentMessage(int kind, uint64_t seq) {
  if (seq == 0) {
    IM_LOG_ERROR << "msg seq is 0. msg type:" << kind;
    return false;
  }
  nub::ScopLock<nub::SpinLock> lock(g_recent_lock);
  std::set<uint64_t>& seqs = g_recent_map[static_cast<uint8_t>(kind)];
  // Room is made before the new number is looked at, even when present.
  while (seqs.size() >= kRecentMax) {
    IM_LOG_WARN << "abnormal discard recentMsgSeq." << " tseq:" << *seqs.begin();
    seqs.erase(seqs.begin());
  }
  seqs.insert(seq);
  return true;
}

bool MemCache::CheckIsRecentMessage(int kind, uint64_t seq) {
  if (seq == 0) {
    IM_LOG_ERROR << "msg seq is 0. msg type:" << kind;
    return false;
  }
  nub::ScopLock<nub::SpinLock> lock(g_recent_lock);
  const std::set<uint64_t>& seqs = g_recent_map[static_cast<uint8_t>(kind)];
  return seqs.count(seq) != 0;
}

void MemCache::Clear() {
  std::map<std::string, std::string> sync;
  std::deque<IgnoreItem> ignore;
  std::map<uint8_t, std::set<uint64_t>> recent;
  {
    nub::ScopLock<nub::SpinLock> lock(g_sync_lock);
    g_sync_map.swap(sync);
  }
  {
    nub::ScopLock<nub::SpinLock> lock(g_ignore_lock);
    g_ignore_que.swap(ignore);
  }
  {
    nub::ScopLock<nub::SpinLock> lock(g_recent_lock);
    g_recent_map.swap(recent);
  }
  // The old contents are freed here, with no lock held.
}

void MemCache::testSync() {
  for (const auto& entry : g_sync_map) IM_LOG_INFO << "sync map. key:" << entry.first << " mid:" << entry.second;
}

void MemCache::testIgnore() {
  for (const IgnoreItem& item : g_ignore_que) IM_LOG_INFO << "ignore map. tseq:" << item.seq << " mid:" << item.mid;
}

void MemCache::testRecent() {
  for (const auto& kind : g_recent_map)
    for (uint64_t seq : kind.second)
      IM_LOG_INFO << "recent map. type:" << static_cast<int>(kind.first) << " tseq:" << seq;
}

}  // namespace im
}  // namespace ms

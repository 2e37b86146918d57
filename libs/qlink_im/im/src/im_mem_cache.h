// Process-wide bookkeeping of message synchronisation: which streams have
// a pull in flight, which tseq a pull's answer must skip, and which
// sequence numbers were seen lately.
#pragma once

#include <cstdint>
#include <string>

namespace ms {
namespace im {

class MemCache {
 public:
  // "u@", "g@" or "r@" and the id for target types 1, 2, 3; else "".
  static std::string GetSyncKey(int targetType, const std::string& targetId);
  // "k@" and the command stream's name.
  static std::string GetSyncKey(const std::string& streamName);

  // Marks key with the pull's id; false when key is empty or marked.
  static bool SetSyncStatus(const std::string& key, const std::string& mid);
  // The id that held key (now free); "" when it was not marked.
  static std::string ResetSyncStatus(const std::string& key);

  // Queues seq for the answer of pull mid; at most 50 items, oldest dropped.
  static bool SetIgnoreSeq(const std::string& mid, uint64_t seq);
  // Removes mid's oldest item and gives its seq; 0 when none.
  static uint64_t RemoveIgnoreSeq(const std::string& mid);

  // Kinds are cut to 8 bits; each keeps its latest 200 numbers.
  static bool AddRecentMessage(int kind, uint64_t seq);
  static bool CheckIsRecentMessage(int kind, uint64_t seq);

  static void Clear();

  // Log one container's entries.
  static void testSync();
  static void testIgnore();
  // Only while no other thread uses the recent sets.
  static void testRecent();
};

}  // namespace im
}  // namespace ms

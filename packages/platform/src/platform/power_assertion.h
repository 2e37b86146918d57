// Power assertions: named requests that keep the machine or its display
// awake while they are held. Create gives a status and an id (never 0);
// Release by id gives a status. Back end: "recording" (held assertions kept
// in memory; tests read them and make releases fail).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

inline constexpr int32_t kPowerAssertionSuccess = 0;
inline constexpr int32_t kPowerAssertionBadArgument = -1;
inline constexpr int32_t kPowerAssertionNotFound = -2;

struct PowerAssertion {
  uint32_t id = 0;
  std::string type;
  uint32_t level = 0;
  std::string reason;
};

class PowerAssertions {
 public:
  virtual ~PowerAssertions() = default;
  // On success *id holds the new assertion's id; on failure *id is untouched.
  virtual int32_t Create(const std::string& type, uint32_t level, const std::string& reason, uint32_t* id) = 0;
  virtual int32_t Release(uint32_t id) = 0;

  // The process-wide back end, chosen on first use.
  static std::shared_ptr<PowerAssertions> Get();
  // Replaces the process-wide back end (null: choose again); returns the old one.
  static std::shared_ptr<PowerAssertions> Set(std::shared_ptr<PowerAssertions> assertions);
};

class RecordingPowerAssertions : public PowerAssertions {
 public:
  int32_t Create(const std::string& type, uint32_t level, const std::string& reason, uint32_t* id) override;
  // An injected status, when one is queued, is returned instead and the
  // assertion stays held.
  int32_t Release(uint32_t id) override;

  std::vector<PowerAssertion> Held();
  // Assertions created so far, released or not.
  size_t CreatedCount();
  // Statuses for the next releases (kPowerAssertionSuccess: release as usual).
  void InjectReleaseStatuses(std::vector<int32_t> statuses);

 private:
  std::mutex mutex_;
  std::vector<PowerAssertion> held_;
  std::deque<int32_t> release_statuses_;
  uint32_t next_id_ = 1;
  size_t created_ = 0;
};

}  // namespace platform

// Process activities: the process tells the system that it does
// user-initiated, latency-critical work, so the system does not throttle it
// (App Nap). Begin takes the activity's options and a reason and gives a
// token (never 0); End takes the token. Linux has no such throttling, so the
// one back end, "recording", only keeps what was asked for tests to read.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class ProcessActivity {
 public:
  virtual ~ProcessActivity() = default;
  virtual uint64_t Begin(uint64_t options, const std::string& reason) = 0;
  virtual void End(uint64_t token) = 0;

  // The process-wide back end, chosen on first use (kind "PROCESS_ACTIVITY").
  static std::shared_ptr<ProcessActivity> Get();
  // Replaces the process-wide back end (null: choose again); returns the old one.
  static std::shared_ptr<ProcessActivity> Set(std::shared_ptr<ProcessActivity> activity);
};

class RecordingProcessActivity : public ProcessActivity {
 public:
  struct Call {
    enum class Kind { kBegin, kEnd };
    Kind kind = Kind::kBegin;
    uint64_t token = 0;
    uint64_t options = 0;  // begin only
    std::string reason;    // begin only
  };

  uint64_t Begin(uint64_t options, const std::string& reason) override;
  // Ending a token that is not active is recorded too.
  void End(uint64_t token) override;

  std::vector<Call> Calls() const;
  // Tokens begun and not yet ended.
  std::vector<uint64_t> Active() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::vector<uint64_t> active_;
  uint64_t next_token_ = 1;
};

// Installs a back end while it lives and puts the previous one back.
class ScopedProcessActivity {
 public:
  explicit ScopedProcessActivity(std::shared_ptr<ProcessActivity> activity)
      : previous_(ProcessActivity::Set(std::move(activity))) {}
  ~ScopedProcessActivity() { ProcessActivity::Set(std::move(previous_)); }
  ScopedProcessActivity(const ScopedProcessActivity&) = delete;
  ScopedProcessActivity& operator=(const ScopedProcessActivity&) = delete;

 private:
  std::shared_ptr<ProcessActivity> previous_;
};

}  // namespace platform

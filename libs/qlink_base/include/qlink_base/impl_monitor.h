// Exported call statistics for modules built on the library: a facade
// object lives for the length of a call and records it when it ends.
#pragma once

#include <string>

namespace mo {

class AutoStat;
class ImCallAutoStat;
class RtcCallAutoStat;
class PushCallAutoStat;

namespace impl {

// While it lives, its statistic is the calling thread's current one.
class ImCallAutoStatImpl {
 public:
  explicit ImCallAutoStatImpl(const std::string& name);
  ~ImCallAutoStatImpl();
  ImCallAutoStatImpl(const ImCallAutoStatImpl&) = delete;
  ImCallAutoStatImpl& operator=(const ImCallAutoStatImpl&) = delete;
  // 0 successful, anything else failed; the last call wins.
  void setResult(int code);

 private:
  ImCallAutoStat* stat_;
};

class RtcCallAutoStatImpl {
 public:
  explicit RtcCallAutoStatImpl(const std::string& name);
  ~RtcCallAutoStatImpl();
  RtcCallAutoStatImpl(const RtcCallAutoStatImpl&) = delete;
  RtcCallAutoStatImpl& operator=(const RtcCallAutoStatImpl&) = delete;
  void setResult(int code);

 private:
  RtcCallAutoStat* stat_;
};

class PushCallAutoStatImpl {
 public:
  explicit PushCallAutoStatImpl(const std::string& name);
  ~PushCallAutoStatImpl();
  PushCallAutoStatImpl(const PushCallAutoStatImpl&) = delete;
  PushCallAutoStatImpl& operator=(const PushCallAutoStatImpl&) = delete;
  void setResult(int code);

 private:
  PushCallAutoStat* stat_;
};

// A call of any type; leaves the thread's current statistic alone.
class AutoStatImpl {
 public:
  AutoStatImpl(int type, const std::string& name);
  ~AutoStatImpl();
  AutoStatImpl(const AutoStatImpl&) = delete;
  AutoStatImpl& operator=(const AutoStatImpl&) = delete;
  void setResult(int code);

 private:
  AutoStat* stat_;
};

}  // namespace impl
}  // namespace mo

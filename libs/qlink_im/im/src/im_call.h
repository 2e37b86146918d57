// The module's call layer over the client core: its log lines, the rate
// limit of big command packets, the sync, async and one-way wrappers and the
// blocking request on "im/data".
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "qlink_base/api.h"
#include "qlink_base/impl_log.h"
#include "qlink_base/nub_json.h"
#include "qlink_base/nub_thread.h"
#include "qlink_im/im_common.h"

namespace ms {
namespace im {

// One line under the module's tag, built only when the level admits it.
#define IM_LOG(level)                                                 \
  (::nub::impl::getLogLevel() > (level))                              \
      ? (void)0                                                       \
      : ::ms::im::LogVoidify() &                                      \
            ::nub::impl::LogLineImpl(::ms::im::LOG_TAG_IM, level, IM_LOG_FILE, __FUNCTION__, __LINE__)
#if defined(__FILE_NAME__)
#define IM_LOG_FILE __FILE_NAME__
#else
#define IM_LOG_FILE __FILE__
#endif
#define IM_LOG_DEBUG IM_LOG(::nub::LOG_DEBUG)
#define IM_LOG_INFO IM_LOG(::nub::LOG_INFO)
#define IM_LOG_WARN IM_LOG(::nub::LOG_WARN)
#define IM_LOG_ERROR IM_LOG(::nub::LOG_ERROR)

struct LogVoidify {
  void operator&(const nub::impl::LogLineImpl&) const {}
};

// Process-wide state of the big-command rate check. The clock is
// nub::nowMs unless a test sets its own.
struct CmdRate {
  typedef int64_t (*Clock)();
  std::atomic<int64_t> stamp{0};  // when the last big packet was let through
  std::atomic<Clock> clock{nullptr};
  std::atomic<int> intervalMs{CMD_BIG_INTERVAL_MS};

  int64_t now() const {
    const Clock c = clock.load();
    return c ? c() : nub::nowMs();
  }
};
CmdRate& cmdRate();

// The time limit the module's blocking requests pass to the client core:
// REQUEST_TIMEOUT_MS unless a test program set its own.
int requestTimeoutMs();

// True when text is not empty and parses; else logs a warning.
inline bool JsonParse(const std::string& text, nub::Json::Value& out) {
  if (!text.empty()) {
    nub::Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (reader->parse(text.data(), text.data() + text.size(), &out, &errors)) return true;
  }
  IM_LOG_WARN << "parse failed. data:" << text;
  return false;
}

// 0 up to 10240 bytes; -5 above 32768; above 10240 at most one packet per
// interval in the whole process (-6 when too soon). Check and update are
// two steps: two racing big packets may both pass.
inline int cmdLimitCheck(int size) {
  if (size <= CMD_SMALL_MAX_SIZE) return 0;
  if (size > CMD_MAX_SIZE) return -5;
  CmdRate& rate = cmdRate();
  const int64_t now = rate.now();
  if (now - rate.stamp.load() < rate.intervalMs.load()) return -6;
  rate.stamp.store(now);
  return 0;
}

int IMSyncCall(const std::string& topic, const std::string& method, const std::string& mid, std::string data,
               std::string& out, int timeoutMs);
int IMDataSyncCall(const std::string& method, const std::string& mid, const std::string& data, std::string& out,
                   int timeoutMs);
int IMCmdSyncCall(const std::string& method, const std::string& mid, const std::string& data, std::string& out,
                  int timeoutMs);
// 0: callback runs once later on an io worker; else it never runs. A null
// callback: -17, nothing sent.
int IMAsyncCall(const std::string& topic, const std::string& method, const std::string& mid,
                const std::string& data, const std::string& userContext, ms::CallCallback callback, int timeoutMs);
int IMSyncPush(const std::string& topic, const std::string& method, const std::string& mid, const std::string& data);

// One blocking request of method with data on "im/data" under a new mid,
// its result and reply read into response (parser as above); nothing is
// sent without a response.
void IMDataRequest(const std::string& method, const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response,
                   ResponseParser parser = ResponseParser());

}  // namespace im
}  // namespace ms

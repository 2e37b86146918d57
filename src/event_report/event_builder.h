// One event with properties: each property goes to the facade's pending event
// of the code, in call order, and Send hands it over.
#pragma once

#include <string>
#include <utility>

#include "event_report/event_report.h"
#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace event {

class EventBuilder {
 public:
  explicit EventBuilder(std::string code) : code_(std::move(code)) {}

  EventBuilder& Text(const std::string& key, const std::string& value) {
    EventReport::Instance()->SetEventProperty<std::string>(code_, key, value);
    return *this;
  }
  EventBuilder& Bool(const std::string& key, bool value) {
    EventReport::Instance()->SetEventProperty<bool>(code_, key, value);
    return *this;
  }
  EventBuilder& Int(const std::string& key, int value) {
    EventReport::Instance()->SetEventProperty<int>(code_, key, value);
    return *this;
  }
  EventBuilder& Unsigned(const std::string& key, unsigned int value) {
    EventReport::Instance()->SetEventProperty<unsigned int>(code_, key, value);
    return *this;
  }
  void Send() { EventReport::Instance()->ETReport(code_); }

  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

inline void ReportPlain(const std::string& code) { EventReport::Instance()->Report(code); }

// Reports that leave a line in the log.
inline void Logged(EventBuilder& event) {
  event.Send();
  KVLOGI(utils::kLogTag, "event_report: {}", event.code());
}

inline void LoggedPlain(const std::string& code) {
  ReportPlain(code);
  KVLOGI(utils::kLogTag, "event_report: {}", code);
}

// The low 32 bits, as the analytics service takes durations.
inline int Low32(int64_t value) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

}  // namespace event

#include "event_tracking/event.h"

#include <nlohmann/json.hpp>

#include "common/log_tag.h"
#include "kvlog/log_fmt.h"

namespace tracking {

class Event::EventData {
 public:
  explicit EventData(const std::string& code) : code_(code) { SetEventProperty("$code", code); }
  EventData(const EventData& other) = default;

  template <typename T>
  void SetEventProperty(const std::string& key, const T& value) {
    try {
      properties_[key] = nlohmann::json(value);
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "Exception when set event property, {}", e.what());
    }
  }

  const nlohmann::json& properties() const { return properties_; }
  std::string GetEventCodename() const { return code_; }

  std::string GetStringData() const {
    try {
      return properties_.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "{}", e.what());
      return std::string();
    }
  }

 private:
  nlohmann::json properties_;
  std::string code_;
};

Event::Event(const std::string& code) : data_(std::make_unique<EventData>(code)) {}

Event::Event(const Event& other) : data_(std::make_unique<EventData>(*other.data_)) {}

Event::~Event() = default;

void Event::SetEventProperty(const std::string& key, const char* value) {
  data_->SetEventProperty(key, std::string(value));
}
void Event::SetEventProperty(const std::string& key, const std::string& value) { data_->SetEventProperty(key, value); }
void Event::SetEventProperty(const std::string& key, unsigned int value) { data_->SetEventProperty(key, value); }
void Event::SetEventProperty(const std::string& key, unsigned long long value) {
  data_->SetEventProperty(key, value);
}
void Event::SetEventProperty(const std::string& key, int value) { data_->SetEventProperty(key, value); }
void Event::SetEventProperty(const std::string& key, bool value) { data_->SetEventProperty(key, value); }

std::string Event::GetEventCodename() const { return data_->GetEventCodename(); }

std::string Event::GetStringData() const { return data_->GetStringData(); }

}  // namespace tracking

// One analytics event: its code and typed properties, rendered as one compact
// JSON object with sorted keys. "$code" is set at construction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tracking {

class Event {
 public:
  explicit Event(const std::string& code);
  Event(const Event& other);
  Event& operator=(const Event&) = delete;
  ~Event();

  void SetEventProperty(const std::string& key, const char* value);
  void SetEventProperty(const std::string& key, const std::string& value);
  void SetEventProperty(const std::string& key, unsigned int value);
  void SetEventProperty(const std::string& key, unsigned long long value);
  void SetEventProperty(const std::string& key, int value);
  void SetEventProperty(const std::string& key, bool value);

  std::string GetEventCodename() const;
  // "" (and an error line) when a key or text is not UTF-8.
  std::string GetStringData() const;

  class EventData;

 private:
  std::unique_ptr<EventData> data_;
};

}  // namespace tracking

// The analytics package's configuration.
struct ReportInfo {
  std::string appid;
  std::string origin;
  std::string pathname;
  std::string data_version;
  std::string file_name;
  std::string strategy_origin;
};

#include "event_report/event_report_config.h"

namespace event {

namespace {

// Ids are kept in pieces so no id stands whole in the binary's strings.
std::string Join(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* p : parts) out += p;
  return out;
}

EventReportConfig BuiltIn() {
  EventReportConfig config;
  config.dev_appid = Join({"4d1c", "82b0e5", "f947a3", "9b16c0", "d27e58", "a3f1"});
  config.test_appid = Join({"b07e", "3a9c41", "d56f28", "e10b97", "4c8a2d", "65e9"});
  config.product_appid = Join({"e9a4", "5f1d07", "b83c62", "a4d918", "0f7b3e", "c25a"});
  config.strategy_origin = "https://analytics-console.corvane.example";
  return config;
}

}  // namespace

EventReportConfig& GetEventReportConfig() {
  static EventReportConfig config = BuiltIn();
  return config;
}

}  // namespace event

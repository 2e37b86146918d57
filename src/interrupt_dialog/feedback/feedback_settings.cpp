#include "interrupt_dialog/feedback/feedback_settings.h"

#include <mutex>

namespace {

std::mutex g_lock;
bool g_read = false;

FeedbackSettings& Current() {
  static FeedbackSettings settings = DefaultFeedbackSettings();
  return settings;
}

}  // namespace

FeedbackSettings DefaultFeedbackSettings() {
  FeedbackSettings s;
  s.strategy_url = "https://strategy.corvane.example/buz/strategy/ip";
  s.default_report_url = "https://bugreport.corvane.example/bugly/api/v3";
  s.app_id = "5f3a9c1e7b2d4e608a1c3f5b7d9e0a2c";
  s.app_secret = "c8e1f4a7b0d3e6f9a2c5b8d1e4f7a0b3";
  return s;
}

bool SetFeedbackSettings(const FeedbackSettings& settings) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_read) return false;
  Current() = settings;
  return true;
}

const FeedbackSettings& GetFeedbackSettings() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_read = true;
  return Current();
}

// Where problem reports go and how the reporter signs them: the strategy
// service that names the report URL, the default report URL, the CA file
// both are checked against, and the bug-report service's application id and
// secret. Replaceable before the first `Feedback` is built.
#pragma once

#include <string>

struct FeedbackSettings {
  std::string strategy_url;
  std::string default_report_url;
  // PEM of the authorities the strategy request and the reports trust;
  // empty: the system store.
  std::string ca_file;
  std::string app_id;
  // Only used inside the request signature; never logged.
  std::string app_secret;
  unsigned strategy_period_ms = 2000;
  unsigned resolve_retry_ms = 2000;
};

FeedbackSettings DefaultFeedbackSettings();
// False, and nothing changed, once a `Feedback` has read the settings.
bool SetFeedbackSettings(const FeedbackSettings& settings);
// The settings in force; the first call fixes them.
const FeedbackSettings& GetFeedbackSettings();

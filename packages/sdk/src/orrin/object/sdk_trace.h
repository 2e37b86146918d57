// "sdk func trace in/out" around an SDK operation or callback, on every exit.
#pragma once

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"

namespace kvs {

class SdkTrace {
 public:
  explicit SdkTrace(const char* name) : name_(name) { KVLOGI(kLogTag, "sdk func trace in {}", name_); }
  ~SdkTrace() { KVLOGI(kLogTag, "sdk func trace out: {}", name_); }
  SdkTrace(const SdkTrace&) = delete;
  SdkTrace& operator=(const SdkTrace&) = delete;

 private:
  const char* name_;
};

}  // namespace kvs

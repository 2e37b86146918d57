// Sends a user's feedback to the bug-report service: the record as JSON,
// then its log files and folders as one zip archive.
#pragma once

#include <functional>
#include <memory>

#include "bugreport/client/client.h"
#include "bugreport/data/report_info.h"
#include "bugreport/reporter_codes.h"
#include "bugreport/utils/capture_log.h"

namespace bugreport {

class Reporter {
 public:
  // Called once on the worker thread "bugworker" with 0, an HTTP status
  // other than 200, -1 (no response) or a ResultCode.
  using Callback = std::function<void(int)>;

  explicit Reporter(const BaseInfo& info, const ClientOptions& options = ClientOptions());
  // Reports still queued are dropped and never call back; a running one ends
  // without further uploads and calls back.
  ~Reporter();
  Reporter(const Reporter&) = delete;
  Reporter& operator=(const Reporter&) = delete;

  // Queues one report; the record must not change afterwards.
  void AsyncReport(std::shared_ptr<ReportInfo> info, Callback callback);

 private:
  class ReporterImpl;
  std::unique_ptr<ReporterImpl> impl_;
};

}  // namespace bugreport

// The beacon package's entry point: one synchronous call scans the 5 GHz
// Wi-Fi networks in range and returns one record per network whose vendor
// element carried readable receiver data. One scanner serves one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "beacon/error_code.h"
#include "beacon/near_info.h"

namespace beacon {

class Scanner {
 public:
  Scanner();
  ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Creates the collector, replacing any earlier one.
  ErrorCode Init();
  // Blocks for one completed scan; the timeout and text are passed down and
  // not applied. kExecSuccess also when nothing was found.
  ErrorCode SyncGetNearInfos(std::vector<ScanRecord>& records, int timeout_ms, const std::string& text);

  class ScannerImpl;

 private:
  std::unique_ptr<ScannerImpl> impl_;
};

}  // namespace beacon

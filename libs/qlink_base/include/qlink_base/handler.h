// Callbacks of the client core: a module key of 0 runs the callback on the
// delivering thread, any other key queues it on that key's callback worker.
#pragma once

#include <cstdint>
#include <string>

#include "qlink_base/app_status.h"

namespace ms {

typedef void (*DataCallback)(const std::string& data, const Context& context);
typedef void (*StatusCallback)(const AppException& exception, const Context& context);

class DataHandler {
 public:
  DataHandler(DataCallback callback = nullptr, int32_t key = 0) : key(key), callback(callback) {}
  // True when the callback ran inline or was queued; false when the worker's
  // queue was full and the call was dropped.
  bool execute(const std::string& data, const Context& context) const;

  int32_t key;
  DataCallback callback;
};

class StatusHandler {
 public:
  StatusHandler(StatusCallback callback = nullptr, int32_t key = 0) : key(key), callback(callback) {}
  bool execute(const AppException& exception, const Context& context) const;

  int32_t key;
  StatusCallback callback;
};

}  // namespace ms

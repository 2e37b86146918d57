// Any bytes through the reading of an update-check answer.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <string>

#include "interrupt_dialog/update/update_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
  UpdateAnswer answer;
  const std::string error = ReadUpdateAnswer(body, answer);
  if (error.empty() && !answer.policy_id_read) __builtin_trap();
  return 0;
}

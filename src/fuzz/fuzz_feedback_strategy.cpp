// Any bytes as a strategy answer through the reporter's reading step; an
// answer it accepts names a non-empty URL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "interrupt_dialog/feedback/feedback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const QString url = Feedback::ReadStrategyAnswer(body);
  if (!url.isNull() && url.isEmpty()) std::abort();
  return 0;
}

// Analytics of the update prompt.
#pragma once

namespace event {

class UpdateEventReport {
 public:
  UpdateEventReport() {}
  void UpdateCacel();
  void UpdateRefuse();
  void UpdatePop();
};

}  // namespace event

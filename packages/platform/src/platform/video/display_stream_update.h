// What a display stream reports with a frame: the rectangles that changed
// (dirty) and the rectangles that moved, with the move's offset. Reference
// counted like the platform record it stands in for (Retain/Release; the
// last Release frees it); tests read the count.
#pragma once

#include <atomic>
#include <vector>

namespace platform {

struct UpdateRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

class DisplayStreamUpdate {
 public:
  // One reference, owned by the caller.
  static DisplayStreamUpdate* Create(std::vector<UpdateRect> dirty, std::vector<UpdateRect> moved, double move_dx = 0,
                                     double move_dy = 0);

  DisplayStreamUpdate* Retain();
  void Release();
  long RetainCount() const { return refs_.load(std::memory_order_acquire); }

  const std::vector<UpdateRect>& DirtyRects() const { return dirty_; }
  const std::vector<UpdateRect>& MovedRects() const { return moved_; }
  double MoveDx() const { return move_dx_; }
  double MoveDy() const { return move_dy_; }

  DisplayStreamUpdate(const DisplayStreamUpdate&) = delete;
  DisplayStreamUpdate& operator=(const DisplayStreamUpdate&) = delete;

 private:
  DisplayStreamUpdate(std::vector<UpdateRect> dirty, std::vector<UpdateRect> moved, double dx, double dy)
      : dirty_(std::move(dirty)), moved_(std::move(moved)), move_dx_(dx), move_dy_(dy) {}
  ~DisplayStreamUpdate() = default;

  std::vector<UpdateRect> dirty_;
  std::vector<UpdateRect> moved_;
  double move_dx_;
  double move_dy_;
  std::atomic<long> refs_{1};
};

}  // namespace platform

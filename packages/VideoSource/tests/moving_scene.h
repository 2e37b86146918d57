// A moving picture on the left 1920 x 1080 monitor of the test Xvfb: four
// flat coloured quadrants and a white square that moves right by a few
// pixels every 16 ms (it stops at the right edge, or starts again from the
// left when asked to wrap), with the pointer parked
// in the bottom-right corner. Its own X connection on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "x11rig/test_client.h"

namespace scenetest {

// RGB of the quadrants: top left, top right, bottom right, bottom left.
inline constexpr uint32_t kQuadrantRgb[4] = {0xc03020, 0x30b040, 0x2040c0, 0xc0c030};
inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;
inline constexpr int kSquare = 64;
inline constexpr int kSquareY = 64;
inline constexpr int kStep = 4;

inline int QuadrantOf(int x, int y) { return (y < kHeight / 2) ? (x < kWidth / 2 ? 0 : 1) : (x < kWidth / 2 ? 3 : 2); }

// BT.601 studio-range luma, as libyuv computes it.
inline double LumaOf(uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff),
            b = static_cast<int>(rgb & 0xff);
  return static_cast<double>((66 * r + 129 * g + 25 * b + 0x1080) >> 8);
}

class MovingScene {
 public:
  explicit MovingScene(std::chrono::milliseconds period = std::chrono::milliseconds(16), bool wrap = false)
      : wrap_(wrap) {
    thread_ = std::thread([this, period] { Run(period); });
    while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~MovingScene() {
    stop_ = true;
    thread_.join();
  }
  int SquareX() const { return x_; }

 private:
  void Run(std::chrono::milliseconds period) {
    x11rig::TestClient client;
    const int hw = kWidth / 2, hh = kHeight / 2;
    const int xs[4] = {0, hw, hw, 0}, ys[4] = {0, 0, hh, hh};
    Window quadrants[4];
    for (int q = 0; q < 4; ++q) {
      quadrants[q] = client.MakeWindow(x11rig::WindowSpec::Filled(
          "scene quadrant", xs[q], ys[q], static_cast<unsigned>(hw), static_cast<unsigned>(hh), kQuadrantRgb[q]));
    }
    Window square =
        client.MakeWindow(x11rig::WindowSpec::Filled("scene square", x_, kSquareY, kSquare, kSquare, 0xffffff));
    client.MovePointer(kWidth - 1, kHeight - 1);
    client.Sync();
    ready_ = true;
    auto next = std::chrono::steady_clock::now();
    while (!stop_) {
      next += period;
      std::this_thread::sleep_until(next);
      if (x_ + kStep <= kWidth - kSquare) {
        x_ += kStep;
        client.Move(square, x_, kSquareY);
      } else if (wrap_) {
        x_ = 0;
        client.Move(square, x_, kSquareY);
      }
    }
    client.Destroy(square);
    for (Window w : quadrants) client.Destroy(w);
  }

  const bool wrap_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> stop_{false};
  std::atomic<int> x_{32};
  std::thread thread_;
};

}  // namespace scenetest

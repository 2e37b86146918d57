// The pointer tracking of one native window and the mini-mode edge button,
// with the X server's own pointer moves while another window is active.
#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "min_mode/mouse_tracking.h"
#include "testsupport/widget_support.h"
#include "testsupport/work_area_xvfb.h"
#include "x11rig/test_client.h"

static auto* const kTrackingXvfb = testsupport::SharedWorkAreaXvfb();

namespace {

// Counts the Qt crossings of a window: once Qt delivered one, the native
// filters have seen the X event behind it.
class CrossingProbe : public QObject {
 public:
  explicit CrossingProbe(QWidget* w) { w->installEventFilter(this); }
  int enters = 0;
  int leaves = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Enter) ++enters;
    if (event->type() == QEvent::Leave) ++leaves;
    return false;
  }
};

struct Call {
  char kind;  // 'e' enter, 'x' exit
  unsigned long view;
  bool operator==(const Call& o) const { return kind == o.kind && view == o.view; }
};

void PrintTo(const Call& c, std::ostream* os) { *os << c.kind << ':' << c.view; }

class MouseTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Place(a_, QRect(100, 100, 200, 100));
    Place(b_, QRect(100, 400, 200, 100));
    // Another program's window holds the focus: Qt's windows are inactive.
    other_ = client_.MakeWindow(x11rig::WindowSpec::Filled("other", 800, 500, 300, 200, 0x808080));
    client_.SetActive(other_);
    client_.MovePointer(1000, 800);
    client_.Sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a_.isActiveWindow() && !b_.isActiveWindow(); }, 10000));
  }

  void TearDown() override {
    SetMouseEnterTrackingCallBack(nullptr);
    SetMouseExitTrackingCallBack(nullptr);
    InitNotifyAndMouseTracking(0);
  }

  void Place(QWidget& w, const QRect& r) {
    w.setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    w.setGeometry(r);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }

  void Record() {
    SetMouseEnterTrackingCallBack([this](unsigned long v) { calls_.push_back({'e', v}); });
    SetMouseExitTrackingCallBack([this](unsigned long v) { calls_.push_back({'x', v}); });
  }

  // Moves the pointer into the window's middle, then back out to a free spot,
  // and waits until Qt delivered both crossings.
  void InAndOut(QWidget& w, std::vector<Call>* after_in) {
    CrossingProbe probe(&w);
    const QPoint c = w.geometry().center();
    client_.MovePointer(c.x(), c.y());
    client_.Sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.enters == 1; }, 10000));
    if (after_in) *after_in = calls_;
    client_.MovePointer(1000, 800);
    client_.Sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.leaves == 1; }, 10000));
  }

  x11rig::TestClient client_;
  Window other_ = 0;
  QWidget a_;
  QWidget b_;
  std::vector<Call> calls_;
};

TEST_F(MouseTrackingTest, ReportsTheTrackedWindowOnly) {
  enum Setup { kCallbacksFirst, kNoCallbacks, kCallbacksAfterInit, kZero, kSecondWindow };
  struct Case {
    const char* name;
    Setup setup;
    bool move_a;  // else b
    bool expect_calls;
  };
  const Case cases[] = {
      {"in, then out", kCallbacksFirst, true, true},
      {"no callbacks", kNoCallbacks, true, false},
      {"callbacks set after the init", kCallbacksAfterInit, true, true},
      {"window 0", kZero, true, false},
      {"a second init: the first window is silent", kSecondWindow, true, false},
      {"a second init: the second window reports", kSecondWindow, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls_.clear();
    SetMouseEnterTrackingCallBack(nullptr);
    SetMouseExitTrackingCallBack(nullptr);
    const unsigned long a = a_.winId();
    const unsigned long b = b_.winId();
    switch (c.setup) {
      case kCallbacksFirst:
        Record();
        InitNotifyAndMouseTracking(a);
        break;
      case kNoCallbacks:
        InitNotifyAndMouseTracking(a);
        break;
      case kCallbacksAfterInit:
        InitNotifyAndMouseTracking(a);
        Record();
        break;
      case kZero:
        Record();
        InitNotifyAndMouseTracking(0);
        break;
      case kSecondWindow:
        Record();
        InitNotifyAndMouseTracking(a);
        InitNotifyAndMouseTracking(b);
        break;
    }
    QWidget& moved = c.move_a ? a_ : b_;
    const unsigned long id = moved.winId();
    std::vector<Call> after_in;
    InAndOut(moved, &after_in);
    if (c.expect_calls) {
      EXPECT_EQ(after_in, (std::vector<Call>{{'e', id}}));
      EXPECT_EQ(calls_, (std::vector<Call>{{'e', id}, {'x', id}}));
    } else {
      EXPECT_TRUE(calls_.empty());
    }
  }
}

}  // namespace
